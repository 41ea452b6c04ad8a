// A typed value inside a record. A value of fixed size lies in the variant, and one of variable size
// in the room behind it when it is shorter than that. A long one lies in a heap block while it is in
// memory, and in blocks of the table "SysBinary" once a record trigger has stored it.
//
// A variant holds no pointer into itself, so a record can be moved as bytes. The heap block is not
// the collector's, as its address may lie where the collector cannot see it: end every variant that
// was set or loaded with ozmdbVariantDeinitialize.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ozmdb/identifiers.h"
#include "ozmlib/errors.h"

/// The codes from 2 to 14 are told apart by their size alone; what they mean is the caller's business.
///
///     code   2  3  4  5  6  7  8  9  10  11  12  13  14
///     size   4  1  2  1  1  2  2  4   4   8   8   4   8
///
/// The codes 15 and 19 are bytes too, but cannot be stored when they are long.
inline constexpr uint32_t OZMDB_VARIANT_NONE = 0;
inline constexpr uint32_t OZMDB_VARIANT_ID = 1;
inline constexpr uint32_t OZMDB_VARIANT_LAST_FIXED = 14;
inline constexpr uint32_t OZMDB_VARIANT_NARROW_STRING = 16;
inline constexpr uint32_t OZMDB_VARIANT_UTF8_STRING = 17;  ///< Given and got as wide text.
inline constexpr uint32_t OZMDB_VARIANT_WIDE_STRING = 18;
inline constexpr uint32_t OZMDB_VARIANT_SIZED_WIDE_STRING = 20;  ///< ozmdbVariantSet takes its size.
inline constexpr uint32_t OZMDB_VARIANT_BINARY = 21;

struct OZMDBVariant {
    uint32_t type;
    uint32_t isNull;
    uint32_t room;
    uint32_t size;          ///< In bytes, with a string's terminator. The value is long when size >= room.
    OZMDBIndexRecord head;  ///< The first stored block of a long value; OZMDB_NO_PAGE while there is none.
    uint8_t value[16];      ///< A value of fixed size, or the address of a long one.
    uint8_t data[8];        ///< The start of the room.
};
static_assert(sizeof(OZMDBVariant) == 64 && alignof(OZMDBVariant) == 4 &&
              offsetof(OZMDBVariant, head) == 16 && offsetof(OZMDBVariant, value) == 40 &&
              offsetof(OZMDBVariant, data) == 56);

/// A variant with its room, as a field of a record; the last 8 bytes are not used. A room that comes
/// from the file is input, and only the record's owner knows the true one: check `fits` before
/// anything else touches a variant that was read.
template <uint32_t Room>
struct OZMDBVariantField {
    static constexpr uint32_t kRoom = Room;

    OZMDBVariant variant;
    uint8_t rest[Room];

    bool fits() const { return variant.room == Room; }
};

/// A null value of no type. The room has more than 16 bytes.
OZM_API OZMERROR ozmdbVariantInitialize(uint32_t room, OZMDBVariant* variant);
/// Frees a long value and leaves room 0. Harmless on a zeroed or deinitialised variant.
OZM_API OZMERROR ozmdbVariantDeinitialize(OZMDBVariant* variant);
/// Frees a long value and leaves a null of the same type.
OZM_API OZMERROR ozmdbVariantEmpty(OZMDBVariant* variant);
/// Gives a variant whose size is long a zeroed heap block; else OZMERROR_INAPPROPRIATE_CALL.
OZM_API OZMERROR ozmdbVariantAllocate(OZMDBVariant* variant);

// The setters copy the data; NULL or size 0 makes a null of the type. They free a long value held
// before, but never stored blocks. A code that does not suit gives OZMERROR_INVALID_PARAMETER.

/// Picks the setter by the code; size counts only for 15, 19, 20 and 21.
OZM_API OZMERROR ozmdbVariantSet(OZMDBVariant* variant, uint32_t code, const void* data, uint32_t size);
OZM_API OZMERROR ozmdbVariantSetPrimitive(OZMDBVariant* variant, uint32_t code, const void* data);
/// Narrow text for code 16, wide text for 17, 18 and 20. Any other code makes a null.
OZM_API OZMERROR ozmdbVariantSetString(OZMDBVariant* variant, uint32_t code, const void* text);
OZM_API OZMERROR ozmdbVariantSetBinary(OZMDBVariant* variant, uint32_t code, const void* data, uint32_t size);
OZM_API OZMERROR ozmdbVariantSetID(OZMDBVariant* variant, const OZMDBID* id);

OZM_API OZMERROR ozmdbVariantGetType(const OZMDBVariant* variant, uint32_t* code);
OZM_API OZMERROR ozmdbVariantGetSize(const OZMDBVariant* variant, uint32_t* size);
OZM_API OZMERROR ozmdbVariantGetID(const OZMDBVariant* variant, OZMDBID* id);

// These two answer OZMERROR_OBJECT_INVALID for a long value that is not loaded, an unknown code, and
// a fixed-size value of another size.

/// NULL for a null value. The data is only 4-aligned, and a string from the file need not be
/// terminated: use memcpy, and go by the size.
OZM_API OZMERROR ozmdbVariantGetDataPointer(const OZMDBVariant* variant, const void** data);
/// *size is that of the buffer, then that of the data, in bytes. Code 17 comes as wide text and wants
/// a buffer of four times the variant's size.
OZM_API OZMERROR ozmdbVariantGetData(const OZMDBVariant* variant, void* buffer, uint32_t* size);

// For record triggers. A value that is not long gives OZMERROR_INAPPROPRIATE_CALL.

OZM_API OZMERROR ozmdbVariantInsertRecord(OZMDBVariant* variant);
/// Drops the stale address first, so that the variant can be deinitialised whether or not the load
/// succeeds.
OZM_API OZMERROR ozmdbVariantGetRecord(OZMDBVariant* variant);
/// Frees the stored blocks.
OZM_API OZMERROR ozmdbVariantDeleteRecord(const OZMDBVariant* variant);
/// Not offered: answers OZMERROR_NOT_IMPLEMENTED.
OZM_API OZMERROR ozmdbVariantUpdateRecord();
