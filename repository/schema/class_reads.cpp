// Reading and listing classes, and asking how they are related.
#include "schema/class_reads.h"

#include "cursor.h"
#include "schema/methods.h"
#include "schema/propagation.h"
#include "schema/properties.h"
#include "schema/qualifiers.h"
#include "store/directory.h"
#include "store/hierarchy.h"

namespace kelvor::repo {
namespace {

OZMERROR getSuperclassName(OZMREPHANDLE* handle, const KnownClass& known, CIMString** name) {
    if (known.lineage.size() == 1) return OZMERROR_NOT_FOUND;
    const KnownClass* superclass = nullptr;
    OZM_TRY(knownClass(handle, known.lineage[1], superclass));
    return deliver(newString(superclass->name), name);
}

/// The classes that an enumeration of the path covers.
Status findClassesUnder(OZMREPHANDLE* handle, const CIMObjectPath* path, bool deep, IDs& ids) {
    OZMDBID namespaceID{};
    OZM_TRY(findNamespace(handle, path, namespaceID));
    if (viewOf(path->className).empty()) {
        return statusOf(deep ? ozmrepintGetElementsByScopingID(handle, ElementType::Class, namespaceID, ids)
                             : ozmrepintGetChildren(handle, namespaceID, ids));
    }
    OZMDBID baseID{};
    OZM_TRY(statusOf(classIDFromCIMObjectPath(handle, &namespaceID, path, &baseID), CIM_ERR_INVALID_CLASS));
    return statusOf(deep ? ozmrepintGetChildren(handle, baseID, ids)
                         : ozmrepintGetCloseRelation(handle, baseID, OZMREPRelation::Child, ids));
}

/// The class's own, then those that its ancestors pass on and no nearer class sets.
OZMERROR repClassGetQualifiers(OZMREPHANDLE* handle, const KnownClass& known, const Reading& reading,
                               OwnedList<CIMQualifier>& qualifiers) {
    const std::span<const OZMDBID> classes = reading.classesOf(known);
    for (size_t level = 0; level < classes.size(); ++level) {
        OwnedList<CIMQualifier> found;
        OZM_TRY(ozmrepintGetQualifierListByElement(handle, classes[level], found));
        const bool inherited = level > 0;
        if (inherited) dropRestricted(found.get());
        markPropagated(found.get(), inherited);
        CIMList* merged = qualifiers.release();
        mergeQualifiers(merged, found.release());
        qualifiers.reset(merged);
    }
    return OZMERROR_SUCCESS;
}

}  // namespace

OZMERROR readClass(OZMREPHANDLE* handle, const OZMDBID& classID, uint32_t flags, const PropertyFilter& filter,
                   CIMClass** cimClass) {
    const Reading reading = {.localOnly = (flags & OZMREP_LOCAL_ONLY) != 0,
                             .includeQualifiers = (flags & OZMREP_INCLUDE_QUALIFIERS) != 0,
                             .filter = &filter,
                             .marksPropagated = true};
    const KnownClass* known = nullptr;
    OZM_TRY(knownClass(handle, classID, known));
    OwnedString name(newString(known->name));
    OwnedString nameSpace(newString(known->namespaceName));
    if (!name || !nameSpace) return OZMERROR_OUT_OF_MEMORY;

    OwnedString superclass;
    OwnedList<CIMQualifier> qualifiers;
    OwnedList<CIMMethod> methods;
    OwnedList<CIMProperty> properties;
    OZM_TRY(ignoringNotFound(getSuperclassName(handle, *known, out(superclass))));
    if (reading.includeQualifiers) OZM_TRY(repClassGetQualifiers(handle, *known, reading, qualifiers));
    if (!filter.names()) OZM_TRY(ozmrepintGetMethods(handle, *known, reading, methods));
    OZM_TRY(ozmrepintGetProperties(handle, *known, reading, properties));

    CIMClass* made = newCIMClass(name.get(), nameSpace.get(), superclass.get(), qualifiers.get(),
                                 properties.get(), methods.get());
    return deliver(made, cimClass, name, nameSpace, superclass, qualifiers, properties, methods);
}

Status findClass(OZMREPHANDLE* handle, const CIMObjectPath* path, OZMDBID& namespaceID, OZMDBID& classID) {
    OZM_TRY(findNamespace(handle, path, namespaceID));
    return statusOf(classIDFromCIMObjectPath(handle, nullptr, path, &classID), CIM_ERR_NOT_FOUND);
}

}  // namespace kelvor::repo

using namespace kelvor;
using namespace kelvor::repo;

OZMERROR classToCCIM(OZMREPHANDLE* handle, const OZMREPELEMENT* element, uint32_t flags,
                     const CIMList* propertyList, CIMClass** cimClass) {
    return guarded(
        [&] { return readClass(handle, element->id, flags, PropertyFilter(propertyList), cimClass); });
}

OZMERROR classGetSuperclass(OZMREPHANDLE* handle, const OZMREPELEMENT* element, OZMREPELEMENT* superclass) {
    OZMDBID id{};
    OZM_TRY(guarded([&] { return ozmrepintGetDirectParentID(handle, element->id, id); }));
    return ozmrepintGetElementByID(handle, id, *superclass);
}

