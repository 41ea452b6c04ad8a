// Values as the variants of rows. References and arrays are binary variants that hold a serializer:
//
//     reference        i32 14 | path
//     null reference   i32 14 | a path of only the reference class | u32 1
//     array            i32 array type | u32 count | one field for each element
//
// An element is a number in its width, UTF-16 text with its terminator (an empty field for ""), or the
// 52 bytes of a date-time. A null element is as many zero bytes.
#pragma once

#include "ozmrepository/conversions.h"

namespace kelvor::repo {

template <uint32_t Room>
OZMERROR setValue(OZMDBVariantField<Room>& field, const CIMValue* value) {
    OZM_TRY(ozmdbVariantInitialize(Room, &field.variant));
    return variantFromCCIM(nullptr, nullptr, value, &field.variant);
}

/// A null instance or class, or an array of none: the value of an embedded-object property as it is
/// declared.
bool isAbsentObject(const CIMValue* value);

/// setValue, but an absent object becomes the null string, or array of strings, that would carry it.
OZMERROR setPropertyValue(OZMDBVariantField<32>& field, const CIMValue* value);

}  // namespace kelvor::repo
