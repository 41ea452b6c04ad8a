// Text that grows by doubling, in one pointer-free collector block.

#include <algorithm>
#include <cstdint>

#include "ozmlib/collector.h"
#include "platform/commonkit.h"

namespace kelvor::commonkit {
namespace {

constexpr size_t kLargestGuess = size_t{4} << 20;
constexpr size_t kLargestText = SIZE_MAX / 4;

/// Small blocks are cheaper to collect than to release under the collector's lock.
void dispose(const char* block, size_t size) {
    constexpr size_t kWorthReleasing = 4096;
    if (!gc::kCollects || size >= kWorthReleasing) gc::release(const_cast<char*>(block));
}

/// Moves the text to a block of the given capacity and adds tail, which may lie in the old block.
bool moveText(PoolString& pool, size_t capacity, std::string_view tail = {}) {
    if (capacity > kLargestText) return false;
    auto* block = static_cast<char*>(gc::allocateLarge(capacity + 1, gc::Kind::PointerFree));
    if (!block) return false;
    *std::copy(tail.begin(), tail.end(), std::copy_n(pool.text, pool.length, block)) = '\0';
    dispose(pool.text, pool.capacity);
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
    dispose(pool->text, pool->capacity);
    *pool = {.append = pool->append};
}
