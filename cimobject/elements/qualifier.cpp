#include "cimapi/qualifier.h"

#include "cimapi/members.h"
#include "runtime/failure.h"
#include "runtime/record_memory.h"
#include "text/names.h"

using namespace kelvor;
using namespace kelvor::cim;

namespace {

constexpr CIMString kKey = borrowString(u"KEY");
constexpr CIMString kAssociation = borrowString(u"ASSOCIATION");
constexpr CIMString kAbstract = borrowString(u"ABSTRACT");
constexpr CIMString kOverride = borrowString(u"OVERRIDE");
constexpr CIMString kPropagated = borrowString(u"PROPAGATED");
constexpr CIMString kEmbeddedInstance = borrowString(u"EMBEDDEDINSTANCE");
constexpr CIMString kEmbeddedObject = borrowString(u"EMBEDDEDOBJECT");

constexpr uint32_t kTrue = 1;

bool assignMembers(CIMQualifier& qualifier, CIMString* name, uint32_t flavors, CIMValue* value, CIMType type,
                   uint32_t propagated) {
    qualifier.flavors = flavors;
    qualifier.propagated = propagated;
    return setStringMember(&qualifier.name, name, /*allowNull=*/0) &&
           setValueMember(&qualifier.value, value, type, /*allowNull=*/0);
}

bool copyMembers(CIMQualifier& copy, const CIMQualifier& source) {
    copy.flavors = source.flavors;
    copy.propagated = source.propagated;
    return copyStringMember(&copy.name, source.name) && copyValueMember(&copy.value, source.value);
}

/// Some clients send KEY and ASSOCIATION as strings; that they are present is what counts.
void readStringAsTrue(CIMQualifier& qualifier, const CIMString& name) {
    if (getCIMValueType(qualifier.value) == kTypeString && sameText(qualifier.name, &name))
        setCIMValue(qualifier.value, kTypeBoolean, &kTrue);
}

CIMQualifier* newQualifierOf(OwnedString name, uint32_t flavors, OwnedValue value, uint32_t propagated) {
    if (!name || !value) return nullptr;
    CIMQualifier* qualifier = newQualifier(name.get(), flavors, value.get(), value->type, propagated);
    if (qualifier) disown(name, value);
    return qualifier;
}

CIMQualifier* newTrueQualifier(const CIMString& name, uint32_t flavors) {
    return newQualifierOf(copyOf(&name), flavors, own(newCIMValue(kTypeBoolean, &kTrue)), /*propagated=*/1);
}

int hasAny(uint32_t bits, uint32_t wanted) {
    return (bits & wanted) != 0;
}

}  // namespace

const CIMString* qualifierGetKeyString() {
    return &kKey;
}

const CIMString* qualifierGetAssociationString() {
    return &kAssociation;
}

const CIMString* qualifierGetAbstractString() {
    return &kAbstract;
}

const CIMString* qualifierGetOverrideString() {
    return &kOverride;
}

const CIMString* qualifierGetPropagatedString() {
    return &kPropagated;
}

const CIMString* qualifierGetEmbeddedInstanceString() {
    return &kEmbeddedInstance;
}

const CIMString* qualifierGetEmbeddedObjectString() {
    return &kEmbeddedObject;
}

// ---- Qualifiers

CIMQualifier* newQualifier(CIMString* name, uint32_t flavors, CIMValue* value, CIMType type,
                           uint32_t propagated) {
    Unfinished<CIMQualifier> qualifier(gc::make<CIMQualifier>());
    if (!qualifier) return failed(u"newQualifier: Could not allocate CCIMQualifier structure");
    if (!assignMembers(*qualifier, name, flavors, value, type, propagated))
        return failed(u"newQualifier: Could not assign members of CCIMQualifier");
    readStringAsTrue(*qualifier, kKey);
    readStringAsTrue(*qualifier, kAssociation);
    return qualifier.release();
}

CIMQualifier* newQualifierFromType(const CIMQualifierType* declaration) {
    OwnedString name = copyOf(declaration->name);
    if (!name) return failed(u"newQualifierFromType: copyCIMString failed");
    OwnedValue value = copyOf(declaration->value);
    if (!value) return failed(u"newQualifierFromType: copyCIMValue failed");
    CIMQualifier* qualifier =
        newQualifierOf(std::move(name), declaration->flavors, std::move(value), declaration->propagated);
    return qualifier ? qualifier : failed(u"newQualifierFromType: newQualifier failed");
}

CIMQualifier* newQualifierKey() {
    return newTrueQualifier(kKey, kFlavorDisableOverride);
}

CIMQualifier* newQualifierAbstract() {
    return newTrueQualifier(kAbstract, kFlavorRestricted);
}

CIMQualifier* newQualifierAssociation() {
    return newTrueQualifier(kAssociation, kFlavorDisableOverride);
}

CIMQualifier* copyCIMQualifier(const CIMQualifier* qualifier) {
    OwnedQualifier copy(gc::make<CIMQualifier>());
    if (!copy) return failed(u"copyCIMQualifier: Could not allocate CCIMQualifier structure");
    if (!copyMembers(*copy, *qualifier))
        return failed(u"copyCIMQualifier: Could not assign members of CCIMQualifier");
    return copy.release();
}

void freeQualifier(CIMQualifier* qualifier) {
    if (!qualifier) return;
    freeCIMString(qualifier->name);
    freeCIMValue(qualifier->value);
    qualifier->flavors = qualifier->propagated = 0;
    releaseRecord(qualifier);
}

CIMString* getQualifierName(const CIMQualifier* qualifier) {
    return qualifier->name;
}

CIMString* getCIMQualifierNameVoid(const void* qualifier) {
    return getQualifierName(static_cast<const CIMQualifier*>(qualifier));
}

