#pragma once

#include <shared_mutex>

#include "cimapi.h"

namespace kelvor::objmgr {

/// What carries a qualifier, as the scopes of which its declaration needs one.
enum class ElementKind : uint32_t {
    Class = kScopeClass | kScopeAssociation | kScopeIndication,
    Property = kScopeProperty | kScopeReference,
    Method = kScopeMethod,
    Parameter = kScopeParameter,
};

/// Held shared from the checks of a new class until it is stored, and alone while a declaration is
/// set or deleted: the repository drops a qualifier whose declaration has gone, and takes one whose
/// declaration has changed, so neither may happen in between.
std::shared_mutex& declarationChanges();

/// Tests qualifiers against the declarations of one namespace. A class repeats a few qualifiers
/// hundreds of times, so each declaration is read once.
class QualifierChecker {
public:
    explicit QualifierChecker(CIMObjectPath* namespacePath) : namespacePath_(namespacePath) {}

    /// The first failure is the answer.
    ReturnCode* check(const CIMList* qualifiers, ElementKind kind);

private:
    const CIMQualifierType* findDeclaration(const CIMString* name);

    CIMObjectPath* namespacePath_;
    gc::HashMap<std::u16string_view, OwnedQualifierType, CaseBlindHash, CaseBlindEqual> declarations_;
};

}  // namespace kelvor::objmgr
