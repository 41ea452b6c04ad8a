#include "checks/class_checks.h"

#include "checks/element_names.h"
#include "checks/inheritance.h"
#include "checks/qualifier_checks.h"
#include "modules/repository.h"

namespace kelvor::objmgr {
namespace {

/// namespacePath says where to look. The class that is being created counts as existing.
ReturnCode* checkClassExists(const CIMString* name, CIMObjectPath* namespacePath, const CIMClass& newClass) {
    if (viewOf(name).empty()) return failure(CIM_ERR_FAILED, u"Reference class is NULL");
    if (equalsIgnoringCase(viewOf(name), nameOf(&newClass)) &&
        equalsIgnoringCase(viewOf(getObjectPathNameSpace(namespacePath)),
                           viewOf(getClassNameSpace(&newClass))))
        return success();

    uint32_t exists = 0;
    const OZMERROR error =
        askRepository(&OZMREPFT::ozmrepIsSubclassOf, namespacePath, name->buffer, name->buffer, &exists);
    if (error != OZMERROR_SUCCESS && error != OZMERROR_NOT_FOUND) {
        return newReturnCodeFmt(CIM_ERR_FAILED,
                                u"Repository returned [%d] while dicerningexistance of reference class %ls",
                                error, name->buffer);
    }
    if (error == OZMERROR_SUCCESS && exists) return success();
    return newReturnCodeFmt(CIM_ERR_FAILED, u"Referenced class '%ls' does not exist", name->buffer);
}

/// A reference names its class by the path that it holds or, as most do, without holding one.
ReturnCode* checkReference(const CIMProperty& property, const CIMClass& newClass) {
    if (!propertyIsRefType(&property)) return success();
    void* data = nullptr;
    CIM_TRY(getValueOfProperty(&property, &data, kTypeReference));
    auto* path = static_cast<CIMObjectPath*>(data);

    if (!path) {
        const CIMString* declared = getCIMValueReferenceType(property.value);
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
    return checkClassExists(path->className, path, newClass);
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
