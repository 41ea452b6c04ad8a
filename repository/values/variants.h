// Values as the variants of rows. References and arrays are binary variants that hold a serializer:
//
//     reference        i32 14 | path
//     default          i32 14 | path | host | reference class
//     null reference   i32 14 | a path of only the reference class | u32 1
//     array            i32 array type | u32 count | one field for each element
//     empty array      i32 array type | u32 0 | u32 1
//
// A reference property's default keeps the host of its path and the class that the property declares
// when they say more than the path: a build that does not know those two fields reads the path alone. A
// path has 4 fields or many more, so neither form has the 5 of a null reference.
//
// A null array is an array of count 0 without the mark, as every array without elements was before
// the mark. An element is a number in its width, UTF-16 text with its terminator (an empty field for
// ""), or the 52 bytes of a date-time, which are zero for a null one. No other element has a null
// form: zero bytes are the number 0 and an empty field is "", as files hold them, so an array with
// such a null element is refused.
//
// A string variant holds the text with its terminator, so "" has one byte and null none.
#pragma once

#include "ozmrepository/conversions.h"

namespace kelvor::repo {

/// Follows the count 0 of an array that has no elements and is not null.
inline constexpr uint32_t kEmptyArrayMark = 1;

/// Whether an array of this element type can hold a null element.
constexpr bool keepsNullElements(CIMType elementType) {
    return elementType == kTypeDateTime;
}

template <uint32_t Room>
OZMERROR setValue(OZMDBVariantField<Room>& field, const CIMValue* value) {
    OZM_TRY(ozmdbVariantInitialize(Room, &field.variant));
    return variantFromCCIM(nullptr, nullptr, value, &field.variant);
}

/// A null instance or class, or an array of none: the value of an embedded-object property as it is
/// declared. The string or array of strings that carries it keeps its null flag.
bool isAbsentObject(const CIMValue* value);

/// setValue, but an absent object becomes the null string, or array of strings, that would carry it.
OZMERROR setPropertyValue(OZMDBVariantField<32>& field, const CIMValue* value);

/// setPropertyValue for the default of a class's property, which a reference gives whole.
OZMERROR setDefaultValue(OZMDBVariantField<32>& field, const CIMValue* value);

}  // namespace kelvor::repo
