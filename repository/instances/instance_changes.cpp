// Creating, modifying and deleting stored instances, with the links of those that are associations.
#include "associations/references.h"
#include "entry.h"
#include "instances/identity.h"
#include "instances/instance_props.h"
#include "ozmrepository/conversions.h"
#include "schema/properties.h"
#include "store/directory.h"
#include "values/making.h"

using namespace kelvor;
using namespace kelvor::repo;

namespace {

/// Gives each reference without a namespace that of the object which holds it.
OZMERROR completeReferences(CIMList* properties, const CIMString* nameSpace) {
    for (const CIMProperty* property : elements<CIMProperty>(properties)) {
        CIMObjectPath* path = propertyIsRefType(property) ? property->value->data.reference : nullptr;
        if (!path) continue;
        if (viewOf(path->nameSpace).empty()) {
            OwnedString copy = copyOf(nameSpace);
            if (!copy || !setObjectPathNameSpace(path, copy.get())) return OZMERROR_OUT_OF_MEMORY;
            disown(copy);
        }
        OZM_TRY(completeReferences(path->keys, getObjectPathNameSpace(path)));
    }
    return OZMERROR_SUCCESS;
}

/// The caller's instance stays as it is.
OZMERROR makeWorkingCopy(const CIMInstance* instance, const CIMString* nameSpace, OwnedInstance& copy) {
    copy = copyOf(instance);
    return copy ? completeReferences(copy->properties, nameSpace) : OZMERROR_OUT_OF_MEMORY;
}

/// What the caller has marked as a key stays one.
Status instanceMarkKeys(OZMREPHANDLE* handle, const KnownClass& known, CIMInstance& instance) {
    OwnedList<CIMProperty> keys;
    OZM_TRY(statusOf(ozmrepintGetProperties(handle, known, {.requiredFlags = OZMREP_KEY}, keys)));
    for (const CIMProperty* key : elements<CIMProperty>(keys.get())) {
        CIMProperty* property = findByName<CIMProperty>(instance.properties, nameOf(key));
        if (!property) return CIM_ERR_INVALID_PARAMETER;
        setPropertyKey(property);
    }
    return CIM_ERR_SUCCESS;
}

OZMERROR ozmrepintInstanceInsertExtern(OZMREPHANDLE* handle, const OZMDBID& classID,
                                       const CIMObjectPath& path, const Identity& identity, OZMDBID& id) {
    const KnownClass* known = nullptr;
    OZM_TRY(knownClass(handle, classID, known));
    OZM_TRY(insertIdentity(handle, ElementType::ExternalReference, classID, identity, id));
    return ozmrepintInsertInstanceProps(handle, *known, id, path.keys);
}

/// The stored instance that a reference names, or else its external reference, which is made if need be.
/// OZMERROR_NOT_FOUND when it names no instance of a stored class.
OZMERROR ozmrepintIDFromCIMProperty(OZMREPHANDLE* handle, const CIMProperty* reference, OZMDBID& id) {
    const CIMObjectPath* path = reference->value->data.reference;
    Identity identity;
    if (!path || instanceHashFromCIMObjectPath(path, identity) != OZMERROR_SUCCESS) return OZMERROR_NOT_FOUND;
    OZMDBID classID{};
    OZM_TRY(classIDFromCIMObjectPath(handle, nullptr, path, &classID));
    for (const ElementType type : {ElementType::Instance, ElementType::ExternalReference}) {
        const OZMERROR found = findByIdentity(handle, type, classID, identity, id);
        if (found != OZMERROR_NOT_FOUND) return found;
    }
    return ozmrepintInstanceInsertExtern(handle, classID, *path, identity, id);
}

OZMERROR link(OZMREPHANDLE* handle, const OZMDBID& id, const CIMList* properties) {
    return ozmrepintInsertRefsAssocs(handle, id, properties,
                                     std::bind_front(ozmrepintIDFromCIMProperty, handle));
}

OZMERROR linkAnew(OZMREPHANDLE* handle, const OZMDBID& id) {
    OwnedList<CIMProperty> stored;
    OZM_TRY(ozmrepintReplaceInstanceProps(handle, id, nullptr, stored));
    OZM_TRY(ozmrepintDeleteReferenceByElement(handle, id));
    return link(handle, id, stored.get());
}

/// Only the same keys are a duplicate. Other keys with the same digest cannot be stored either.
Status insertInstanceElement(OZMREPHANDLE* handle, const OZMDBID& classID, const Identity& identity,
                             OZMDBID& id) {
    const OZMERROR inserted = insertIdentity(handle, ElementType::Instance, classID, identity, id);
    if (inserted != OZMERROR_ALREADY_EXISTS) return statusOf(inserted);
    OZM_TRY(statusOf(findByIdentity(handle, ElementType::Instance, classID, identity, id)));
    return CIM_ERR_ALREADY_EXISTS;
}

OZMERROR instanceCreateNewObjectPath(const CIMInstance& instance, CIMObjectPath** path) {
    OwnedList<CIMProperty> keys(copyCIMPropertyListKeys(instance.properties));
    if (!keys) return OZMERROR_OUT_OF_MEMORY;
    OZM_TRY(deliver(newClassObjectPathFromInst(&instance), path));
    (*path)->keys = keys.release();
    return OZMERROR_SUCCESS;
}

Status createInstance(OZMREPHANDLE* handle, const CIMInstance* given, CIMObjectPath** path) {
    const CIMString* nameSpace = getInstanceNameSpace(given);
    if (viewOf(nameSpace).empty()) return CIM_ERR_INVALID_NAMESPACE;
    OZMDBID namespaceID{};
    OZMDBID classID{};
    const KnownClass* known = nullptr;
    OZM_TRY(statusOf(namespaceIDFromCIMInstance(handle, given, &namespaceID)));
    OZM_TRY(statusOf(classIDFromCIMInstance(handle, given, &classID), CIM_ERR_INVALID_CLASS));
    OZM_TRY(statusOf(knownClass(handle, classID, known)));

    OwnedInstance instance;
    OZM_TRY(statusOf(makeWorkingCopy(given, nameSpace, instance)));
    OZM_TRY(instanceMarkKeys(handle, *known, *instance));

    Identity identity;
    OZMDBID id{};
    OZM_TRY(statusOf(instanceHashFromCIMInstance(*instance, identity)));
    OZM_TRY(insertInstanceElement(handle, classID, identity, id));
    OZM_TRY(statusOf(ozmrepintInsertInstanceProps(handle, *known, id, instance->properties)));
    // A key that is not stored exactly, such as a null number inside a reference, would leave an
    // instance that can be neither read nor deleted.
    OZM_TRY(statusOf(findByIdentity(handle, ElementType::Instance, classID, identity, id)));
    OZM_TRY(statusOf(link(handle, id, instance->properties)));
    return statusOf(instanceCreateNewObjectPath(*instance, path));
}

OZMERROR modifyInstance(OZMREPHANDLE* handle, const OZMDBID& id, const CIMInstance* given,
                        const CIMList* propertyList) {
    OZMDBID classID{};
    const KnownClass* known = nullptr;
    OZM_TRY(classOfInstance(handle, id, classID));
    OZM_TRY(knownClass(handle, classID, known));

    const CIMString nameSpace = borrowString(known->namespaceName.c_str());
    OwnedInstance instance;
    OZM_TRY(makeWorkingCopy(given, &nameSpace, instance));
    bool referenceChanged = false;
    OZM_TRY(ozmrepintModifyInstanceProps(handle, *known, id, instance->properties, propertyList,
                                         referenceChanged));
    return referenceChanged ? linkAnew(handle, id) : OZMERROR_SUCCESS;
}

OZMERROR deleteInstance(OZMREPHANDLE* handle, const CIMObjectPath* path) {
    OZMDBID id{};
    OZM_TRY(ozmrepintIDFromCIMObjectPath(handle, ElementType::Instance, path, id));
    OZM_TRY(ozmrepintDeleteReferenceByElement(handle, id));
    OZM_TRY(ozmrepintDeleteInstanceProps(handle, id));
    return ozmrepintDeleteElementByID(handle, id);
}

}  // namespace

