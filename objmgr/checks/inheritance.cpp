// The superclass is read for this merge alone, so what is inherited is moved out of it, not copied.

#include "checks/inheritance.h"

#include "checks/overrides.h"
#include "handlers/request.h"
#include "modules/repository.h"

namespace kelvor::objmgr {
namespace {

bool mayBeOverridden(const CIMQualifier& qualifier) {
    if (isQualFlavorEnableOverride(qualifier.flavors)) return true;
    if (isQualFlavorDisableOverride(qualifier.flavors)) return false;
    CIM_LOG(kLogWarning, u"Qualifier '%ls' without a ENABLEOVERRIDE or DISABLEOVERRIDE Flavor",
            formatStringParam(qualifier.name));
    return true;
}

bool propagates(const CIMQualifier& qualifier) {
    if (isQualFlavorTosubclass(qualifier.flavors)) return true;
    if (isQualFlavorRestricted(qualifier.flavors)) return false;
    CIM_LOG(kLogWarning, u"Qualifier '%ls' without a RESTRICTED or TOSUBCLASS Flavor",
            formatStringParam(qualifier.name));
    return true;
}

bool haveEqualValues(const CIMQualifier& a, const CIMQualifier& b) {
    return a.value && b.value ? isCIMValueEqual(a.value, b.value) : a.value == b.value;
}

/// Merges the superclass's qualifiers into those of a class or property, through its add operation.
template <typename Element>
bool mergeQualifiers(const char16_t* kind, Element& element, CIMList* inherited,
                     ReturnCode* (*add)(Element*, CIMQualifier*)) {
    while (CIMList* node = getFirst(inherited)) {
        OwnedQualifier qualifier(static_cast<CIMQualifier*>(removeFromListByNode(node)));
        if (const auto* overriding = findByName<CIMQualifier>(element.qualifiers, nameOf(qualifier.get()))) {
            if (mayBeOverridden(*qualifier) || haveEqualValues(*overriding, *qualifier)) continue;
            CIM_LOG(kLogError, u"%ls '%ls' illegal qualifier '%ls' override", kind,
                    formatStringParam(Record<Element>::kName(&element)), formatStringParam(qualifier->name));
            return false;
        }
        if (!propagates(*qualifier)) continue;
        if (!isSuccessfulFree(add(&element, qualifier.get()))) return false;
        disown(qualifier);
    }
    return true;
}

/// Appends to members each inherited one that has no namesake there. For the others, mayOverride(own,
/// inherited) must hold.
template <typename Member, typename MayOverride>
bool mergeMembers(CIMList*& members, CIMList* inherited, MayOverride&& mayOverride) {
    gc::HashMap<std::u16string_view, Member*, CaseBlindHash, CaseBlindEqual> ownByName;
    for (Member* member : elements<Member>(members)) ownByName.emplace(nameOf(member), member);
    if (!members) members = newList(Record<Member>::kListType);

    while (CIMList* node = getFirst(inherited)) {
        auto member = own(static_cast<Member*>(removeFromListByNode(node)));
        const auto namesake = ownByName.find(nameOf(member.get()));
        const bool merged = namesake == ownByName.end() ? succeeded(append(members, std::move(member)))
                                                        : mayOverride(*namesake->second, *member);
        if (!merged) return false;
    }
    return true;
}

bool mergeProperties(CIMClass& subclass, CIMList* inherited) {
    return mergeMembers<CIMProperty>(
        subclass.properties, inherited, [&](CIMProperty& property, CIMProperty& overridden) {
            if (mergeQualifiers(u"Property", property, overridden.qualifiers, propertyAddQualifier))
                return true;
            CIM_LOG(kLogError, u"Failed to add property '%ls' qualifiers' in class '%ls'",
                    formatStringParam(property.name), formatStringParam(getClassName(&subclass)));
            return false;
        });
}

bool mergeMethods(CIMClass& subclass, CIMList* inherited) {
    return mergeMembers<CIMMethod>(
        subclass.methods, inherited,
        [](const CIMMethod& method, const CIMMethod&) { return methodIsOverride(&method) != 0; });
}

ReturnCode* readSuperclass(const CIMClass& subclass, OwnedClass& superclass) {
    const char16_t* nameSpace = formatStringParam(getClassNameSpace(&subclass));
    const char16_t* name = formatStringParam(subclass.superClassName);
    const OwnedPath path(newClassObjectPathFromWide(name, nameSpace, nullptr));
    if (!path) return outOfMemory();

    const uint32_t status =
        askRepository(&OZMREPFT::ozmrepGetClass, path.get(), /*localOnly=*/0, /*includeQualifiers=*/1,
                      /*includeClassOrigin=*/1, nullptr, out(superclass));
    if (status != CIM_ERR_SUCCESS) {
        // A limit that the read met, such as a database file that has been given up, is the reason.
        if (status != CIM_ERR_NOT_FOUND && refusalNoted()) return fromStatus(status, u"CreateClass");
        return newReturnCodeFmt(status == CIM_ERR_NOT_FOUND ? CIM_ERR_INVALID_SUPERCLASS : status,
                                uR"(Repository getClass against class '\%ls:%ls'failed)", nameSpace, name);
    }
    return superclass ? success() : failure(CIM_ERR_FAILED, u"Failed to allocate new class");
}

}  // namespace

ReturnCode* askDerives(CIMObjectPath* namespacePath, const CIMString* derived, const CIMString* base,
                       bool& derives) {
    uint32_t answer = 0;
    const OZMERROR error =
        askRepository(&OZMREPFT::ozmrepIsSubclassOf, namespacePath, base->buffer, derived->buffer, &answer);
    if (error != OZMERROR_SUCCESS && error != OZMERROR_NOT_FOUND) {
        return newReturnCodeFmt(CIM_ERR_FAILED,
                                u"Repository returned [%d] while dicerningexistance of reference class %ls",
                                error, derived->buffer);
    }
    derives = error == OZMERROR_SUCCESS && answer;
    return success();
}

ReturnCode* mergeWithSuperclass(CIMClass& subclass) {
    if (viewOf(subclass.superClassName).empty()) return checkOverrides(subclass, nullptr);
    OwnedClass superclass;
    CIM_TRY(readSuperclass(subclass, superclass));
    CIM_TRY(checkOverrides(subclass, superclass.get()));
    if (!mergeProperties(subclass, superclass->properties))
        return failure(CIM_ERR_FAILED, u"Failed to add inherited properties.");
    if (!mergeMethods(subclass, superclass->methods))
        return failure(CIM_ERR_FAILED, u"Failed to add inherited methods");
    if (!mergeQualifiers(u"Class", subclass, superclass->qualifiers, classAddQualifier))
        return failure(CIM_ERR_FAILED, u"Failed to add inherited class qualifiers");
    return success();
}

}  // namespace kelvor::objmgr
