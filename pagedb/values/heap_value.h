// The memory of a long value, reached through an address field inside a record.
//
// Such a field may be misaligned, which hides it from the collector, and it goes to the file and comes
// back with its record. So these blocks are on the C++ heap, and an address is followed or freed only
// when it is that of a live block of the expected size that holds the value of the record's head. A
// block holds the value of the head it was loaded from, or of none when it was set in memory, and of
// each head that it was written to since. A record read from the file still names the address that its
// value had when it was written, and a later block of the same size may have that address now: that
// block is not bound to the record's head, so it is neither followed nor freed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "values/block_store.h"

namespace kelvor::db::heap_value {

/// Points the field at a new, zeroed block that holds a value of the head. NULL, and a cleared field,
/// when there is no memory.
char* allocate(void* field, size_t size, const OZMDBIndexRecord& head);

/// NULL when the field does not lead to a live block of that size that holds the value of that head.
char* find(const void* field, size_t size, const OZMDBIndexRecord& head);

/// For a value whose blocks have just been written: its block holds the value of the new head too.
void bind(const void* field, size_t size, const OZMDBIndexRecord& known, const OZMDBIndexRecord& added);
/// For a value whose blocks have been freed, and whose head is now none.
void unbind(const void* field, size_t size, const OZMDBIndexRecord& head);

/// Frees the block, if there is one, and clears the field.
void release(void* field, size_t size, const OZMDBIndexRecord& head);

/// Points the field at a copy of a stored value, or clears it on failure. What it held is not freed.
OZMERROR load(void* field, size_t size, const BlockStore& store, const OZMDBIndexRecord& head, char*& data);

/// For tests.
size_t liveBlocks();

}  // namespace kelvor::db::heap_value