uint32_t ozmrepCreateInstance(OZMREPHANDLE* handle, CIMInstance* instance, CIMObjectPath** path) {
    return serve(handle, Statistic::CreateInstance,
                 [&] { return instance ? createInstance(handle, instance, path) : CIM_ERR_FAILED; });
}

uint32_t ozmrepModifyInstance(OZMREPHANDLE* handle, CIMObjectPath* path, CIMInstance* instance,
                              CIMList* propertyList) {
    return serve(handle, Statistic::ModifyInstance, [&] {
        if (!instance) return CIM_ERR_FAILED;
        OZMDBID givenClassID{};
        OZMDBID id{};
        OZM_TRY(statusOf(classIDFromCIMInstance(handle, instance, &givenClassID), CIM_ERR_INVALID_CLASS));
        OZM_TRY(statusOf(ozmrepintIDFromCIMObjectPath(handle, ElementType::Instance, path, id),
                         CIM_ERR_NOT_FOUND));
        return statusOf(modifyInstance(handle, id, instance, propertyList));
    });
}

uint32_t ozmrepDeleteInstance(OZMREPHANDLE* handle, CIMObjectPath* path) {
    return serve(handle, Statistic::DeleteInstance,
                 [&] { return statusOf(deleteInstance(handle, path), CIM_ERR_NOT_FOUND); });
}
