// Text that grows by doubling. A short text lives in one pointer-free collector block; a long one in
// memory mapped from the system, which grows without copying its bytes and goes back to the system as
// soon as the text is released: a collector's heap keeps the pages that a long answer once took, and
// must find each larger block whole beside the smaller ones that it no longer needs.

#include <algorithm>
#include <cstdint>

#include "ozmlib/collector.h"
#include "ozmlib/system.h"
#include "platform/commonkit.h"

namespace kelvor::commonkit {
namespace {

constexpr size_t kLargestGuess = size_t{4} << 20;
constexpr size_t kLargestText = SIZE_MAX / 4;

/// From this size, with its terminator, a text is mapped. Mapping takes the process's lock on its
/// memory map, which is cheap beside writing a megabyte.
constexpr size_t kMappedFrom = size_t{1} << 20;

/// A mapped text takes whole pages, and its capacity is all of them but the terminator's byte; so the
/// capacity alone tells how a text is held.
bool isMapped(size_t capacity) {
    return capacity + 1 >= kMappedFrom;
}

size_t mappedCapacity(size_t capacity) {
    return roundedToPages(capacity + 1) - 1;
}

/// Small blocks are cheaper to collect than to release under the collector's lock.
void dispose(const char* block, size_t size) {
    constexpr size_t kWorthReleasing = 4096;
    if (!gc::kCollects || size >= kWorthReleasing) gc::release(const_cast<char*>(block));
}

void releaseText(char* text, size_t capacity) {
    if (!text) return;
    if (isMapped(capacity)) {
        unmapPages(text, capacity + 1);
    } else {
        dispose(text, capacity);
    }
}

/// A block for the text at the new capacity, or NULL. A mapped text moves its pages, so the block may
/// hold the text already; anything else still needs copying.
char* grownBlock(const PoolString& pool, size_t capacity, bool& holdsText) {
    holdsText = false;
    if (!isMapped(capacity))
        return static_cast<char*>(gc::allocateLarge(capacity + 1, gc::Kind::PointerFree));
    if (pool.text && isMapped(pool.capacity)) {
        void* grown = growMapping(pool.text, pool.capacity + 1, capacity + 1);
        holdsText = grown != nullptr;
        return static_cast<char*>(grown);
    }
    return static_cast<char*>(mapPages(capacity + 1));
}

/// Moves the text to a block of at least the given capacity and adds tail, which may lie in the old
/// block.
bool moveText(PoolString& pool, size_t capacity, std::string_view tail = {}) {
    if (capacity > kLargestText) return false;
    if (isMapped(capacity)) capacity = mappedCapacity(capacity);
    const char* old = pool.text;
    const bool tailInText = old && tail.data() >= old && tail.data() < old + pool.length;
    const size_t tailOffset = tailInText ? static_cast<size_t>(tail.data() - old) : 0;

    bool holdsText = false;
    char* block = grownBlock(pool, capacity, holdsText);
    if (!block) return false;
    if (tailInText && holdsText) tail = {block + tailOffset, tail.size()};
    if (!holdsText) std::copy_n(old, pool.length, block);
    *std::copy(tail.begin(), tail.end(), block + pool.length) = '\0';
    if (!holdsText) releaseText(pool.text, pool.capacity);
    pool.text = block;
    pool.length += tail.size();
    pool.capacity = capacity;
    return true;
}

size_t grownCapacity(const PoolString& pool, size_t extra) {
    return std::max(2 * pool.capacity, pool.length + extra);
}

bool hasRoom(const PoolString& pool, size_t extra) {
    return extra <= pool.capacity - pool.length;
}

int append(PoolString* pool, const char* text, size_t count, int takeOver) {
    if (!text) return 0;
    const std::string_view tail(text, count ? count : std::strlen(text));
    const bool appended = hasRoom(*pool, tail.size())
                              ? appendToPool(*pool, tail)
                              : moveText(*pool, grownCapacity(*pool, tail.size()), tail);
    if (takeOver) dispose(text, tail.size());
    return appended;
}

}  // namespace
}  // namespace kelvor::commonkit

using namespace kelvor::commonkit;

int init_PoolString(PoolString* pool, int, int, int, size_t initialSize, const char*) {
    *pool = {.append = append};
    return moveText(*pool, initialSize);
}

int resize_PoolString(PoolString* pool, size_t count, size_t unit) {
    const size_t guess = unit && count > kLargestGuess / unit ? kLargestGuess : count * unit;
    return hasRoom(*pool, guess) || moveText(*pool, grownCapacity(*pool, guess));
}

void release_PoolStringBuffer(PoolString* pool) {
    releaseText(pool->text, pool->capacity);
    *pool = {.append = pool->append};
}
