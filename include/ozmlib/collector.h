// The garbage collector. This header is the only place that calls libgc.
//
// The collector sees the stacks of attached threads, static data and its own scanned blocks, and
// there only pointers at 8-aligned addresses. It does not see memory from new or malloc, standard
// containers, thread_local variables or the members of a test fixture: keep pointers to collector
// blocks in the containers below, or behind a gc::Pinned.
//
// With KELVOR_C_HEAP (the sanitizer presets) every block comes from the C heap, so that overruns and
// uses after an explicit release show. Nothing is collected then.
#pragma once

#include <pthread.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#ifdef KELVOR_C_HEAP
#include <malloc.h>
#else
#define GC_THREADS
#define GC_NO_THREAD_REDIRECTS
#include <gc/gc.h>
#include <gc/gc_inline.h>
#include <gc/gc_mark.h>
#endif

#include "ozmlib/export.h"

/// Makes the calling thread's stack visible to the collector until the thread ends. Cheap to repeat.
/// Allocating does it too, but an entry that a foreign thread can reach must call it first, as such
/// a thread may hold a collector pointer before it allocates. It unblocks the two signals by which a
/// collection stops and restarts threads; a thread that blocks them again makes the process abort.
OZM_API void ozmThreadAttach();

/// In place of pthread_cancel, whose signal can wedge a thread that a collection is stopping, and so
/// abort the process. Nothing is collected until the thread has ended.
OZM_API int ozmThreadCancel(pthread_t thread);

