#include "lifecycle/stopping.h"

#include <semaphore.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>

#include "cimapi.h"
#include "kelvor.h"

namespace kelvor::objmgr {
namespace {

/// A flag that can be waited for. Raising it takes no lock, so a signal handler may do it.
class StopRequest {
public:
    StopRequest() { sem_init(&wakeUp_, 0, 0); }

    void raise() {
        if (!raised_.exchange(true)) sem_post(&wakeUp_);
    }
    bool isRaised() const { return raised_; }

    /// For one thread. Signals, the collector's among them, only make it look again.
    void wait() {
        while (!raised_) sem_wait(&wakeUp_);
    }

private:
    std::atomic<bool> raised_ = false;
    sem_t wakeUp_{};
};

StopRequest stopRequest;
std::atomic<bool> enumerationsStopped = false;

std::mutex waitMutex;
std::condition_variable waitCountFell;
int waitCount = 0;

void onStopSignal(int) {
    const int interrupted = errno;
    stopRequest.raise();
    errno = interrupted;
}

}  // namespace

StopOnSignals::StopOnSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < kSignals.size(); ++i) {
        sigaction(kSignals[i], nullptr, &previous_[i]);
        const bool underNohup = kSignals[i] == SIGHUP && previous_[i].sa_handler == SIG_IGN;
        if (!underNohup && sigaction(kSignals[i], &action, nullptr) != 0)
            CIM_LOG(kLogError, u"Windows Signal Handler set failed: WIN32 Error: %d", errno);
    }
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

StopOnSignals::~StopOnSignals() {
    for (size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &previous_[i], nullptr);
}

void waitForStopRequest() {
    stopRequest.wait();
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
    stopRequest.raise();
    return 0;
}

int ozm_ShouldExitNow() {
    return stopRequest.isRaised();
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