CIMValue* getQualifierValue(const CIMQualifier* qualifier) {
    return qualifier->value;
}

CIMType getQualifierValueType(const CIMQualifier* qualifier) {
    return getCIMValueType(qualifier->value);
}

ReturnCode* setQualifierValue(CIMQualifier* qualifier, CIMValue* value) {
    setValueMember(&qualifier->value, value, kTypeInvalid, /*allowNull=*/1);
    readStringAsTrue(*qualifier, kKey);
    return success();
}

uint32_t getQualifierFlavors(const CIMQualifier* qualifier) {
    return qualifier->flavors;
}

ReturnCode* setQualifierFlavors(CIMQualifier* qualifier, uint32_t flavors) {
    qualifier->flavors = flavors;
    return success();
}

uint32_t isQualifierPropagated(const CIMQualifier* qualifier) {
    return qualifier->propagated;
}

CIMQualifier* setQualifierPropagated(CIMQualifier* qualifier, uint32_t propagated) {
    qualifier->propagated = propagated;
    return qualifier;
}

int isQualFlavorEnableOverride(uint32_t flavors) {
    return hasAny(flavors, kFlavorEnableOverride);
}

int isQualFlavorDisableOverride(uint32_t flavors) {
    return hasAny(flavors, kFlavorDisableOverride);
}

int isQualFlavorRestricted(uint32_t flavors) {
    return hasAny(flavors, kFlavorRestricted);
}

int isQualFlavorTosubclass(uint32_t flavors) {
    return hasAny(flavors, kFlavorToSubclass);
}

int isQualFlavorTranslate(uint32_t flavors) {
    return hasAny(flavors, kFlavorTranslate);
}

ReturnCode* getValueOfQualifier(const CIMQualifier* qualifier, void** data, CIMType expected,
                                uint32_t* count) {
    if (!qualifier->value) return newReturnCode(CIM_ERR_FAILED, u"");
    if (qualifier->value->type != expected) return failure(CIM_ERR_TYPE_MISMATCH, u"Qualifier type mismatch");
    return getCIMValue(qualifier->value, data, count);
}

uint32_t isBoolQualEnabled(const CIMQualifier* qualifier) {
    if (!qualifier || getQualifierValueType(qualifier) != kTypeBoolean || qualifier->value->isNull) return 0;
    return qualifier->value->data.boolean;
}

uint32_t isBoolQualEnabledInList(const CIMList* qualifiers, const CIMString* name) {
    return isBoolQualEnabled(getQualifierByName(qualifiers, name));
}

// ---- Qualifier types

CIMQualifierType* newQualifierType(CIMString* name, uint32_t flavors, CIMValue* value, CIMType type,
                                   uint32_t propagated, uint32_t scope) {
    if (!hasAny(scope, kScopeMask)) return failed(u"newQualifierType: Invalid Scope Parameter 6");
    Unfinished<CIMQualifierType> declaration(gc::make<CIMQualifierType>());
    if (!declaration) return failed(u"newQualifierType: Could not allocate CCIMQualifier structure");
    if (!assignMembers(*declaration, name, flavors, value, type, propagated))
        return failed(u"newQualifierType: Could not assign members of CCIMQualifierType");
    declaration->scope = scope;
    return declaration.release();
}

CIMQualifierType* copyQualifierType(const CIMQualifierType* declaration) {
    OwnedQualifierType copy(gc::make<CIMQualifierType>());
    if (!copy) return failed(u"copyQualifierType: Could not allocate CCIMQualifierType structure");
    if (!copyMembers(*copy, *declaration)) return failed(u"copyQualifierType - Could not assign members.");
    copy->scope = declaration->scope;
    return copy.release();
}

void freeQualifierType(CIMQualifierType* declaration) {
    if (declaration) declaration->scope = 0;
    freeQualifier(declaration);
}

CIMString* getQualifierTypeName(const CIMQualifierType* declaration) {
    return declaration->name;
}

CIMString* getCIMQualifierTypeNameVoid(const void* declaration) {
    return getQualifierTypeName(static_cast<const CIMQualifierType*>(declaration));
}

CIMValue* getQualifierTypeValue(const CIMQualifierType* declaration) {
    return declaration->value;
}

CIMType getQualifierTypeValueType(const CIMQualifierType* declaration) {
    return getQualifierValueType(declaration);
}

ReturnCode* addQualifierTypeValue(CIMQualifierType* declaration, CIMValue* value) {
    setValueMember(&declaration->value, value, kTypeInvalid, /*allowNull=*/1);
    return success();
}

uint32_t getQualifierTypeFlavors(const CIMQualifierType* declaration) {
    return declaration->flavors;
}

uint32_t isQualifierTypePropagated(const CIMQualifierType* declaration) {
    return declaration->propagated;
}

uint32_t getQualifierTypeScope(const CIMQualifierType* declaration) {
    return declaration->scope;
}

int isQualifierTypeScopeClass(const CIMQualifierType* declaration) {
    return hasAny(declaration->scope, kScopeClass);
}

int isQualifierTypeScopeAssociation(const CIMQualifierType* declaration) {
    return hasAny(declaration->scope, kScopeAssociation);
}

int isQualifierTypeScopeIndication(const CIMQualifierType* declaration) {
    return hasAny(declaration->scope, kScopeIndication);
}

int isQualifierTypeScopeProperty(const CIMQualifierType* declaration) {
    return hasAny(declaration->scope, kScopeProperty);
}

int isQualifierTypeScopeReference(const CIMQualifierType* declaration) {
    return hasAny(declaration->scope, kScopeReference);
}

int isQualifierTypeScopeAny(const CIMQualifierType* declaration) {
    return hasAny(declaration->scope, kScopeMask & ~kScopeIndication);
}
