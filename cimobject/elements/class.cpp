/*
 * Builds, copies, frees and edits class records, in which an object path holds the name and
 * namespace, and lists hold the qualifiers, properties and methods. New records stay in an owning
 * handle until they are complete and are then released to the caller. Element edits go through the
 * shared member helpers; what this code adds is the upkeep of two flags. A reference property
 * makes a class an association, and a key property ends its being abstract. Both rules are applied
 * when a property is added and again when the flag is asked for, because a property list can also
 * be stored whole.
 */
#include "cimapi/class.h"

#include <algorithm>

#include "cimapi/members.h"
#include "runtime/failure.h"
#include "runtime/record_memory.h"
#include "text/names.h"

using namespace kelvor;
using namespace kelvor::cim;

namespace {

bool hasKey(const CIMClass& cimClass) {
    return std::ranges::any_of(elements<CIMProperty>(cimClass.properties), propertyIsKey);
}

// Needs a copy that already has its object path, as newCIMClassEmpty provides. A missing class
// name stops the copy, whereas a namespace that cannot be copied is logged and the rest goes on.
int copyMembers(CIMClass& copy, const CIMClass& source) {
    CIMObjectPath& path = *copy.objectPath;
    if (!getClassName(&source)) return failed(u"copyCIMClass: Unable to get class name!");
    path.className = copyCIMString(getClassName(&source));
    if (!path.className) return failed(u"copyCIMClass: Unable to copy class name!");
    if (!copyStringMember(&path.nameSpace, getClassNameSpace(&source)))
        CIM_LOG(kLogError, u"copyCIMClass: Unable to copy class namespace!");

    copy.isAssociation = source.isAssociation;
    copy.abstract = source.abstract;
    // Stops at the first member that cannot be copied. A null string or list in the source counts
    // as copied and stays null.
    return copyStringMember(&copy.superClassName, source.superClassName) &&
           copyListMember(&copy.qualifiers, source.qualifiers, copyCIMQualifierList) &&
           copyListMember(&copy.properties, source.properties, copyCIMPropertyList) &&
           copyListMember(&copy.methods, source.methods, copyCIMMethodList);
}

}  // namespace

CIMClass* newCIMClassEmpty() {
    OwnedClass cimClass(gc::make<CIMClass>());
    if (!cimClass) return nullptr;
    cimClass->objectPath = gc::make<CIMObjectPath>();
    if (!cimClass->objectPath) return failed(u"newClassEmpty: Could not allocate objectpath structure");
    return cimClass.release();
}

// The name, superclass name and lists are stored as pointers, not copied, so after success they
// belong to the class and freeCIMClass frees the superclass name and the lists.
CIMClass* newCIMClass(CIMString* name, CIMString* nameSpace, CIMString* superClassName, CIMList* qualifiers,
                      CIMList* properties, CIMList* methods) {
    OwnedClass cimClass(newCIMClassEmpty());
    if (!cimClass) return failed(u"newCIMClass: Could not allocate CCIMClass structure");
    // Comes before the other arguments are stored: if it fails, the record being dropped does not
    // yet point at the name, the superclass name or the lists, and the caller still has them.
    if (!setClassNameSpace(cimClass.get(), nameSpace))
        return failed(u"newCIMClass: Could not assign members of CCIMClass");
    cimClass->objectPath->className = name;
    cimClass->superClassName = superClassName;
    cimClass->qualifiers = qualifiers;
    cimClass->properties = properties;
    cimClass->methods = methods;
    // Must follow the storing of the properties, since the flag is found by scanning them for a
    // reference type.
    cimClass->isAssociation = isClassAssociation(cimClass.get());
    return cimClass.release();
}

CIMClass* copyCIMClass(const CIMClass* cimClass) {
    OwnedClass copy(newCIMClassEmpty());
    if (!copy) return failed(u"newInstance - Could not allocate CCIMClass structure");
    if (!copyMembers(*copy, *cimClass))
        return failed(u"newCIMClass: Duplication of CCIMClass structure failed");
    return copy.release();
}

void freeCIMClass(CIMClass* cimClass) {
    if (!cimClass) return;
    // The parts go before the record, which holds the pointers to them.
    freeCIMObjectPath(cimClass->objectPath);
    freeCIMString(cimClass->superClassName);
    freeCIMQualifierList(cimClass->qualifiers);
    freeCIMPropertyList(cimClass->properties);
    freeCIMMethodList(cimClass->methods);
    cimClass->isAssociation = cimClass->abstract = 0;
    releaseRecord(cimClass);
}

// ---- Names

CIMString* getClassName(const CIMClass* cimClass) {
    return getObjectPathName(cimClass->objectPath);
}

CIMString* getCIMClassNameVoid(const void* cimClass) {
    // The cast is unchecked, so the pointer must be to a CIMClass.
    return getClassName(static_cast<const CIMClass*>(cimClass));
}

