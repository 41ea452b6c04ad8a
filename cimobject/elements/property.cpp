#include "cimapi/property.h"

#include "cimapi/members.h"
#include "runtime/failure.h"
#include "runtime/record_memory.h"
#include "text/names.h"

using namespace kelvor;
using namespace kelvor::cim;

namespace {

int hasFlag(const CIMProperty* property, uint32_t flag) {
    return (property->flags & flag) != 0;
}

void cacheKeyQualifier(const CIMProperty* property) {
    if (!hasFlag(property, kPropertyKey) &&
        isBoolQualEnabledInList(property->qualifiers, qualifierGetKeyString()))
        property->flags |= kPropertyKey;
}

OwnedProperty newCopyRecord(const CIMProperty& source) {
    OwnedProperty copy(gc::make<CIMProperty>(CIMProperty{.flags = source.flags}));
    if (!copy) CIM_LOG(kLogError, u"copyProperty: Could not allocate CCIMProperty structure");
    return copy;
}

bool copyNameAndValue(CIMProperty& copy, const CIMProperty& source) {
    return copyStringMember(&copy.name, source.name) && copyValueMember(&copy.value, source.value);
}

}  // namespace

CIMProperty* newProperty(CIMString* name, CIMString* classOrigin, CIMValue* value, CIMType type,
                         CIMList* qualifiers, uint32_t propagated) {
    Unfinished<CIMProperty> property(
        gc::make<CIMProperty>(CIMProperty{.qualifiers = qualifiers, .classOrigin = classOrigin}));
    if (!property) return failed(u"newProperty: Could not allocate CCIMProperty structure");
    if (!setStringMember(&property->name, name, /*allowNull=*/0) ||
        !setValueMember(&property->value, value, type, /*allowNull=*/0))
        return failed(u"newProperty: Could not assign members of CCIMProperty");
    cacheKeyQualifier(property.get());
    return setPropertyPropagated(property.release(), propagated);
}

CIMProperty* newPropertyKey(CIMString* name, CIMString* classOrigin, CIMValue* value) {
    CIMProperty* key = newProperty(name, classOrigin, value, kTypeUint8, nullptr, /*propagated=*/1);
    if (!key) return failed(u"newPropertyKey: newProperty failed");
    setPropertyKey(key);
    return key;
}

CIMProperty* copyProperty(const CIMProperty* property) {
    OwnedProperty copy = newCopyRecord(*property);
    if (!copy) return nullptr;
    if (!copyNameAndValue(*copy, *property) || !copyStringMember(&copy->classOrigin, property->classOrigin) ||
        !copyListMember(&copy->qualifiers, property->qualifiers, copyCIMQualifierList))
        return failed(u"copyProperty: Could not assign members of CCIMProperty");
    return copy.release();
}

CIMProperty* copyPropertyNoQualifierOrOrigin(const CIMProperty* property) {
    cacheKeyQualifier(property);
    OwnedProperty copy = newCopyRecord(*property);
    if (copy && !copyNameAndValue(*copy, *property))
        return failed(u"copyPropertyNoQualfierOrOrigin: Assign members of CCIMProperty failed");
    return copy.release();
}

void freeProperty(CIMProperty* property) {
    if (!property) return;
    freeCIMString(property->name);
    freeCIMString(property->classOrigin);
    freeCIMQualifierList(property->qualifiers);
    freeCIMValue(property->value);
    property->flags = 0;
    releaseRecord(property);
}

CIMString* getPropertyName(const CIMProperty* property) {
    return property->name;
}

CIMString* getCIMPropertyNameVoid(const void* property) {
    return getPropertyName(static_cast<const CIMProperty*>(property));
}

int setPropertyName(CIMProperty* property, CIMString* name) {
    return setStringMember(&property->name, name, /*allowNull=*/0);
}

CIMString* getPropertyOrigin(const CIMProperty* property) {
    return property->classOrigin;
}

ReturnCode* setPropertyOrigin(CIMProperty* property, CIMString* classOrigin) {
    setStringMember(&property->classOrigin, classOrigin, /*allowNull=*/1);
    return success();
}

// ---- Value

CIMValue* propertyGetValue(const CIMProperty* property) {
    return property->value;
}

ReturnCode* propertyAddValue(CIMProperty* property, CIMValue* value) {
    setValueMember(&property->value, value, kTypeInvalid, /*allowNull=*/1);
    return success();
}

CIMType propertyGetType(const CIMProperty* property) {
    return getCIMValueType(property->value);
}

