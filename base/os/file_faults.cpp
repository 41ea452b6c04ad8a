#include "os/file_faults.h"

#include <atomic>
#include <cerrno>

namespace {
std::atomic<OZMFILEFAULTHOOK> faultHook;
}

void ozmFileSetFaultHook(OZMFILEFAULTHOOK hook) {
    faultHook = hook;
}

OZMFileFault kelvor::base::plannedFault(OZMFileOperation operation) {
    const OZMFILEFAULTHOOK hook = faultHook;
    const OZMFileFault fault = hook ? hook(operation) : OZMFileFault::None;
    if (fault != OZMFileFault::None) errno = ENOSPC;
    return fault;
}