namespace kelvor::gc {

enum class Kind {
    Scanned,       ///< Zeroed, and searched for pointers.
    PointerFree,   ///< Not zeroed and not searched: text, pages.
    Uncollectable  ///< Like Scanned, but lives until it is released.
};

/// Called with the collector's lock held, so it must not allocate from the collector.
/// The message is a printf format that takes the one word.
using WarningHook = void (*)(char* message, uintptr_t word);

#ifndef KELVOR_C_HEAP

inline constexpr bool kCollects = true;

namespace detail {

/// Blocks up to this size that a thread hands back stay with it for its next requests: handing them
/// to the collector takes its one lock, on which the threads of a busy server would queue.
inline constexpr size_t kLargestKept = 4096;

inline void* allocateNew(size_t size, Kind kind) {
    if (kind == Kind::PointerFree) return GC_malloc_atomic(size);
    return kind == Kind::Scanned ? GC_malloc(size) : GC_malloc_uncollectable(size);
}

inline void releaseNow(void* block) {
    GC_free(block);
}

/// Whether a block is scanned, not scanned, or of another kind that is never kept; and its size.
enum class KeptKind { PointerFree, Scanned, None };
inline KeptKind keptKindOf(const void* block, size_t& size) {
    switch (GC_get_kind_and_size(block, &size)) {
        case GC_I_PTRFREE: return KeptKind::PointerFree;
        case GC_I_NORMAL: return KeptKind::Scanned;
        default: return KeptKind::None;
    }
}

/// A block of the kind that the calling thread kept, else a new one. Either is zeroed when scanned.
OZM_API void* allocateKept(size_t size, Kind kind);
/// False when the calling thread does not keep the block, which is then still to be released.
OZM_API bool keep(void* block);
/// Hands the calling thread's kept blocks to the collector; false when it kept none. For when memory
/// runs out, as a kept block serves no other size and no other thread.
OZM_API bool giveBackKept();

/// Tries again once the thread's kept blocks are back with the collector.
template <typename Allocation>
void* orAfterGivingBack(void* block, Allocation&& allocation) {
    return block || !giveBackKept() ? block : allocation();
}

}  // namespace detail

/// NULL when there is no memory.
inline void* allocate(size_t size, Kind kind = Kind::Scanned) {
    ozmThreadAttach();
    if (kind != Kind::Uncollectable && size < detail::kLargestKept) return detail::allocateKept(size, kind);
    return detail::orAfterGivingBack(detail::allocateNew(size, kind),
                                     [&] { return detail::allocateNew(size, kind); });
}

/// For a large block that only a pointer to its first bytes needs to keep alive.
inline void* allocateLarge(size_t size, Kind kind) {
    ozmThreadAttach();
    const auto allocation = [&] {
        if (kind == Kind::PointerFree) return GC_malloc_atomic_ignore_off_page(size);
        return kind == Kind::Scanned ? GC_malloc_ignore_off_page(size) : GC_malloc_uncollectable(size);
    };
    return detail::orAfterGivingBack(allocation(), allocation);
}

/// The block keeps its kind; a NULL block gives a scanned one.
inline void* reallocate(void* block, size_t size) {
    ozmThreadAttach();
    return detail::orAfterGivingBack(GC_realloc(block, size), [&] { return GC_realloc(block, size); });
}

/// Hands a block back at once: to the calling thread's own store of small blocks, or else to the
/// collector, under its one lock. NULL is ignored.
inline void release(void* block) {
    if (block && !detail::keep(block)) detail::releaseNow(block);
}

/// Whether the address is where a block of the collector's heap begins. Any address may be asked
/// about: nothing is read there.
inline bool isBlockStart(const void* address) {
    return address && GC_base(const_cast<void*>(address)) == address;
}

/// The usable size, which may exceed what was asked for.
inline size_t blockSize(const void* block) {
    return GC_size(block);
}

inline void collect() {
    ozmThreadAttach();
    GC_gcollect();
}

/// Collects, and hands back to the system the pages that have stayed free since the last collection.
inline void collectAndGiveBack() {
    ozmThreadAttach();
    GC_gcollect_and_unmap();
}

/// Waits for a running collection and holds off others until the matching enable().
inline void disable() {
    GC_disable();
}
inline void enable() {
    GC_enable();
}

inline size_t heapSize() {
    return GC_get_heap_size();
}
inline void setHeapLimit(size_t bytes) {
    GC_set_max_heap_size(bytes);
}
inline void setHeapExpansion(bool allowed) {
    GC_set_dont_expand(allowed ? 0 : 1);
}
inline void setLeakFinding(bool on) {
    GC_set_find_leak(on ? 1 : 0);
}
inline bool findsLeaks() {
    return GC_get_find_leak() != 0;
}

/// Answers the hook that was in place.
inline WarningHook setWarningHook(WarningHook hook) {
    const WarningHook previous = GC_get_warn_proc();
    GC_set_warn_proc(hook);
    return previous;
}

/// What ozmlib does when it loads and for its threads. Nobody else calls these.
namespace lifecycle {

inline void start(size_t minimumBytesBetweenCollections) {
    GC_set_all_interior_pointers(1);
    GC_set_handle_fork(1);
    // With several markers, threads that refill their free lists queue on the markers' lock as well,
    // which cost a busy server a third of its requests.
    GC_set_markers_count(1);
    GC_INIT();
    GC_allow_register_threads();
    GC_set_min_bytes_allocd(minimumBytesBetweenCollections);
    GC_set_max_retries(1);  // A heap that cannot grow may be full of garbage: collect before giving up.
}

inline std::array<int, 2> stopAndRestartSignals() {
    return {GC_get_suspend_signal(), GC_get_thr_restart_signal()};
}

/// False when the collector knew the thread already.
inline bool registerThread() {
    GC_stack_base stack{};
    if (GC_thread_is_registered() || GC_get_stack_base(&stack) != GC_SUCCESS) return false;
    return GC_register_my_thread(&stack) == GC_SUCCESS;
}

inline void unregisterThread() {
    GC_unregister_my_thread();
}

inline int cancelThread(pthread_t thread) {
    return GC_pthread_cancel(thread);
}

}  // namespace lifecycle

#else  // KELVOR_C_HEAP

inline constexpr bool kCollects = false;

inline void* allocate(size_t size, Kind kind = Kind::Scanned) {
    return kind == Kind::PointerFree ? std::malloc(size) : std::calloc(1, size);
}
inline void* allocateLarge(size_t size, Kind kind) {
    return allocate(size, kind);
}
inline void* reallocate(void* block, size_t size) {
    return std::realloc(block, size);
}
inline void release(void* block) {
    std::free(block);
}
/// The C library cannot tell its blocks from other memory, so every address counts as a block's start.
inline bool isBlockStart(const void* address) {
    return address != nullptr;
}
inline size_t blockSize(const void* block) {
    return malloc_usable_size(const_cast<void*>(block));
}
inline void collect() {}
inline void collectAndGiveBack() {}
inline void disable() {}
inline void enable() {}
inline size_t heapSize() {
    return 0;
}
inline void setHeapLimit(size_t) {}
inline void setHeapExpansion(bool) {}
inline void setLeakFinding(bool) {}
inline bool findsLeaks() {
    return false;
}
inline WarningHook setWarningHook(WarningHook) {
    return nullptr;
}

namespace lifecycle {
inline void start(size_t) {}
inline std::array<int, 0> stopAndRestartSignals() {
    return {};
}
inline bool registerThread() {
    return false;
}
inline void unregisterThread() {}
inline int cancelThread(pthread_t thread) {
    return pthread_cancel(thread);
}
}  // namespace lifecycle

#endif

/// Below this, a block is cheaper to collect than to release under the collector's lock.
inline constexpr size_t kWorthReleasing = 4096;

/// A T in a scanned block, or NULL. The collector runs no destructor, so T must own nothing but
/// collector memory unless it is ended with destroy().
template <typename T, Kind kind = Kind::Scanned, typename... Arguments>
T* make(Arguments&&... arguments) {
    void* block = allocate(sizeof(T), kind);
    return block ? new (block) T{std::forward<Arguments>(arguments)...} : nullptr;
}

/// Ends an object from make() now. NULL is ignored.
template <typename T>
void destroy(T* object) {
    if (!object) return;
    object->~T();
    release(object);
}

/// Like destroy(), but a small block is left to the collector: releasing it would take the collector's
/// one lock, on which busy threads queue. Under the sanitizers every block is released.
template <typename T>
void retire(T* object) {
    if (!object) return;
    object->~T();
    if (!kCollects || sizeof(T) >= kWorthReleasing) release(object);
}

struct Destroy {
    template <typename T>
    void operator()(T* object) const {
        destroy(object);
    }
};

/// Owns a T that the collector scans and never reclaims. The owner itself may lie anywhere, which
/// makes this the way to hold collector pointers from malloc memory, a thread_local or a fixture.
template <typename T>
using Pinned = std::unique_ptr<T, Destroy>;

/// Throws std::bad_alloc.
template <typename T, typename... Arguments>
Pinned<T> makePinned(Arguments&&... arguments) {
    Pinned<T> pinned(make<T, Kind::Uncollectable>(std::forward<Arguments>(arguments)...));
    if (!pinned) throw std::bad_alloc();
    return pinned;
}

/// Gives a container collector storage. The container itself must lie where the collector looks.
template <typename T>
struct Allocator {
    using value_type = T;

