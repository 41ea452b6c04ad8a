// How a run learns that it must end, and how it waits for the threads that work for it.
#pragma once

#include <array>
#include <csignal>

#include "ozmlib/system.h"

namespace kelvor::objmgr {

/// While it lives, SIGINT, SIGTERM and SIGHUP ask for a stop: closing the terminal must not cost what
/// was written since the last backup. The thread that makes it, and those that this thread starts, hold
/// them back for waitForStopRequest, but while they run a provider's code (see StartingSignalMask).
/// SIGPIPE and SIGXFSZ are ignored for good: a peer that hangs up, or a file that cannot grow, must not
/// end the process.
class StopOnSignals {
public:
    StopOnSignals();
    StopOnSignals(const StopOnSignals&) = delete;
    StopOnSignals& operator=(const StopOnSignals&) = delete;
    ~StopOnSignals();

private:
    static constexpr auto& kSignals = kStopSignals;
    std::array<struct sigaction, kSignals.size()> previous_{};
    sigset_t previousMask_{};
};

void waitForStopRequest();

/// Until the wait count is 0, or the time is up.
void waitForThreads(int timeoutSeconds);

/// Sets what ozm_ShouldStopEnumerations answers.
void stopEnumerations();

}  // namespace kelvor::objmgr
