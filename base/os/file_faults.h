#pragma once

#include "ozmlib/file.h"

namespace kelvor::base {

/// Asks the tests' hook, if there is one. With a fault, errno is ENOSPC.
OZMFileFault plannedFault(OZMFileOperation operation);

inline bool isSpoiled(OZMFileOperation operation) {
    return plannedFault(operation) != OZMFileFault::None;
}

}  // namespace kelvor::base
