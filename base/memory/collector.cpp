// Starts the collector when the library loads, and keeps threads registered with it until they end.
#include "ozmlib/collector.h"

#include <pthread.h>

namespace {

/// Every collection stops all threads, and a server's live heap is small enough for the collector's
/// own rule to start one every few requests.
constexpr size_t kMinimumBytesBetweenCollections = size_t{16} << 20;

[[gnu::tls_model("initial-exec")]] thread_local bool attached = false;
pthread_key_t detachKey;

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
    if (kelvor::gc::lifecycle::registerThread()) pthread_setspecific(detachKey, &attached);
}
