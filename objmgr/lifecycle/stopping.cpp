#include "lifecycle/stopping.h"

#include <signal.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>

#include "cimapi.h"
#include "kelvor.h"

namespace kelvor::objmgr {
namespace {

/// Raised by a stop signal or by ozm_StopKelvor. Raising it takes no lock, so a signal handler may do it.
std::atomic<bool> stopRequest = false;
/// The stop signals that the thread of the run holds back and takes itself.
sigset_t stopSignals;
std::atomic<bool> enumerationsStopped = false;

std::mutex waitMutex;
std::condition_variable waitCountFell;
int waitCount = 0;

void onStopSignal(int) {
    stopRequest = true;
}

}  // namespace

StopOnSignals::StopOnSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&stopSignals);
    for (size_t i = 0; i < kSignals.size(); ++i) {
        sigaction(kSignals[i], nullptr, &previous_[i]);
        const bool underNohup = kSignals[i] == SIGHUP && previous_[i].sa_handler == SIG_IGN;
        if (underNohup) continue;
        sigaddset(&stopSignals, kSignals[i]);
        if (sigaction(kSignals[i], &action, nullptr) != 0)
            CIM_LOG(kLogError, u"Windows Signal Handler set failed: WIN32 Error: %d", errno);
    }
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    // This thread, and every thread that it starts, holds the stop signals back until waitForStopRequest
    // takes them: a handler that runs in whichever thread the system picks may never run at all under the
    // thread sanitizer, which delays a signal to a thread that is starting or ending, or drops it. The
    // handler serves the threads that were there before, and the calls into providers, which run with the
    // mask with which the process began and are neither starting nor ending.
    pthread_sigmask(SIG_BLOCK, &stopSignals, &previousMask_);
}

StopOnSignals::~StopOnSignals() {
    // Those that came after the wait are taken, lest the mask that is restored let them end the process.
    constexpr timespec kNoWait{};
    while (sigtimedwait(&stopSignals, nullptr, &kNoWait) > 0) {
    }
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
    for (size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &previous_[i], nullptr);
}

void waitForStopRequest() {
    // A stop requested by a call, or by a signal to a thread that does not hold them back, is seen
    // within a tenth of a second.
    constexpr timespec kLookAgain{0, 100'000'000};
    while (!stopRequest) {
        if (sigtimedwait(&stopSignals, nullptr, &kLookAgain) > 0) stopRequest = true;
    }
}

void waitForThreads(int timeoutSeconds) {
    std::unique_lock lock(waitMutex);
    CIM_LOG(kLogDebug, u"Waiting for %d threads to exit (max %d seconds)", waitCount, timeoutSeconds);
    if (waitCountFell.wait_for(lock, std::chrono::seconds(timeoutSeconds), [] { return waitCount == 0; })) {
        CIM_LOG(kLogDebug, u"ozm_StartKelvor - KELVOR shutting down.");
    } else {
        CIM_LOG(kLogError, u"ozm_StartKelvor - Shutdown timed out, forcing shutdown");
    }
}

void stopEnumerations() {
    enumerationsStopped = true;
}

}  // namespace kelvor::objmgr

using namespace kelvor::objmgr;

int ozm_StopKelvor() {
    stopRequest = true;
    return 0;
}

int ozm_ShouldExitNow() {
    return stopRequest;
}

int ozm_ShouldStopEnumerations() {
    return enumerationsStopped;
}

void ozm_IncrementWaitCount() {
    const std::lock_guard lock(waitMutex);
    ++waitCount;
}

void ozm_DecrementWaitCount() {
    const std::lock_guard lock(waitMutex);
    if (--waitCount <= 0) waitCountFell.notify_all();
}
