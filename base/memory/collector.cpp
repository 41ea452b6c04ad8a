// Starts the collector when the library loads, and keeps threads registered with it until they end.
#include "ozmlib/collector.h"

#include <pthread.h>

#include <csignal>
#include <mutex>

namespace {

/// Every collection stops all threads, and a server's live heap is small enough for the collector's
/// own rule to start one every few requests.
constexpr size_t kMinimumBytesBetweenCollections = size_t{16} << 20;

[[gnu::tls_model("initial-exec")]] thread_local bool attached = false;
pthread_key_t detachKey;

/// The collector must know a thread before it is cancelled, or not until afterwards.
std::mutex registration;

/// The collector aborts the process when a registered thread does not answer its signals.
void unblockCollectorSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : kelvor::gc::lifecycle::stopAndRestartSignals()) sigaddset(&signals, signal);
    pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
}

/// A later key destructor that allocates attaches the thread anew, and this then runs once more.
void detach(void*) {
    kelvor::gc::lifecycle::unregisterThread();
    attached = false;
}

[[gnu::constructor]] void startCollector() {
    kelvor::gc::lifecycle::start(kMinimumBytesBetweenCollections);
    pthread_key_create(&detachKey, detach);
}

}  // namespace

void ozmThreadAttach() {
    if (attached) return;
    attached = true;
    unblockCollectorSignals();
    const std::lock_guard lock(registration);
    if (kelvor::gc::lifecycle::registerThread()) pthread_setspecific(detachKey, &attached);
}

int ozmThreadCancel(pthread_t thread) {
    const std::lock_guard lock(registration);
    return kelvor::gc::lifecycle::cancelThread(thread);
}
