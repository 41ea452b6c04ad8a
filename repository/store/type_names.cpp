// The two static tables, DataTypes and ElementTypes.
#include <string_view>

#include "cimapi/records.h"
#include "ozmlib/text.h"
#include "ozmrepository/records.h"

using namespace kelvor;

namespace {

/// From kTypeInvalid on.
constexpr std::u16string_view kScalarTypes[] = {
    u"OZM_INVALID",  u"OZM_SIZE_UNLIMITED", u"OZM_SIZE_SINGLE", u"OZM_UINT8",  u"OZM_SINT8",
    u"OZM_UINT16",   u"OZM_SINT16",         u"OZM_UINT32",      u"OZM_SINT32", u"OZM_UINT64",
    u"OZM_SINT64",   u"OZM_STRING",         u"OZM_BOOLEAN",     u"OZM_REAL32", u"OZM_REAL64",
    u"OZM_DATETIME", u"OZM_CHAR16",         u"OZM_REFERENCE",   u"OZM_OBJECT", u"OZM_CIMCLASS",
    u"OZM_CIMNULL",  u"OZM_EMPTY"};

// From kTypeArrayOffset on. The position is the code less that offset, so the order must follow
// the codes. Unlike the scalar names, these begin directly with the 8-bit integers.
constexpr std::u16string_view kArrayTypes[] = {
    u"OZM_UINT8_ARRAY",    u"OZM_SINT8_ARRAY",   u"OZM_UINT16_ARRAY",    u"OZM_SINT16_ARRAY",
    u"OZM_UINT32_ARRAY",   u"OZM_SINT32_ARRAY",  u"OZM_UINT64_ARRAY",    u"OZM_SINT64_ARRAY",
    u"OZM_STRING_ARRAY",   u"OZM_BOOLEAN_ARRAY", u"OZM_REAL32_ARRAY",    u"OZM_REAL64_ARRAY",
    u"OZM_DATETIME_ARRAY", u"OZM_CHAR16_ARRAY",  u"OZM_REFERENCE_ARRAY", u"OZM_OBJECT_ARRAY",
    u"OZM_CLASS_ARRAY"};

// From code 0 on: GLOBAL is 0, INSTANCE 12 and HOST 13.
constexpr std::u16string_view kElementTypes[] = {
    u"GLOBAL",    u"ASSOCIATION", u"CLASS",   u"INDICATION", u"METHOD",    u"PROPERTY", u"QUALIFIER",
    u"REFERENCE", u"SCHEMA",      u"TRIGGER", u"PARAMETER",  u"NAMESPACE", u"INSTANCE", u"HOST"};

// Turns a code into a position by subtracting firstCode. With the 14 element names and firstCode
// 0, code 13 gives HOST, while 14 and -1 are refused. A refused code leaves the row untouched;
// otherwise the whole row is reset before the name is copied in. std::ssize keeps the sum signed,
// so negative codes compare correctly.
template <typename Row>
OZMERROR fillRow(std::span<const std::u16string_view> names, int32_t firstCode, int32_t code, Row& row) {
    if (code < firstCode || code >= firstCode + std::ssize(names)) return OZMERROR_INVALID_PARAMETER;
    row = {.code = code};
    copyTerminated(names[code - firstCode], row.name);
    return OZMERROR_SUCCESS;
}

}  // namespace

// Both ranges are checked in fillRow, so an array code past the last name is refused too.
OZMERROR ozmrepintGetDataType(int32_t code, OZMREPDATATYPE* row) {
    return isArrayType(code) ? fillRow(kArrayTypes, kTypeArrayOffset, code, *row)
                             : fillRow(kScalarTypes, kTypeInvalid, code, *row);
}

OZMERROR ozmrepintGetElementType(int32_t code, OZMREPELEMENTTYPE* row) {
    return fillRow(kElementTypes, 0, code, *row);
}