int propertyIsRefType(const CIMProperty* property) {
    return propertyGetType(property) == kTypeReference;
}

CIMString* propertyGetRefType(const CIMProperty* property) {
    const CIMObjectPath* path = propertyIsRefType(property) ? property->value->data.reference : nullptr;
    return path ? path->className : nullptr;
}

ReturnCode* getValueOfProperty(const CIMProperty* property, void** data, CIMType expected, uint32_t* count) {
    const char16_t* name = formatStringParam(property->name);
    if (!property->value)
        return newReturnCodeFmt(CIM_ERR_FAILED, u"getValueOfProperty - propertyGetValue '%ls' returned NULL",
                                name);
    if (property->value->type != expected) {
        return newReturnCodeFmt(CIM_ERR_TYPE_MISMATCH,
                                u"getValueOfProperty - Property '%ls' is type '%d', expected '%d'", name,
                                property->value->type, expected);
    }
    return getCIMValue(property->value, data, count);
}

ReturnCode* setValueOfProperty(CIMProperty* property, const void* data, CIMType type) {
    CIMValue* value = newCIMValue(type, data);
    if (!value) return failure(CIM_ERR_FAILED, u"setValueOfProperty: Insufficient Memory to add value");
    return propertyAddValue(property, value);
}

// ---- Qualifiers and flags

CIMList* propertyGetQualifiers(const CIMProperty* property) {
    return property->qualifiers;
}

CIMQualifier* propertyGetQualifier(const CIMProperty* property, const CIMString* name) {
    return elementGetQualifier(&property->qualifiers, name);
}

ReturnCode* propertyAddQualifier(CIMProperty* property, CIMQualifier* qualifier) {
    CIM_TRY(elementAddQualifier(&property->qualifiers, qualifier));
    cacheKeyQualifier(property);
    return success();
}

ReturnCode* propertyRemoveQualifer(CIMProperty* property, const CIMString* name) {
    const bool removesKey = sameText(name, qualifierGetKeyString());  // The name may go with the qualifier.
    CIM_TRY(elementRemoveQualifier(&property->qualifiers, name));
    if (removesKey) property->flags &= ~kPropertyKey;
    return success();
}

int propertyIsKey(const CIMProperty* property) {
    cacheKeyQualifier(property);
    return hasFlag(property, kPropertyKey);
}

void setPropertyKey(CIMProperty* property) {
    property->flags |= kPropertyKey;
}

int propertyIsOverride(const CIMProperty* property) {
    if (!hasFlag(property, kPropertyOverride) && propertyGetQualifier(property, qualifierGetOverrideString()))
        property->flags |= kPropertyOverride;
    return hasFlag(property, kPropertyOverride);
}

CIMProperty* setPropertyOverride(CIMProperty* property) {
    property->flags |= kPropertyOverride;
    return property;
}

int isPropertyPropagated(const CIMProperty* property) {
    return hasFlag(property, kPropertyPropagated);
}

CIMProperty* setPropertyPropagated(CIMProperty* property, uint32_t propagated) {
    property->flags =
        propagated ? property->flags | kPropertyPropagated : property->flags & ~kPropertyPropagated;
    return property;
}

// ---- What a list of properties has beyond the typed family

CIMList* copyCIMPropertyListNoQualifiersOrOrigin(const CIMList* list) {
    OwnedList<CIMProperty> copies(newCIMPropertyList());
    if (!copies) return failed(u"copyCIMPropertyListNoQualifiers failed");
    for (const CIMProperty* property : elements<CIMProperty>(list)) {
        if (!isSuccessfulFree(append(copies.get(), own(copyPropertyNoQualifierOrOrigin(property)))))
            return nullptr;
    }
    return copies.release();
}

CIMProperty* pullFromCIMPropertyListByName(CIMList* list, const CIMString* name) {
    return removeCurrentCIMProperty(findNodeByName(list, name, getCIMPropertyNameVoid));
}

CIMProperty* removeCurrentCIMProperty(CIMList* node) {
    return static_cast<CIMProperty*>(removeFromListByNode(node));
}

ReturnCode* movePropertyListToList(CIMList* destination, CIMList* source, const char16_t* name) {
    const CIMString wanted = borrowString(name);
    CIMList* node = findNodeByName(source, &wanted, getCIMPropertyNameVoid);
    if (!node) return failure(CIM_ERR_NOT_FOUND);
    CIM_TRY(replaceInCIMPropertyListByName(destination, &wanted, getCurrentCIMProperty(node)));
    if (destination != source) removeFromListByNode(node);
    return success();
}
