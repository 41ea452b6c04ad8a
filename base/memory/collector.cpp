// Starts the collector when the library loads, keeps threads registered with it until they end, and
// keeps for each thread the small blocks that it hands back, for its next requests.
#include "ozmlib/collector.h"

#include <pthread.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <mutex>

namespace kelvor::gc::detail {
namespace {

#ifndef KELVOR_C_HEAP

// ---- Kept blocks
//
// A request takes long texts, handles and the like, and hands them back at its end; the next request of
// the same thread takes them again from its store, without the collector's lock. Blocks are kept by the
// collector's own size of them, in granules, on shelves that are scanned blocks themselves, so that
// a collection sees every kept block as alive. A scanned block is zeroed when it is kept, as the
// collector would hand it out, and so that it keeps nothing else alive meanwhile.

constexpr size_t kGranule = 16;
constexpr size_t kSizes = kLargestKept / kGranule + 1;
/// What one thread may keep; beyond it blocks go back to the collector.
constexpr size_t kMostKeptBytes = size_t{256} << 10;

struct Shelf {
    static constexpr size_t kPlaces = 30;

    Shelf* below;
    size_t count;
    void* blocks[kPlaces];
};

struct Store {
    Shelf* shelves[2][kSizes];  ///< By kind, pointer-free first, and by granules.
    size_t keptBytes;
};

/// The collector's size, in granules, of a block asked for with each number of granules: a request
/// and the block that it got back fall on the same shelf. 0 while not yet seen.
std::atomic<uint16_t> granulesGiven[kSizes + 1];

/// An uncollectable block, which the collector scans. Freed when the thread detaches.
[[gnu::tls_model("initial-exec")]] thread_local Store* store = nullptr;

/// As the collector counts them: with pointers to anywhere in a block, it adds a byte to each request,
/// so that a pointer just past its end stays inside. It scans a block only as far as the largest
/// request that it would serve with that block, so a kept block may serve only what the collector
/// itself would serve with it.
size_t granulesAsked(size_t size) {
    return (size + 1 + kGranule - 1) / kGranule;
}

/// A thread may hand a block back before it has allocated one; it takes a store only once attached,
/// and keeps it no longer than it stays attached.
Store* ownStore() {
    if (store) return store;
    ozmThreadAttach();
    store = static_cast<Store*>(allocateNew(sizeof(Store), Kind::Uncollectable));
    return store;
}

/// Hands every kept block back to the collector, and answers whether there was one.
bool emptyStore(Store& emptied) {
    const bool held = emptied.keptBytes != 0;
    for (auto& byKind : emptied.shelves) {
        for (Shelf*& top : byKind) {
            for (Shelf* shelf = std::exchange(top, nullptr); shelf;) {
                for (size_t i = 0; i < shelf->count; ++i) releaseNow(shelf->blocks[i]);
                releaseNow(std::exchange(shelf, shelf->below));
            }
        }
    }
    emptied.keptBytes = 0;
    return held;
}

/// And the store itself, when the thread ends.
void dropStore() {
    Store* dropped = std::exchange(store, nullptr);
    if (!dropped) return;
    emptyStore(*dropped);
    releaseNow(dropped);
}

}  // namespace

void* allocateKept(size_t size, Kind kind) {
    const size_t asked = granulesAsked(size);
    const size_t granules = granulesGiven[asked].load(std::memory_order_relaxed);
    if (store && granules != 0 && granules < kSizes) {
        Shelf*& top = store->shelves[kind == Kind::Scanned][granules];
        while (top && top->count == 0) top = top->below;  // An empty shelf is left to the collector.
        if (top) {
            void* block = std::exchange(top->blocks[--top->count], nullptr);
            store->keptBytes -= granules * kGranule;
            return block;
        }
    }
    void* block = orAfterGivingBack(allocateNew(size, kind), [&] { return allocateNew(size, kind); });
    if (block && granules == 0)
        granulesGiven[asked].store(static_cast<uint16_t>(blockSize(block) / kGranule),
                                   std::memory_order_relaxed);
    return block;
}

bool giveBackKept() {
    return store && emptyStore(*store);
}

bool keep(void* block) {
    size_t size = 0;
    const KeptKind kind = keptKindOf(block, size);
    if (kind == KeptKind::None || size >= kLargestKept || size % kGranule != 0) return false;
    Store* own = ownStore();
    if (!own || own->keptBytes + size > kMostKeptBytes) return false;
    Shelf*& top = own->shelves[kind == KeptKind::Scanned][size / kGranule];
    if (!top || top->count == Shelf::kPlaces) {
        auto* shelf = static_cast<Shelf*>(allocateNew(sizeof(Shelf), Kind::Scanned));
        if (!shelf) return false;
        shelf->below = top;
        top = shelf;
    }
    if (kind == KeptKind::Scanned) std::memset(block, 0, size);
    top->blocks[top->count++] = block;
    own->keptBytes += size;
    return true;
}

#else

/// The C heap keeps nothing: the sanitizers are to see every block that is handed back.
void dropStore() {}

}  // namespace

#endif

}  // namespace kelvor::gc::detail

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
    kelvor::gc::detail::dropStore();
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
