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
    if (reading.includeQualifiers) OZM_TRY(ozmrepintGetQualifierListByElement(handle, classID, qualifiers));
    markPropagated(qualifiers.get(), /*inherited=*/false);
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
    return serve(handle, Statistic::GetClass, [&] {
        OZMDBID namespaceID{};
        OZMDBID classID{};
        OZM_TRY(findClass(handle, classPath, namespaceID, classID));
        const uint32_t flags = classReadFlags(localOnly, includeQualifiers, includeClassOrigin);
        return statusOf(readClass(handle, classID, flags, PropertyFilter(propertyList), cimClass),
                        CIM_ERR_NOT_FOUND);
    });
}

uint32_t ozmrepEnumerateClassNames(OZMREPHANDLE* handle, CIMObjectPath* path, uint32_t deepInheritance,
                                   OZMENUMERATOR** names) {
    return serve(handle, Statistic::EnumerateClassNames, [&] {
        IDs ids;
        OZM_TRY(findClassesUnder(handle, path, deepInheritance, ids));
        return enumerate(handle, std::move(ids), std::bind_front(copyElementName, handle), names);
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
    return serveWithError(handle, Statistic::Unused, [&] {
        if (!getObjectPathNameSpace(namespacePath)) return OZMERROR_FAILURE;
        OZMDBID namespaceID{};
        OZMDBID derivedID{};
        OZMDBID baseID{};
        const KnownClass* known = nullptr;
        OZM_TRY(namespaceIDFromCIMObjectPath(handle, namespacePath, &namespaceID));
        OZM_TRY(ozmrepintGetClassID(handle, namespaceID, derived, derivedID));
        OZM_TRY(ozmrepintGetClassID(handle, namespaceID, base, baseID));
        OZM_TRY(knownClass(handle, derivedID, known));
        *result = ozmrepintIsClassA(*known, baseID);
        return OZMERROR_SUCCESS;
    });
}

OZMERROR ozmrepIsSubclassOf(OZMREPHANDLE* handle, CIMObjectPath* namespacePath, const char16_t* base,
                            const char16_t* derived, uint32_t* result) {
    return ozmrepIsSuperclassOf(handle, namespacePath, derived, base, result);
}