    Allocator() = default;
    template <typename Other>
    Allocator(const Allocator<Other>&) {}

    T* allocate(size_t count) {
        void* block =
            gc::allocate(count * sizeof(T), std::is_arithmetic_v<T> ? Kind::PointerFree : Kind::Scanned);
        if (!block) throw std::bad_alloc();
        return static_cast<T*>(block);
    }

    /// Small blocks are cheaper to collect than to release under the collector's lock.
    void deallocate(T* block, size_t count) {
        if (!kCollects || count * sizeof(T) >= kWorthReleasing) release(block);
    }

    template <typename Other>
    bool operator==(const Allocator<Other>&) const {
        return true;
    }
};

template <typename T>
using Vector = std::vector<T, Allocator<T>>;
template <typename T>
using Deque = std::deque<T, Allocator<T>>;
template <typename Key, typename Less = std::less<>>
using Set = std::set<Key, Less, Allocator<Key>>;
template <typename Key, typename Value, typename Less = std::less<>>
using Map = std::map<Key, Value, Less, Allocator<std::pair<const Key, Value>>>;
template <typename Key, typename Hash = std::hash<Key>, typename Equal = std::equal_to<>>
using HashSet = std::unordered_set<Key, Hash, Equal, Allocator<Key>>;
template <typename Key, typename Value, typename Hash = std::hash<Key>, typename Equal = std::equal_to<>>
using HashMap = std::unordered_map<Key, Value, Hash, Equal, Allocator<std::pair<const Key, Value>>>;

/// Texts for objects whose destructor never runs. Elsewhere std::string serves: it holds no pointer
/// to a collector block.
using String = std::basic_string<char, std::char_traits<char>, Allocator<char>>;
using WideString = std::basic_string<char16_t, std::char_traits<char16_t>, Allocator<char16_t>>;

}  // namespace kelvor::gc
