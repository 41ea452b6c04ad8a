// How the object model and its users allocate, and the host's controls over the collector.
#pragma once

#include "cimapi/message_log.h"
#include "ozmlib/collector.h"

OZM_API void enableGC();
OZM_API void disableGC();
OZM_API void invokeGC();
OZM_API void setMaxHeapSize(uint32_t bytes);

/// Each answers the address of a word that shows its switch. Set leak finding before any work.
OZM_API const uint32_t* setDontExpand(uint32_t on);
OZM_API const uint32_t* setFindLeak(uint32_t on);
OZM_API const uint32_t* setQuiet(uint32_t on);
/// While it is on, every free is carried out at once: under the sanitizers too, where that shows
/// early and double frees.
OZM_API int isFindingLeaks();

/// Sends the collector's warnings to the message log, and answers the hook that was in place.
OZM_API kelvor::gc::WarningHook initializeGC();

namespace kelvor {

inline constexpr uint32_t kAllocScanned = 0;
inline constexpr uint32_t kAllocUncollectable = 1;
inline constexpr uint32_t kAllocPointerFree = 2;  ///< Not zeroed.

}  // namespace kelvor

/// A collector block of count x size bytes; NULL, with a logged error, when that is 0.
inline void* real_alloc(uint32_t count, uint32_t size, uint32_t kind, const char* file = __builtin_FILE(),
                        int line = __builtin_LINE()) {
    using namespace kelvor;
    const size_t bytes = size_t{count} * size;
    if (bytes == 0) {
        CIM_LOG(kLogError, u"zero allocation request from %s, line %d", file, line);
        return nullptr;
    }
    switch (kind) {
        case kAllocScanned: return gc::allocate(bytes, gc::Kind::Scanned);
        case kAllocUncollectable: return gc::allocate(bytes, gc::Kind::Uncollectable);
        case kAllocPointerFree: return gc::allocate(bytes, gc::Kind::PointerFree);
        default: return nullptr;
    }
}

/// Hands back a large block at once and leaves a small one, untouched, to the collector; so a small
/// uncollectable block needs gc::release. NULL is ignored.
inline void real_free(void* block, uint32_t /*kind*/ = kelvor::kAllocScanned) {
    constexpr size_t kWorthReleasing = 1025;
    if (block && (kelvor::gc::blockSize(block) >= kWorthReleasing || isFindingLeaks()))
        kelvor::gc::release(block);
}
