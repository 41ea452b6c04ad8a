// Packs byte strings, the fields, into one buffer. The repository stores these buffers:
//
//     "SZR\0" | u32 field count | u32 total length | { u32 length | bytes }...
//
// little-endian and without padding.
#pragma once

#include <cstdint>

#include "ozmlib/enumerator.h"
#include "ozmlib/errors.h"
#include "ozmlib/guards.h"

struct OZMSERIALIZER;

/// The item of the field enumerator. data points into the serializer's buffer.
struct OZMSerializerField {
    uint32_t index;
    uint32_t length;
    const void* data;
};
static_assert(sizeof(OZMSerializerField) == 16);

/// Answers 0 to stop the walk. data is NULL for an empty field.
using OZMSERIALIZERCALLBACK = int (*)(uint32_t index, const void* data, uint32_t length, void* userData);

OZM_API OZMERROR ozmSerializerCreate(OZMSERIALIZER** serializer);
/// Works on a copy of the buffer; OZMERROR_INVALID_FORMAT when that is corrupt. It trusts that the
/// stored total length can be read: for stored bytes use ozmSerializerOpenBounded.
OZM_API OZMERROR ozmSerializerOpen(const void* buffer, OZMSERIALIZER** serializer);
/// Also refuses a buffer whose header or total length exceeds size.
OZM_API OZMERROR ozmSerializerOpenBounded(const void* buffer, uint32_t size, OZMSERIALIZER** serializer);
OZM_API OZMERROR ozmSerializerClose(OZMSERIALIZER* serializer);

/// Appends a field; NULL data gives length zero bytes. On failure nothing changes.
OZM_API OZMERROR ozmSerializerInsert(OZMSERIALIZER* serializer, const void* data, uint32_t length);

/// Lends the buffer until the next insert: NULL and 0 before the first.
OZM_API OZMERROR ozmSerializerGetData(OZMSERIALIZER* serializer, const void** buffer, uint32_t* length);
/// Ends the serializer and hands its buffer over, to be freed with ozmMemFree.
OZM_API OZMERROR ozmSerializerDetach(OZMSERIALIZER* serializer, void** buffer, uint32_t* length);

OZM_API OZMERROR ozmSerializerGetFields(OZMSERIALIZER* serializer, uint32_t* count);
/// Lends a field's unaligned bytes, NULL when it is empty; OZMERROR_NOT_IN_RANGE past the count.
/// Reading in ascending order takes constant time for each field.
OZM_API OZMERROR ozmSerializerGetField(OZMSERIALIZER* serializer, uint32_t index, const void** data,
                                       uint32_t* length);
OZM_API OZMERROR ozmSerializerParse(OZMSERIALIZER* serializer, OZMSERIALIZERCALLBACK callback,
                                    void* userData);
/// OZMERROR_NOT_FOUND when there is no field.
OZM_API OZMERROR ozmSerializerEnumerate(OZMSERIALIZER* serializer, OZMENUMERATOR** enumerator);

namespace kelvor {
using OwnedSerializer = Owned<OZMSERIALIZER, ozmSerializerClose>;
}