uint32_t ozmrepGetClass(OZMREPHANDLE* handle, CIMObjectPath* classPath, uint32_t localOnly,
                        uint32_t includeQualifiers, uint32_t includeClassOrigin, CIMList* propertyList,
                        CIMClass** cimClass) {
    const uint32_t flags = classReadFlags(localOnly, includeQualifiers, includeClassOrigin);
    const char16_t flagsPart[] = {static_cast<char16_t>(flags)};
    const std::u16string_view nameSpace = viewOf(getObjectPathNameSpace(classPath));
    const std::u16string_view className = viewOf(getObjectPathName(classPath));
    const SharedMemo::Key key = {u"class", nameSpace, className, {flagsPart, 1}};
    const bool shared = classPath && !propertyList;  // A filtered read is one of many.
    SharedMemo& memo = handle->store->classMemo;
    const auto answerShared = [&]() -> std::optional<uint32_t> {
        const CIMClass* built = shared ? memo.built<CIMClass>(key) : nullptr;
        if (!built) return std::nullopt;
        *cimClass = copyCIMClass(built);
        return *cimClass ? CIM_ERR_SUCCESS : CIM_ERR_FAILED;
    };
    return runShared(handle, Statistic::GetClass, CIM_ERR_FAILED, answerShared, [&]() -> Status {
        OZMDBID namespaceID{};
        OZMDBID classID{};
        OZM_TRY(findClass(handle, classPath, namespaceID, classID));
        OZM_TRY(statusOf(readClass(handle, classID, flags, PropertyFilter(propertyList), cimClass),
                         CIM_ERR_NOT_FOUND));
        if (!shared || !mayShare(handle)) return CIM_ERR_SUCCESS;
        if (const CIMClass* kept = copyCIMClass(*cimClass)) memo.rememberBuilt(key, kept);
        return CIM_ERR_SUCCESS;
    });
}

uint32_t ozmrepEnumerateClassNames(OZMREPHANDLE* handle, CIMObjectPath* path, uint32_t deepInheritance,
                                   OZMENUMERATOR** names) {
    const std::u16string_view nameSpace = viewOf(getObjectPathNameSpace(path));
    const std::u16string_view className = viewOf(path ? path->className : nullptr);
    const auto kind = deepInheritance ? SharedMemo::Names::Descendants : SharedMemo::Names::Children;
    SharedMemo& shared = handle->store->classMemo;
    const auto answerShared = [&]() -> std::optional<uint32_t> {
        std::shared_ptr<const StoredNames> known =
            path ? shared.subclasses({nameSpace, className}, kind) : nullptr;
        return known ? std::optional(enumerateNames(handle, std::move(known), names)) : std::nullopt;
    };
    return runShared(handle, Statistic::EnumerateClassNames, CIM_ERR_FAILED, answerShared, [&] {
        IDs ids;
        OZM_TRY(findClassesUnder(handle, path, deepInheritance, ids));
        if (!mayShare(handle))
            return enumerate(handle, std::move(ids), std::bind_front(copyElementName, handle), names);
        StoredNames found(ids.size());
        for (size_t i = 0; i < ids.size(); ++i) OZM_TRY(statusOf(readStoredName(handle, ids[i], found[i])));
        return enumerateNames(
            handle, shared.rememberSubclasses({nameSpace, className}, kind, std::move(found)), names);
    });
}

uint32_t ozmrepEnumerateClasses(OZMREPHANDLE* handle, CIMObjectPath* path, uint32_t deepInheritance,
                                uint32_t localOnly, uint32_t includeQualifiers, uint32_t includeClassOrigin,
                                OZMENUMERATOR** classes) {
    const uint32_t flags = classReadFlags(localOnly, includeQualifiers, includeClassOrigin);
    const auto read = [handle, flags](const OZMDBID& id, CIMClass** cimClass) {
        return readClass(handle, id, flags, PropertyFilter(nullptr), cimClass);
    };
    return serve(handle, Statistic::EnumerateClasses, [&] {
        IDs ids;
        OZM_TRY(findClassesUnder(handle, path, deepInheritance, ids));
        return enumerate(handle, std::move(ids), pointersTo<CIMClass>(read), classes);
    });
}

OZMERROR ozmrepIsSuperclassOf(OZMREPHANDLE* handle, CIMObjectPath* namespacePath, const char16_t* derived,
                              const char16_t* base, uint32_t* result) {
    const CIMString* nameSpace = getObjectPathNameSpace(namespacePath);
    const bool shared = nameSpace && derived && base;
    SharedMemo& memo = handle->store->classMemo;
    const SharedMemo::Key key = {u"derives", viewOf(nameSpace), viewOf(derived), viewOf(base)};
    const auto answerShared = [&]() -> std::optional<uint32_t> {
        const std::optional<uint32_t> known = shared ? memo.fact(key) : std::nullopt;
        if (!known) return std::nullopt;
        *result = *known;
        return OZMERROR_SUCCESS;
    };
    return runShared(handle, Statistic::Unused, OZMERROR_OUT_OF_MEMORY, answerShared, [&] {
        if (!nameSpace) return OZMERROR_FAILURE;
        OZMDBID namespaceID{};
        OZMDBID derivedID{};
        OZMDBID baseID{};
        const KnownClass* known = nullptr;
        OZM_TRY(namespaceIDFromCIMObjectPath(handle, namespacePath, &namespaceID));
        OZM_TRY(ozmrepintGetClassID(handle, namespaceID, derived, derivedID));
        OZM_TRY(ozmrepintGetClassID(handle, namespaceID, base, baseID));
        OZM_TRY(knownClass(handle, derivedID, known));
        *result = ozmrepintIsClassA(*known, baseID);
        if (shared && mayShare(handle)) memo.rememberFact(key, *result);
        return OZMERROR_SUCCESS;
    });
}

OZMERROR ozmrepIsSubclassOf(OZMREPHANDLE* handle, CIMObjectPath* namespacePath, const char16_t* base,
                            const char16_t* derived, uint32_t* result) {
    return ozmrepIsSuperclassOf(handle, namespacePath, derived, base, result);
}
