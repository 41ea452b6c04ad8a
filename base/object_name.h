// How a handle object shows itself in a debugger: a type tag, and the name its creator gave it.
#pragma once

#include <array>

#include "ozmlib/text.h"

namespace kelvor::base {

using ObjectTag = std::array<char, 4>;

/// Cut to fit, so not always terminated.
using ObjectName = std::array<char16_t, 32>;

inline ObjectName objectName(const char16_t* name) {
    ObjectName stored{};
    viewOf(name).copy(stored.data(), stored.size());
    return stored;
}

}  // namespace kelvor::base
