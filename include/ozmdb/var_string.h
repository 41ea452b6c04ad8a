// A UTF-8 text inside a record. A text shorter than the string's room lies in that room. A long one
// lies in a heap block while it is in memory, and in blocks of the table "SysVarString" once a
// record trigger has stored it.
//
// The heap block is not the collector's, as its address may lie where the collector cannot see it:
// end every string that was set or loaded with ozmdbVarStringDelete.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ozmdb/identifiers.h"
#include "ozmlib/errors.h"

struct OZMDBVarString {
    uint32_t room;
    uint32_t length;        ///< In bytes, without the terminator. The text is long when length >= room.
    OZMDBIndexRecord head;  ///< The first stored block of a long text; OZMDB_NO_PAGE while there is none.
    char text[8];           ///< The start of the room. For a long text, its address.
};
static_assert(sizeof(OZMDBVarString) == 40 && alignof(OZMDBVarString) == 4 &&
              offsetof(OZMDBVarString, head) == 8 && offsetof(OZMDBVarString, text) == 32);

/// A var-string with its room, as a field of a record; the last 8 bytes are not used. A room that
/// comes from the file is input, and only the record's owner knows the true one: check `fits` before
/// anything else touches a string that was read.
template <uint32_t Room>
struct OZMDBVarStringField {
    static constexpr uint32_t kRoom = Room;

    OZMDBVarString string;
    char rest[Room];

    bool fits() const { return string.room == Room; }
};

/// An empty string whose room, of at least 8 bytes, is filled with 0xDD.
OZM_API OZMERROR ozmdbVarStringAllocate(uint32_t room, OZMDBVarString* string);
/// Allocate, then Set.
OZM_API OZMERROR ozmdbVarStringCreate(uint32_t room, OZMDBVarString* string, const char16_t* text);
/// Frees a long text and leaves room 0. Harmless on a zeroed or deleted string.
OZM_API OZMERROR ozmdbVarStringDelete(OZMDBVarString* string);
/// NULL is the empty text; a malformed one gives OZMERROR_INVALID_FORMAT. Like Dup, it forgets the
/// stored blocks and does not free a long text held before.
OZM_API OZMERROR ozmdbVarStringSet(OZMDBVarString* string, const char16_t* text);
/// The same for bytes that are taken as they are; a terminator is added.
OZM_API OZMERROR ozmdbVarStringSetBytes(OZMDBVarString* string, const void* bytes, uint32_t length);

OZM_API OZMERROR ozmdbVarStringGetLength(const OZMDBVarString* string, uint32_t* length);
/// The room or the heap block; OZMERROR_OBJECT_INVALID (or NULL) for a long text that is not loaded.
/// A room from the file need not hold a terminator: go by the length.
OZM_API OZMERROR ozmdbVarStringGet(const OZMDBVarString* string, const char** text);
OZM_API const char* ozmdbVarStringGetPSZ(const OZMDBVarString* string);

// These read a long text from its stored blocks when it has some, and so also take the records that
// key compares and walks get. A failure inside a key compare fails the table operation.

/// OZMERROR_BUFFER_TOO_SMALL unless the length in bytes is less than `characters`.
OZM_API OZMERROR ozmdbVarStringCopy(const OZMDBVarString* string, char16_t* buffer, uint32_t characters);
/// The destination has been allocated.
OZM_API OZMERROR ozmdbVarStringDup(OZMDBVarString* destination, const OZMDBVarString* source);
/// The compares give -1, 0 or 1, and 0 on failure. They read a room up to its first zero byte or its
/// end, whatever the length says.
OZM_API OZMERROR ozmdbVarStringCompare(const OZMDBVarString* a, const OZMDBVarString* b, int* result);
/// With ASCII letters folded to lower case.
OZM_API OZMERROR ozmdbVarStringICompare(const OZMDBVarString* a, const OZMDBVarString* b, int* result);
OZM_API OZMERROR ozmdbVarStringIComparePSZ(const OZMDBVarString* string, const char16_t* text, int* result);

// For record triggers. A text that is not long gives OZMERROR_INAPPROPRIATE_CALL.

OZM_API OZMERROR ozmdbVarStringInsertRecord(OZMDBVarString* string);
/// Drops the stale address first, so that the string can be deleted whether or not the load succeeds.
OZM_API OZMERROR ozmdbVarStringGetRecord(OZMDBVarString* string);
/// Frees the stored blocks. Those of a key must stay for as long as its record is in the table.
OZM_API OZMERROR ozmdbVarStringDeleteRecord(OZMDBVarString* string);
/// Not offered: answers OZMERROR_NOT_IMPLEMENTED.
OZM_API OZMERROR ozmdbVarStringUpdateRecord();