CIMString* getClassNameSpace(const CIMClass* cimClass) {
    return getObjectPathNameSpace(cimClass->objectPath);
}

int setClassNameSpace(CIMClass* cimClass, CIMString* nameSpace) {
    if (!cimClass->objectPath) return failed(u"setClassNameSpace: invalid class, no embedded objectpath");
    return setObjectPathNameSpace(cimClass->objectPath, nameSpace);
}

int classHasSuper(const CIMClass* cimClass) {
    return cimClass->superClassName != nullptr;
}

CIMString* getClassSuperName(const CIMClass* cimClass) {
    return cimClass->superClassName;
}

ReturnCode* setClassSuperName(CIMClass* cimClass, CIMString* superClassName) {
    // Frees the old name unless it is the same pointer. Null is allowed and leaves the class
    // without a superclass, so this call cannot fail and its result is not needed.
    setStringMember(&cimClass->superClassName, superClassName, /*allowNull=*/1);
    return success();
}

// ---- Qualifiers, properties and methods

CIMList* classGetQualifierList(const CIMClass* cimClass) {
    return cimClass->qualifiers;
}

CIMQualifier* classGetQualifier(const CIMClass* cimClass, const CIMString* name) {
    return elementGetQualifier(&cimClass->qualifiers, name);
}

ReturnCode* classAddQualifier(CIMClass* cimClass, CIMQualifier* qualifier) {
    if (!qualifier || !qualifier->name) return failure(CIM_ERR_INVALID_PARAMETER, u"Qualifier is NULL");
    // An abstract qualifier whose value is false is added like any other and leaves the flag
    // alone.
    const bool makesAbstract =
        sameText(qualifier->name, qualifierGetAbstractString()) && isBoolQualEnabled(qualifier);
    // Tested before the list is touched, so a refused qualifier leaves the class as it was and
    // still belongs to the caller.
    if (makesAbstract && hasKey(*cimClass))
        return failure(CIM_ERR_FAILED, u"Class has keys, can not add abstract qualifier");
    CIM_TRY(elementAddQualifier(&cimClass->qualifiers, qualifier));
    // Set after the add has succeeded, so that the flag does not claim a qualifier that the list
    // refused.
    if (makesAbstract) cimClass->abstract = 1;
    return success();
}

CIMList* classGetPropertyList(const CIMClass* cimClass) {
    return cimClass->properties;
}

CIMProperty* classGetProperty(const CIMClass* cimClass, const CIMString* name) {
    return elementGetProperty(&cimClass->properties, name);
}

ReturnCode* classAddProperty(CIMClass* cimClass, CIMProperty* property) {
    // Also turns away a null property, which the flag tests below would otherwise be given.
    CIM_TRY(elementAddProperty(&cimClass->properties, property));
    if (propertyIsRefType(property)) cimClass->isAssociation = 1;
    // A key outweighs the abstract mark, the counterpart of classAddQualifier refusing that mark
    // on a class with keys.
    if (cimClass->abstract && propertyIsKey(property)) cimClass->abstract = 0;
    return success();
}

CIMList* classGetKeyProperties(const CIMClass* cimClass) {
    // The result is a new list of copies, so the caller has to free it, unlike the list from
    // classGetPropertyList.
    return getKeyProperties(cimClass->properties);
}

CIMList* classGetMethodList(const CIMClass* cimClass) {
    return cimClass->methods;
}

CIMMethod* classGetMethod(const CIMClass* cimClass, const CIMString* name) {
    // Not a pure read: when the class has no method list, the lookup stores a new empty one in it.
    return elementGetMethod(&cimClass->methods, name);
}

ReturnCode* classAddMethod(CIMClass* cimClass, CIMMethod* method) {
    return elementAddMethod(&cimClass->methods, method);
}

ReturnCode* classRemoveMethod(CIMClass* cimClass, const CIMString* name) {
    return elementRemoveMethod(&cimClass->methods, name);
}

// ---- Flags

int isClassAssociation(const CIMClass* cimClass) {
    // The scan runs while the flag is 0, and a hit is remembered for later calls. This function
    // turns the flag on but not off.
    if (!cimClass->isAssociation &&
        std::ranges::any_of(elements<CIMProperty>(cimClass->properties), propertyIsRefType))
        cimClass->isAssociation = 1;
    return cimClass->isAssociation != 0;
}

int isClassAbstract(const CIMClass* cimClass) {
    // Works the other way round from isClassAssociation: a key found in the list clears the flag,
    // and nothing here sets it.
    if (cimClass->abstract && hasKey(*cimClass)) cimClass->abstract = 0;
    return cimClass->abstract != 0;
}

int isClassKeyed(const CIMClass* cimClass) {
    // Answers from the abstract flag alone and does not look through the properties.
    return !cimClass->abstract;
}
