#pragma once

#include <cerrno>

#include "ozmlib/file.h"
#include "ozmlib/text.h"

struct OZMFILE {
    int descriptor;
    uint32_t flags;
};

namespace kelvor::base {

inline OZMERROR osResult(int returned) {
    return returned == 0 ? OZMERROR_SUCCESS : OZMERROR_OS_ERROR;
}

/// Runs an operation on the UTF-8 form of a file name. A malformed name is one that the system refuses.
template <typename Operation>
OZMERROR withNarrowName(const char16_t* name, Operation operation) {
    return guarded([&] {
        const std::optional<std::string> narrowName = toUtf8(viewOf(name));
        if (narrowName) return operation(narrowName->c_str());
        errno = EILSEQ;
        return OZMERROR_OS_ERROR;
    });
}

/// Keeps the cause of a failure through the clean-up that follows it.
template <typename CleanUp>
void keepingErrno(CleanUp cleanUp) {
    const int cause = errno;
    cleanUp();
    errno = cause;
}

}  // namespace kelvor::base
