#include "checks/class_checks.h"

#include "checks/element_names.h"
#include "checks/inheritance.h"
#include "checks/qualifier_checks.h"
#include "modules/repository.h"

namespace kelvor::objmgr {
namespace {

bool isInNamespaceOf(const CIMObjectPath* path, const CIMClass& newClass) {
    return equalsIgnoringCase(viewOf(getObjectPathNameSpace(path)), viewOf(getClassNameSpace(&newClass)));
}

/// namespacePath says where to look. The class that is being created counts as existing.
ReturnCode* checkClassExists(const CIMString* name, CIMObjectPath* namespacePath, const CIMClass& newClass) {
    if (viewOf(name).empty()) return failure(CIM_ERR_FAILED, u"Reference class is NULL");
    if (equalsIgnoringCase(viewOf(name), nameOf(&newClass)) && isInNamespaceOf(namespacePath, newClass))
        return success();
    bool exists = false;
    CIM_TRY(askDerives(namespacePath, name, name, exists));
    if (exists) return success();
    return newReturnCodeFmt(CIM_ERR_FAILED, u"Referenced class '%ls' does not exist", name->buffer);
}

/// The class that a default names must be the declared class or one of its subclasses. Another namespace
/// has a hierarchy of its own, which is not judged here.
ReturnCode* checkDefaultClass(const CIMProperty& property, const CIMString* declared, CIMObjectPath* path,
                              const CIMClass& newClass) {
    const CIMString* named = path->className;
    if (equalsIgnoringCase(viewOf(named), viewOf(declared)) || !isInNamespaceOf(path, newClass))
        return success();
    const CIMString* derived = named;
    if (equalsIgnoringCase(viewOf(named), nameOf(&newClass))) {
        // Not stored yet, so its superclass answers for it; a missing one is refused later as such.
        derived = newClass.superClassName;
        bool stored = true;
        if (!viewOf(derived).empty()) CIM_TRY(askDerives(path, derived, derived, stored));
        if (!stored) return success();
    }
    bool derives = false;
    if (!viewOf(derived).empty()) CIM_TRY(askDerives(path, derived, declared, derives));
    if (derives) return success();
    return newReturnCodeFmt(
        CIM_ERR_INVALID_PARAMETER,
        u"The default value of the reference property '%ls' names the class '%ls', which is "
        u"neither '%ls' nor one of its subclasses.",
        formatStringParam(property.name), named->buffer, declared->buffer);
}

/// A reference names its class by the path that it holds or, as most do, without holding one. One that
/// declares its class and holds a path as its default names both.
ReturnCode* checkReference(const CIMProperty& property, const CIMClass& newClass) {
    if (property.value && property.value->type == arrayOf(kTypeReference)) {
        // An array of references holds no path, only the class that it may declare.
        const CIMString* declared = property.value->referenceClass;
        if (viewOf(declared).empty()) return success();
        return checkClassExists(declared, newClass.objectPath, newClass);
    }
    if (!propertyIsRefType(&property)) return success();
    void* data = nullptr;
    CIM_TRY(getValueOfProperty(&property, &data, kTypeReference));
    auto* path = static_cast<CIMObjectPath*>(data);
    const CIMString* declared = getCIMValueReferenceType(property.value);

    if (!path) {
        if (!viewOf(declared).empty()) return checkClassExists(declared, newClass.objectPath, newClass);
        return newReturnCodeFmt(CIM_ERR_INVALID_PARAMETER, u"%ls property is NULL",
                                formatStringParam(property.name));
    }
    if (!hasText(path->nameSpace)) {
        CIMString* nameSpace = copyCIMString(getClassNameSpace(&newClass));
        if (!nameSpace || !setObjectPathNameSpace(path, nameSpace)) {
            return newReturnCodeFmt(CIM_ERR_FAILED, u"Failed to set object path namespace for property '%ls'",
                                    formatStringParam(property.name));
        }
    }
    CIM_TRY(checkClassExists(path->className, path, newClass));
    if (viewOf(declared).empty()) return success();
    CIM_TRY(checkClassExists(declared, newClass.objectPath, newClass));
    return checkDefaultClass(property, declared, path, newClass);
}

ReturnCode* checkElements(const CIMClass& merged) {
    QualifierChecker qualifiers(merged.objectPath);
    CIM_TRY(qualifiers.check(merged.qualifiers, ElementKind::Class));
    for (const CIMProperty* property : elements<CIMProperty>(merged.properties)) {
        CIM_TRY(qualifiers.check(property->qualifiers, ElementKind::Property));
    }
    for (const CIMMethod* method : elements<CIMMethod>(merged.methods)) {
        CIM_TRY(qualifiers.check(method->qualifiers, ElementKind::Method));
        for (const CIMProperty* parameter : elements<CIMProperty>(method->parameters)) {
            CIM_TRY(checkReference(*parameter, merged));
            CIM_TRY(qualifiers.check(parameter->qualifiers, ElementKind::Parameter));
        }
    }
    return success();
}

ReturnCode* refuse(ReturnCode* reason) {
    CIM_LOG(kLogError, u"%ls", getErrorStringAsWide(reason));
    return reason;
}

}  // namespace

ReturnCode* checkNewClass(CIMClass* newClass) {
    if (!newClass) return success();
    if (!hasText(getClassNameSpace(newClass))) {
        return refuse(newReturnCodeFmt(CIM_ERR_INVALID_PARAMETER, u"Class %ls does not contain a namespece.",
                                       formatStringParam(getClassName(newClass))));
    }
    CIM_TRY(checkElementNames(*newClass));
    for (const CIMProperty* property : elements<CIMProperty>(newClass->properties)) {
        CIM_TRY(checkReference(*property, *newClass));
    }
    const OwnedClass merged = copyOf(newClass);
    if (!merged) return refuse(failure(CIM_ERR_FAILED, u"Insufficient memory to check class semantics"));
    CIM_TRY(mergeWithSuperclass(*merged));
    return checkElements(*merged);
}

}  // namespace kelvor::objmgr
