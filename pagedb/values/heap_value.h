// The memory of a long value, reached through an address field inside a record.
//
// Such a field may be misaligned, which hides it from the collector, and it goes to the file and comes
// back with its record. So these blocks are on the C++ heap, and an address is followed or freed only
// when it is that of a live block of the expected size.
#pragma once

#include <cstddef>
#include <cstdint>

#include "values/block_store.h"

namespace kelvor::db::heap_value {

/// Points the field at a new, zeroed block. NULL, and a cleared field, when there is no memory.
char* allocate(void* field, size_t size);

/// NULL when the field does not lead to a live block of that size.
char* find(const void* field, size_t size);

/// Frees the block, if there is one, and clears the field.
void release(void* field, size_t size);

/// Points the field at a copy of a stored value, or clears it on failure. What it held is not freed.
OZMERROR load(void* field, size_t size, const BlockStore& store, const OZMDBIndexRecord& head);

/// For tests.
size_t liveBlocks();

}  // namespace kelvor::db::heap_value
