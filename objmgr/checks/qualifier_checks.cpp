/*
 * Compares each qualifier on an element with its declaration in the repository. check walks the
 * list, findDeclaration fetches a declaration or takes it from the checker's map, and checkAgainst
 * tests type, scope and flavors in that order. The first mismatch ends the walk.
 */
#include "checks/qualifier_checks.h"

#include "modules/repository.h"

namespace kelvor::objmgr {
namespace {

/// Two flavors of which a declaration must have exactly one.
struct Opposites {
    uint32_t flavors;
    const char16_t* whenBoth;
    const char16_t* whenNeither;
};

constexpr Opposites kOpposites[] = {
    {kFlavorEnableOverride | kFlavorDisableOverride,
     u"Qualifier %ls: Illegal Flavors: EnableOverride, DisableOverride both True",
     u"Qualifier %ls: Illegal Flavors: EnableOverride, DisableOverride both False"},
    {kFlavorRestricted | kFlavorToSubclass,
     u"Qualifier %ls: Illegal Flavors: Restricted, ToSubClass both True",
     u"Qualifier %ls: Illegal Flavors:Restricted, ToSubClass both False"},
};

/// Without a value a qualifier cannot show that it is an array, so the type of an element will do.
bool hasType(const CIMValue* value, CIMType declared) {
    // With a declared string array, a null value typed as a plain string passes, while a non-null
    // plain string is refused.
    return !value || value->type == declared || (value->isNull && value->type == elementTypeOf(declared));
}

ReturnCode* checkAgainst(const CIMQualifierType& declaration, const CIMQualifier& qualifier,
                         ElementKind kind) {
    const auto refuse = [](const char16_t* format, const CIMString* name) {
        return newReturnCodeFmt(CIM_ERR_FAILED, format, formatStringParam(name));
    };
    if (!hasType(qualifier.value, getQualifierTypeValueType(&declaration)))
        return refuse(u"QualifierType data type does not match for qualifier %ls.", declaration.name);

    // One shared bit is enough. ElementKind::Class joins the class, association and indication
    // scopes, so a declaration scoped for associations alone passes on any class.
    if (!(declaration.scope & static_cast<uint32_t>(kind))) {
        ReturnCode* refusal =
            refuse(u"QualifierType scope does not match for qualifier %ls.", declaration.name);
        CIM_LOG(kLogError, u"%ls", getErrorStringAsWide(refusal));
        return refusal;
    }
    for (const Opposites& opposites : kOpposites) {
        // The flavors tested are those of the declaration, not of the qualifier. Both bits of a
        // pair or neither is refused, and exactly one goes on to the next pair.
        const uint32_t given = declaration.flavors & opposites.flavors;
        if (given == opposites.flavors) return refuse(opposites.whenBoth, qualifier.name);
        if (given == 0) return refuse(opposites.whenNeither, qualifier.name);
    }
    return success();
}

}  // namespace

std::shared_mutex& declarationChanges() {
    static std::shared_mutex changes;
    return changes;
}

ReturnCode* QualifierChecker::check(const CIMList* qualifiers, ElementKind kind) {
    for (const CIMQualifier* qualifier : elements<CIMQualifier>(qualifiers)) {
        // This must come first, because the lookup and the message below read the buffer of the
        // name.
        if (nameOf(qualifier).empty()) return failure(CIM_ERR_FAILED, u"Unnamed Qualifier detected");
        const CIMQualifierType* declaration = findDeclaration(qualifier->name);
        // A failed read also arrives here as NULL, so it gets the same message as a declaration
        // that does not exist.
        if (!declaration) {
            return newReturnCodeFmt(CIM_ERR_FAILED, u"Could not get qualifierType:  %ls  in namespace %ls.",
                                    qualifier->name->buffer, formatStringParam(namespacePath_->nameSpace));
        }
        CIM_TRY(checkAgainst(*declaration, *qualifier, kind));
    }
    return success();
}

const CIMQualifierType* QualifierChecker::findDeclaration(const CIMString* name) {
    if (const auto known = declarations_.find(viewOf(name)); known != declarations_.end())
        return known->second.get();
    OwnedQualifierType read;
    const uint32_t status =
        askRepository(&OZMREPFT::ozmrepGetQualifierType, namespacePath_, name->buffer, out(read));
    // Failures are not remembered, so the same name is asked for again next time.
    if (status != CIM_ERR_SUCCESS || !read) return nullptr;
    // The key views the name inside the declaration that the entry will own, not the caller's
    // string, which may be gone before the checker is.
    const std::u16string_view key = nameOf(read.get());
    return declarations_.emplace(key, std::move(read)).first->second.get();
}

}  // namespace kelvor::objmgr
