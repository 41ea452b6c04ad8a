#include "objects/conversion.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "objects/object.h"

namespace kelvor::cmpi {
namespace {

/// Indexed by the object model's type code.
constexpr std::array<CMPIType, kTypeNarrowText + 1> kScalarTypes = {
    CMPI_uint8,  CMPI_sint8,    CMPI_uint16,  CMPI_sint16, CMPI_uint32, CMPI_sint32,   CMPI_uint64,
    CMPI_sint64, CMPI_string,   CMPI_boolean, CMPI_real32, CMPI_real64, CMPI_dateTime, CMPI_char16,
    CMPI_ref,    CMPI_instance, CMPI_class,   CMPI_null,   CMPI_null,   CMPI_chars};

/// Narrow text has no array code of its own, and takes the one that the null type leaves unused.
constexpr CIMType kTypeNarrowTextArray = arrayOf(kTypeNull);

// ---- To a provider

template <typename T>
bool store(T*& member, T* object) {
    if (!object) CIM_LOG(kLogError, u"CMPI PPA: Insufficient Memory");
    member = object;
    return object != nullptr;
}

CMPIDateTime* dateTimeOf(const char16_t* text) {
    CMPIDateTime* dateTime = newZeroDateTime();
    if (dateTime) freeReturnCode(newDateTimeFromDateTime(contentOf(dateTime), text));
    return dateTime;
}

char* charsOf(const char* text) {
    char* copy = real_dupChar(text);
    return keepInScope(copy) ? copy : nullptr;
}

bool convert(const CIMValue& from, CMPIValue& to) {
    const CIMData& data = from.data;
    if (isArrayType(from.type)) return store(to.array, wrap<CMPIArray>(copyCIMValueList(data.array)));
    switch (from.type) {
        case kTypeBoolean: to.boolean = data.boolean != 0; return true;
        case kTypeString: return store(to.string, wrap<CMPIString>(copyText(data.string)));
        case kTypeDateTime: return store(to.dateTime, dateTimeOf(data.dateTime));
        case kTypeReference: return store(to.ref, wrap<CMPIObjectPath>(copyObjectPath(data.reference)));
        case kTypeObject: return store(to.inst, wrap<CMPIInstance>(copyInstance(data.instance)));
        case kTypeNarrowText: return store(to.chars, charsOf(data.narrowText));
        case kTypeClass:
            CIM_LOG(kLogError, u"CMPI: cimValueSimpleToCMPIValue: CLASS datatype not supported");
            return false;
        default: break;
    }
    if (from.type < kTypeUint8 || from.type > kTypeChar16) {
        CIM_LOG(kLogError, u"cimValueSimpleToCMPIValue: UNKNOWN CIMTYPE %d", from.type);
        return false;
    }
    std::memcpy(&to, &data, sizeof data);  // A number lies in the first bytes of either union.
    return true;
}

// ---- From a provider

/// A value that takes over data that was just made.
OwnedValue valueOver(CIMType type, const void* data) {
    return own(data ? newCIMValue(type, data) : nullptr);
}

template <typename Api, typename Copy>
OwnedValue embeddedValue(CIMType type, const Api* object, Copy copy, const char* what) {
    if (const auto* content = contentOf(object)) return valueOver(type, copy(content));
    CIM_LOG(kLogWarning, u"Embedded %s is NULL!", what);
    return nullptr;
}

/// An element that was never set becomes a null, and narrow text a string.
OwnedValue storedElement(const CIMValue& element, CIMType elementType) {
    if (element.type == kTypeEmpty) return own(newCIMValueNULL(elementType));
    if (element.type != kTypeNarrowText) return copyOf(&element);
    return valueOver(kTypeString, createCIMStringFromChar(element.data.narrowText));
}

ReturnCode* storeElements(const CIMList* source, CMPIType arrayType, CIMList* target) {
    const CIMType elementType = elementTypeOf(toCIMType(arrayType));
    for (const CIMValue* element : elements<CIMValue>(source)) {
        if (arrayType == CMPI_charsA && element->type == kTypeNarrowText && element->isNull)
            return failure(CIM_ERR_FAILED, u"NULL array element detected");
        CIM_TRY(append(target, storedElement(*element, elementType)));
    }
    return success();
}

OwnedValue arrayValue(const CMPIArray* array, CMPIType type, CIMType cimType) {
    if (!array) return own(newCIMValueNULL(cimType));
    const CIMList* source = contentOf(array);
    if (!source) return nullptr;

    OwnedList<CIMValue> stored(newCIMValueList());
    if (!stored) CIM_LOG(kLogError, u"Insufficient Memory");
    if (!stored || !isSuccessfulLogFree(kLogError, storeElements(source, type, stored.get()))) return nullptr;
    return valueOver(cimType, stored.release());
}

/// The pointer may lead to a text or to a number smaller than the union, so only the bytes of the
/// named type are read.
OwnedValue scalarValue(const CMPIValue* value, CMPIType type, CIMType cimType) {
    const auto* bytes = reinterpret_cast<const char*>(value);
    switch (type) {
        case CMPI_boolean: {
            const uint32_t truth = *bytes != 0;
            return valueOver(cimType, &truth);
        }
        case CMPI_chars:
            if (cimType == kTypeString) return valueOver(cimType, createCIMStringFromChar(bytes));
            return valueOver(cimType, real_dupChar(bytes));
        case CMPI_string: return embeddedValue(cimType, value->string, copyText, "string");
        case CMPI_ref: return embeddedValue(cimType, value->ref, copyObjectPath, "reference");
        case CMPI_instance: return embeddedValue(cimType, value->inst, copyInstance, "instance");
        case CMPI_dateTime:
            return embeddedValue(cimType, value->dateTime, getStringFromDateTime, "date time");
        default: return valueOver(cimType, bytes);
    }
}

}  // namespace

CMPIType toCMPIType(CIMType type) {
    if (type >= 0 && type < std::ssize(kScalarTypes)) return kScalarTypes[type];
    if (type == kTypeNarrowTextArray) return CMPI_charsA;
    if (isArrayType(type) && type != arrayOf(kTypeClass))
        return CMPI_ARRAY | kScalarTypes[elementTypeOf(type)];
    CIM_LOG(kLogError, u"toCMPIType: UNKNOWN CIMTYPE %d", type);
    return CMPI_null;
}

CIMType toCIMType(CMPIType type, Chars chars) {
    const bool narrow = chars == Chars::StayNarrow;
    if (type == CMPI_chars) return narrow ? kTypeNarrowText : kTypeString;
    if (type == CMPI_charsA) return narrow ? kTypeNarrowTextArray : arrayOf(kTypeString);

    const auto* found = std::find(kScalarTypes.begin(), kScalarTypes.end(), type & ~CMPI_ARRAY);
    if (found == kScalarTypes.end()) return kTypeInvalid;
    const auto scalar = static_cast<CIMType>(found - kScalarTypes.begin());
    if (!(type & CMPI_ARRAY)) return scalar;
    return scalar == kTypeNull || scalar == kTypeClass ? kTypeInvalid : arrayOf(scalar);
}

CMPIData toData(const CIMValue* value) {
    CMPIData data = nullData();
    if (!value) return data;
    data.type = toCMPIType(value->type);
    if (value->isNull || value->type == kTypeNull || value->type == kTypeEmpty) return data;
    data.state = convert(*value, data.value) ? CMPI_goodValue : CMPI_badValue;
    return data;
}

CMPIData toData(const CIMValue* value, CMPIStatus* status) {
    const CMPIData data = toData(value);
    if (isBad(data)) fail(status, CMPI_RC_ERR_FAILED);
    return data;
}

OwnedValue toValue(const CMPIValue* value, CMPIType type, CIMType nullType, Chars chars) {
    const CIMType cimType = toCIMType(type, chars);
    if (cimType == kTypeInvalid || (value && cimType == kTypeClass)) {
        CIM_LOG(kLogError, u"getActualCMPIValue: UNHANDLED or UNKNOWN CMPITYPE %d", type);
        return nullptr;
    }
    if (type == CMPI_null) return own(newCIMValueNULL(nullType));
    if (!value) return own(newCIMValueNULL(cimType));
    return isArrayType(cimType) ? arrayValue(value->array, type, cimType) : scalarValue(value, type, cimType);
}

}  // namespace kelvor::cmpi
