// From CIM values to variants and var-strings.
#include "ozmrepository/serialization.h"
#include "values/fields.h"
#include "values/making.h"
#include "values/unstorable.h"
#include "values/variants.h"

namespace kelvor::repo {
namespace {

/// NULL for a null or empty string.
const char16_t* textIn(const CIMValue& value) {
    return viewOf(value.data.string).empty() ? nullptr : value.data.string->buffer;
}

/// "" is stored as a terminator alone, null as a null variant.
OZMERROR convStringToVariant(const CIMValue& value, OZMDBVariant* variant) {
    const bool null = value.isNull || !hasText(value.data.string);
    return ozmdbVariantSetString(variant, OZMDB_VARIANT_UTF8_STRING,
                                 null ? nullptr : value.data.string->buffer);
}

OZMERROR convDateTimeToVariant(const CIMValue& value, OZMDBVariant* variant) {
    const uint32_t size = value.isNull ? 0 : sizeof(CIMDateTime);
    return ozmdbVariantSet(variant, OZMDB_VARIANT_SIZED_WIDE_STRING, value.data.dateTime, size);
}

OZMERROR convSerializeObjectPath(const CIMValue& value, OZMSERIALIZER* serializer) {
    if (value.data.reference) return serializeCIMObjectPath(value.data.reference, serializer);
    const CIMObjectPath declared = {.className = value.referenceClass};
    OZM_TRY(serializeCIMObjectPath(&declared, serializer));
    return writeWord(1, serializer);
}

/// Whether a default says more than its path holds: where the path leads, or the class that the reference
/// declares when that is not the path's.
bool saysMoreThanItsPath(const CIMValue& value) {
    if (value.type != kTypeReference || value.isNull || !value.data.reference) return false;
    const CIMObjectPath& path = *value.data.reference;
    return !viewOf(path.host).empty() ||
           (!viewOf(value.referenceClass).empty() && viewOf(value.referenceClass) != viewOf(path.className));
}

OZMERROR convSerializeDefaultReference(const CIMValue& value, OZMSERIALIZER* serializer) {
    OZM_TRY(serializeCIMObjectPath(value.data.reference, serializer));
    OZM_TRY(serializeCIMString(value.data.reference->host, serializer));
    return serializeCIMString(value.referenceClass, serializer);
}

OZMERROR writeElement(CIMType type, const CIMValue& element, OZMSERIALIZER* serializer) {
    if (type == kTypeChar16 || type == kTypeReference)
        return refuseUnstorable(u"the elements of the array value",
                                u"it keeps no elements of char16 or reference arrays, only empty ones");
    if (!element.isNull && element.type != type) return OZMERROR_TYPE_MISMATCH;
    if (!keepsNullElements(type) && element.isNull) {
        return refuseUnstorable(
            u"the null element in the array value",
            u"it keeps null elements only in arrays of datetime values, as in other arrays "
            u"zero bytes stand for the number 0 and an empty field for \"\"");
    }

    if (const FixedType* fixed = fixedTypeOf(type)) {
        return ozmSerializerInsert(serializer, numberIn(element), fixed->width);
    }
    if (type == kTypeDateTime) {
        return ozmSerializerInsert(serializer, element.isNull ? nullptr : element.data.dateTime,
                                   sizeof(CIMDateTime));
    }
    const std::u16string_view text = viewOf(element.isNull ? nullptr : element.data.string);
    return ozmSerializerInsert(serializer, text.data(),
                               text.empty() ? 0 : (text.size() + 1) * sizeof(char16_t));
}

OZMERROR convSerializeValueList(const CIMValue& array, OZMSERIALIZER* serializer) {
    const uint32_t count = getLength(array.data.array);
    OZM_TRY(writeWord(count, serializer));
    for (const CIMValue* element : elements<CIMValue>(array.data.array)) {
        OZM_TRY(writeElement(elementTypeOf(array.type), *element, serializer));
    }
    return count == 0 && !array.isNull ? writeWord(kEmptyArrayMark, serializer) : OZMERROR_SUCCESS;
}

OZMERROR setBinary(OZMDBVariant* variant, const CIMValue& value,
                   OZMERROR (*write)(const CIMValue&, OZMSERIALIZER*)) {
    OwnedSerializer serializer;
    OZM_TRY(ozmSerializerCreate(out(serializer)));
    OZM_TRY(writeWord(value.type, serializer.get()));
    OZM_TRY(write(value, serializer.get()));
    const void* block = nullptr;
    uint32_t size = 0;
    OZM_TRY(ozmSerializerGetData(serializer.get(), &block, &size));
    return ozmdbVariantSetBinary(variant, OZMDB_VARIANT_BINARY, block, size);
}

}  // namespace

bool isAbsentObject(const CIMValue* value) {
    if (!value || (elementTypeOf(value->type) != kTypeObject && elementTypeOf(value->type) != kTypeClass)) {
        return false;
    }
    return isArrayType(value->type) ? elements<CIMValue>(value->data.array).empty() : value->isNull;
}

OZMERROR setPropertyValue(OZMDBVariantField<32>& field, const CIMValue* value) {
    if (!isAbsentObject(value)) return setValue(field, value);
    const CIMValue carrier = {.type = isArrayType(value->type) ? arrayOf(kTypeString) : kTypeString,
                              .isNull = value->isNull};
    return setValue(field, &carrier);
}

OZMERROR setDefaultValue(OZMDBVariantField<32>& field, const CIMValue* value) {
    if (!value || !saysMoreThanItsPath(*value)) return setPropertyValue(field, value);
    OZM_TRY(ozmdbVariantInitialize(32, &field.variant));
    return setBinary(&field.variant, *value, convSerializeDefaultReference);
}

}  // namespace kelvor::repo

using namespace kelvor;
using namespace kelvor::repo;

OZMERROR variantFromCCIM(OZMREPHANDLE*, const void*, const CIMValue* value, OZMDBVariant* variant) {
    if (!value) return OZMERROR_FAILURE;
    const CIMType type = value->type;
    if (const FixedType* fixed = fixedTypeOf(type)) {
        return ozmdbVariantSetPrimitive(variant, fixed->variantCode, numberIn(*value));
    }
    if (type == kTypeString) return convStringToVariant(*value, variant);
    if (type == kTypeDateTime) return convDateTimeToVariant(*value, variant);
    if (type == kTypeReference) return setBinary(variant, *value, convSerializeObjectPath);
    if (isArrayType(type) && type <= arrayOf(kTypeReference)) {
        return setBinary(variant, *value, convSerializeValueList);
    }
    return type >= kTypeInvalid && type <= kTypeEmpty ? OZMERROR_NOT_IMPLEMENTED : OZMERROR_TYPE_MISMATCH;
}

OZMERROR varstringFromCCIM(const CIMString* string, OZMDBVarString* stored) {
    return hasText(string) ? ozmdbVarStringSet(stored, string->buffer) : OZMERROR_OBJECT_INVALID;
}

OZMERROR pszFromVariant(const CIMValue* value, const char16_t** text) {
    if (!value) return OZMERROR_FAILURE;
    if (value->type != kTypeString) return OZMERROR_TYPE_MISMATCH;
    *text = textIn(*value);
    return OZMERROR_SUCCESS;
}
