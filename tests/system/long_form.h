#pragma once

#include <cstdlib>

namespace kelvor::test {

/// The size of a test: seconds for every change, or minutes when KELVOR_LONG_TESTS is set.
template <typename T>
T shortOrLong(T shortForm, T longForm) {
    return std::getenv("KELVOR_LONG_TESTS") ? longForm : shortForm;
}

}  // namespace kelvor::test
