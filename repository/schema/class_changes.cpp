// Creating and deleting classes.
#include "associations/references.h"
#include "entry.h"
#include "events.h"
#include "schema/class_reads.h"
#include "schema/methods.h"
#include "schema/properties.h"
#include "schema/providers.h"
#include "schema/qualifiers.h"
#include "store/directory.h"
#include "store/hierarchy.h"

using namespace kelvor;
using namespace kelvor::repo;

namespace {

/// A subclass of an association is one too, with or without references of its own.
OZMERROR insertReferences(OZMREPHANDLE* handle, const OZMDBID& classID) {
    const KnownClass* known = nullptr;
    OZM_TRY(knownClass(handle, classID, known));
    OwnedList<CIMProperty> references;
    OZM_TRY(ozmrepintGetProperties(handle, *known, {.requiredFlags = OZMREP_REFERENCE}, references));
    return ozmrepintInsertRefsAssocs(
        handle, classID, references.get(), [&](const CIMProperty* reference, OZMDBID& id) {
            return classIDFromCIMProperty(handle, &known->namespaceID, reference, &id);
        });
}

OZMERROR insertParts(OZMREPHANDLE* handle, const OZMDBID& namespaceID, const OZMDBID* superclassID,
                     const OZMDBID& classID, const CIMClass& cimClass) {
    OZM_TRY(classRegisterProvider(handle, classID, cimClass));
    OZM_TRY(superclassID ? ozmrepintInsertHierarchy(handle, classID, *superclassID)
                         : ozmrepintInsertRootHierarchy(handle, namespaceID, classID));
    OZM_TRY(ozmrepintInsertQualifiers(handle, namespaceID, classID, cimClass.qualifiers));
    OZM_TRY(ozmrepintInsertMethods(handle, namespaceID, classID, cimClass.methods));
    OZM_TRY(ozmrepintInsertProperties(handle, namespaceID, classID, cimClass.properties));
    return insertReferences(handle, classID);
}

Status createClass(OZMREPHANDLE* handle, const CIMObjectPath* namespacePath, const CIMClass& cimClass) {
    OZMDBID namespaceID{};
    OZM_TRY(findNamespace(handle, namespacePath, namespaceID));

    const bool derived = !viewOf(cimClass.superClassName).empty();
    OZMDBID superclassID{};
    if (derived) {
        OZM_TRY(
            statusOf(ozmrepintGetClassID(handle, namespaceID, cimClass.superClassName->buffer, superclassID),
                     CIM_ERR_INVALID_SUPERCLASS));
    }

    const uint32_t flags =
        flagIf(cimClass.abstract, OZMREP_ABSTRACT) | flagIf(cimClass.isAssociation, OZMREP_ASSOCIATION);
    OZMDBID classID{};
    OZM_TRY(statusOfInsert(ozmrepintInsertElement(handle, ElementType::Class, namespaceID,
                                                  getClassName(&cimClass), flags, classID)));
    OZM_TRY(statusOf(insertParts(handle, namespaceID, derived ? &superclassID : nullptr, classID, cimClass)));
    ozmrepEMNotifyCreateClass(handle->store->eventManager, &cimClass);
    return CIM_ERR_SUCCESS;
}

Status checkUnused(OZMREPHANDLE* handle, const OZMDBID& classID) {
    IDs subclasses;
    OZM_TRY(statusOf(ozmrepintGetCloseRelation(handle, classID, OZMREPRelation::Child, subclasses)));
    if (!subclasses.empty()) return CIM_ERR_CLASS_HAS_CHILDREN;
    bool hasInstances = false;
    OZM_TRY(statusOf(ozmrepintHasScopedElements(handle, ElementType::Instance, classID, hasInstances)));
    return hasInstances ? CIM_ERR_CLASS_HAS_INSTANCES : CIM_ERR_SUCCESS;
}

OZMERROR removeClass(OZMREPHANDLE* handle, const OZMDBID& namespaceID, const OZMDBID& classID) {
    OZM_TRY(ozmrepintDeleteReferenceByElement(handle, classID));
    OZM_TRY(ozmrepintDeleteQualifiers(handle, classID));
    OZM_TRY(ozmrepintDeleteProvider(handle, classID));
    OZM_TRY(ozmrepintDeleteHierarchyByElement(handle, namespaceID, classID));
    OZM_TRY(ozmrepintDeleteMethods(handle, classID));
    OZM_TRY(ozmrepintDeleteProperties(handle, classID));
    return ozmrepintDeleteElementByID(handle, classID);
}

}  // namespace

uint32_t ozmrepCreateClass(OZMREPHANDLE* handle, CIMObjectPath* namespacePath, CIMClass* cimClass) {
    return serve(handle, Statistic::CreateClass,
                 [&] { return cimClass ? createClass(handle, namespacePath, *cimClass) : CIM_ERR_FAILED; });
}

uint32_t ozmrepDeleteClass(OZMREPHANDLE* handle, CIMObjectPath* classPath) {
    return serve(handle, Statistic::DeleteClass, [&] {
        OZMDBID namespaceID{};
        OZMDBID classID{};
        OZM_TRY(findClass(handle, classPath, namespaceID, classID));
        OZM_TRY(checkUnused(handle, classID));
        OZM_TRY(statusOf(removeClass(handle, namespaceID, classID)));
        handle->store->memo = {};
        ozmrepEMNotifyDeleteClass(handle->store->eventManager, classPath);
        return CIM_ERR_SUCCESS;
    });
}

uint32_t ozmrepModifyClass(OZMREPHANDLE* handle, CIMObjectPath*) {
    return serve(handle, Statistic::ModifyClass, [] { return CIM_ERR_FAILED; });
}
