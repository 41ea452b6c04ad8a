// The memory of records and of their texts.
#pragma once

#include <limits>

#include "cimapi/allocation.h"
#include "ozmlib/guards.h"

namespace kelvor::cim {

/// The word behind setFindLeak.
extern uint32_t findLeak;

/// real_free for a block that is known to be small, which saves asking the collector for its size.
inline void releaseRecord(void* record) {
    if (findLeak) gc::release(record);
}

/// A record under construction. It goes without its members, which are still the caller's.
template <typename T>
using Unfinished = Owned<T, releaseRecord>;

/// Room for length units, with a terminator behind them; NULL when there is none.
template <typename Char>
Char* newTextBlock(size_t length) {
    if (length >= std::numeric_limits<uint32_t>::max()) return nullptr;
    auto* block = static_cast<Char*>(real_alloc(length + 1, sizeof(Char), kAllocPointerFree));
    if (block) block[length] = 0;
    return block;
}

}  // namespace kelvor::cim
