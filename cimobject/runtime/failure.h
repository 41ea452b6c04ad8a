// How an operation without a ReturnCode fails: it logs why, and answers NULL or 0.
#pragma once

#include "cimapi/message_log.h"

namespace kelvor::cim {

/// Converts to a NULL pointer or to 0, whichever the operation answers.
struct Failed {
    template <typename T>
    operator T*() const {
        return nullptr;
    }
    operator int() const { return 0; }
};

/// if (!copy) return failed(u"copyCIMString: newCIMString failed");
template <typename... Arguments>
[[gnu::cold]] Failed failed(const char16_t* format, Arguments... arguments) {
    CIM_LOG(kLogError, format, arguments...);
    return {};
}

}  // namespace kelvor::cim
