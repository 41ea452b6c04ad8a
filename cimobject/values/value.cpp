// Making, setting, copying and comparing values, by the way in which their type stores its data.
#include "cimapi/value.h"

#include <cstring>

#include "cimapi/conveniences.h"
#include "runtime/failure.h"
#include "runtime/record_memory.h"
#include "values/value_types.h"

using namespace kelvor;
using namespace kelvor::cim;

namespace {

constexpr CIMValue kEmptyValue{.type = kTypeEmpty, .isNull = 1};

// These fill a value that equals kEmptyValue, and leave it so when they fail.

int makeNull(CIMValue& value, CIMType type) {
    const Storage storage = storageOf(type);
    if (storage == Storage::None) return 0;
    if (storage == Storage::Array) {
        value.data.array = newCIMValueList();
        if (!value.data.array) return failed(u"cimvalue: valuelistNULL() could not create new value list");
    }
    value.type = type;
    return 1;
}

void* copyHeld(CIMType type, const void* object) {
    const HeldOperations& held = *describe(type)->held;
    void* copy = held.copy(object);
    if (!copy) CIM_LOG(type == kTypeString ? kLogDebug : kLogError, held.copyFailure);
    return copy;
}

bool store(CIMValue& value, CIMType type, const void* data) {
    const Storage storage = storageOf(type);
    if (!data || storage == Storage::None) return makeNull(value, type);
    if (type == kTypeString && !hasText(static_cast<const CIMString*>(data))) {
        freeElement<CIMString>(const_cast<void*>(data));
        return makeNull(value, type);
    }

    if (storage == Storage::Inline) {
        std::memcpy(&value.data, data, describe(type)->size);
    } else {
        value.data.pointer = type == kTypeDateTime ? copyHeld(type, data) : const_cast<void*>(data);
        if (!value.data.pointer) return false;
    }
    value.type = type;
    value.isNull = 0;
    return true;
}

bool storeCopy(CIMValue& value, const CIMValue& source) {
    CIMData data = source.data;
    switch (storageOf(source.type)) {
        case Storage::None: return false;
        case Storage::Opaque: return true;
        case Storage::Inline: break;
        case Storage::Array:
            // An empty array is a value, a null one the lack of it: both hold a list of their own.
            if (isEmptyCIMValueList(data.array)) {
                if (!makeNull(value, source.type)) return false;
                value.isNull = source.isNull;
                return true;
            }
            [[fallthrough]];
        case Storage::Pointer:
            if (!data.pointer) return makeNull(value, source.type);
            data.pointer = copyHeld(source.type, data.pointer);
            if (!data.pointer) return false;
    }
    value = {source.type, source.isNull, data};
    return true;
}

void freeData(const CIMValue& value) {
    const ValueType* type = describe(value.type);
    if (type && type->held && value.data.pointer) type->held->free(value.data.pointer);
}

}  // namespace

CIMValue* newCIMValueEmpty() {
    auto* value = gc::make<CIMValue>(kEmptyValue);
    return value ? value : failed(u"cimvalue: newCIMValueEmpty() could not allocate memory");
}

CIMValue* newCIMValueNULL(CIMType type) {
    if (storageOf(type) == Storage::None) return failed(u"Unable to get template for value, type %d", type);
    Unfinished<CIMValue> value(newCIMValueEmpty());
    if (!value) return failed(u"newCIMValueNULL: could not create empty value");
    if (!makeNull(*value, type)) return failed(u"newCIMValueNULL: Unable to NULL");
    return value.release();
}

CIMValue* newCIMValue(CIMType type, const void* data) {
    if (!data) {
        CIMValue* value = newCIMValueNULL(type);
        return value ? value : failed(u"cimvalue: newCIMValue() could not create NULL value");
    }
    Unfinished<CIMValue> value(newCIMValueEmpty());
    if (!value) return failed(u"cimvalue: newCIMValue() could not create empty value");
    return isSuccessfulFree(setCIMValue(value.get(), type, data)) ? value.release() : nullptr;
}

CIMValue* copyCIMValue(const CIMValue* value) {
    if (!value) return nullptr;
    OwnedValue copy(newCIMValueEmpty());
    if (!copy) return failed(u"cimvalue: copyCIMValue() could not create new value");
    if (!storeCopy(*copy, *value)) return nullptr;
    copy->referenceClass = copyCIMString(value->referenceClass);
    return value->referenceClass && !copy->referenceClass ? nullptr : copy.release();
}

void freeCIMValue(CIMValue* value) {
    if (!value) return;
    setCIMValueReferenceType(value, nullptr);
    if (storageOf(value->type) == Storage::None) return;
    freeData(*value);
    *value = kEmptyValue;
}

ReturnCode* setCIMValue(CIMValue* value, CIMType type, const void* data) {
    // The new data comes first, as it may be what the value holds now, or lie within that.
    CIMValue next = kEmptyValue;
    const bool stored = store(next, type, data);
    if (next.data.pointer != value->data.pointer) freeData(*value);
    next.referenceClass = value->referenceClass;
    *value = next;
    return stored ? success() : logged(failure(CIM_ERR_FAILED));
}

ReturnCode* getCIMValue(const CIMValue* value, void** data, uint32_t* count) {
    const Storage storage = storageOf(getCIMValueType(value));
    if (storage == Storage::None) return logged(failure(CIM_ERR_FAILED));
    if (storage == Storage::Inline) {
        *data = value->isNull ? nullptr : const_cast<CIMData*>(&value->data);
    } else {
        *data = value->data.pointer;
    }
    if (count) *count = getCIMValueNumElements(value);
    return success();
}

void setCIMValueReferenceType(CIMValue* value, CIMString* className) {
    if (value->referenceClass != className) freeCIMString(std::exchange(value->referenceClass, className));
}

CIMString* getCIMValueReferenceType(const CIMValue* value) {
    return value->referenceClass;
}

CIMType getCIMValueType(const CIMValue* value) {
    return value ? value->type : kTypeInvalid;
}

uint32_t getCIMValueTypeSize(const CIMValue* value) {
    const ValueType* type = describe(value->type);
    if (!type) return failed(u"cimvalue: getCIMValueTypeSize() could not find value template");
    return isCIMValueArray(value) ? getCIMValueNumElements(value) : type->size;
}

uint32_t getCIMValueNumElements(const CIMValue* value) {
    return isCIMValueArray(value) ? getLength(value->data.array) : 0;
}

int isCIMValueArray(const CIMValue* value) {
    return isArrayType(getCIMValueType(value));
}

int isCIMValueEqual(const CIMValue* a, const CIMValue* b) {
    const ValueType* type = a && b && a->type == b->type ? describe(a->type) : nullptr;
    if (!type || type->storage == Storage::None) return 0;
    if (type->storage == Storage::Opaque) return 1;
    if (type->storage == Storage::Inline) return std::memcmp(&a->data, &b->data, type->size) == 0;

    if (!type->held->equal) return 0;
    if (a->data.pointer && b->data.pointer) return type->held->equal(a->data.pointer, b->data.pointer);
    return type->storage == Storage::Pointer && a->data.pointer == b->data.pointer;
}
