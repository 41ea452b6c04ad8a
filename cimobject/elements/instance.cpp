/*
 * Builds, copies, frees and edits instance records, which hold key properties twice: in the
 * property list, and as separate copies among the keys of the embedded object path. Building an
 * instance, adding a property and marking a key all pass through copyKeyIntoPath, which supplies
 * the second copy. The name and namespace live in the path alone, so their accessors go to it
 * first. setValueOfInstProperty builds a fresh property and adds it by the same route, so a new
 * key value reaches the path as well.
 */
#include "cimapi/instance.h"

#include "cimapi/conveniences.h"
#include "cimapi/members.h"
#include "runtime/failure.h"
#include "runtime/record_memory.h"

using namespace kelvor;
using namespace kelvor::cim;

namespace {

// The operation is the caller's name, put into the message so that a missing path can be traced to
// the call that needed it.
CIMObjectPath* pathOf(const CIMInstance* instance, const char* operation) {
    if (instance && instance->objectPath) return instance->objectPath;
    return failed(u"%s: invalid instance, no embedded objectpath", operation);
}

ReturnCode* copyKeyIntoPath(CIMInstance& instance, const CIMProperty* key) {
    if (!instance.objectPath) return failure(CIM_ERR_FAILED, u"invalid instance, no embedded objectpath");
    // The path needs a copy of its own, because freeCIMInstance frees both the path and the
    // property list, and a shared property would be freed twice.
    OwnedProperty copy = copyOf(key);
    if (!copy) return outOfMemory();
    CIM_TRY(objectPathAddKey(instance.objectPath, copy.get()));
    // Let go after the path has accepted the copy; until then an early return leaves it with its
    // owner here.
    disown(copy);
    return success();
}

}  // namespace

CIMInstance* newInstanceEmpty() {
    OwnedInstance instance(gc::make<CIMInstance>());
    if (!instance) return failed(u"newInstance: Could not allocate CCIMInstance structure");
    instance->objectPath = gc::make<CIMObjectPath>();
    if (!instance->objectPath) return failed(u"newInstance: Could not allocate embedded objectpath");
    return instance.release();
}

// On success the instance takes over the name, namespace and property list as they are, so the
// caller must not free them.
CIMInstance* newInstance(CIMString* className, CIMString* nameSpace, CIMList* properties) {
    OwnedInstance instance(newInstanceEmpty());
    if (!instance) return nullptr;
    for (const CIMProperty* property : elements<CIMProperty>(properties)) {
        // With three properties of which one is a key, the path gets one copied key and the
        // instance still lists all three.
        if (propertyIsKey(property) && !isSuccessfulFree(copyKeyIntoPath(*instance, property)))
            return nullptr;
    }

    // The last step that can fail, so that a failure has taken no argument.
    if (!setInstanceNameSpace(instance.get(), nameSpace)) return nullptr;
    // From here on nothing can fail, so the remaining arguments are simply stored.
    instance->objectPath->className = className;
    instance->properties = properties;
    return instance.release();
}

CIMInstance* copyCIMInstance(const CIMInstance* instance) {
    // Made without an empty path, unlike newInstanceEmpty, because copyObjectPath supplies the
    // whole path further down.
    OwnedInstance copy(gc::make<CIMInstance>());
    if (!copy) return failed(u"copyCIMInstance: Could not allocate CCIMInstance structure");
    // An instance with no property list copies without error, and the copy has none either.
    if (!copyListMember(&copy->properties, instance->properties, copyCIMPropertyList))
        return failed(u"copyCIMInstance: Could not copy properties");
    if (!instance->objectPath) return failed(u"copyCIMInstance: Instance is missing embedded objectpath");
    copy->objectPath = copyObjectPath(instance->objectPath);
    return copy->objectPath ? copy.release() : failed(u"copyCIMInstance: Could not copy object path");
}

void freeCIMInstance(CIMInstance* instance) {
    if (!instance) return;
    freeCIMObjectPath(instance->objectPath);
    freeCIMPropertyList(instance->properties);
    releaseRecord(instance);
}

// ---- Path

CIMObjectPath* getInstanceObjectPath(const CIMInstance* instance) {
    return pathOf(instance, "getInstanceObjectPath");
}

int setInstanceObjectPath(CIMInstance* instance, CIMObjectPath* path) {
    // Setting the path the instance already has must not free it. Otherwise the instance takes
    // over the new path, which may be null, and the old one is freed. The property list is not
    // brought into line with the new path's keys.
    if (instance->objectPath != path) freeCIMObjectPath(std::exchange(instance->objectPath, path));
    return 1;
}

CIMString* getInstanceName(const CIMInstance* instance) {
    return getObjectPathName(pathOf(instance, "getInstanceName"));
}

CIMString* getCIMInstanceNameVoid(const void* instance) {
    // The cast is unchecked, so the pointer must be to a CIMInstance.
    return getObjectPathName(static_cast<const CIMInstance*>(instance)->objectPath);
}

int setInstanceName(CIMInstance* instance, CIMString* className) {
    CIMObjectPath* path = pathOf(instance, "setInstanceName");
    // Gives 0 when there is no path, without calling the setter.
    return path && setObjectPathName(path, className);
}

CIMString* getInstanceNameSpace(const CIMInstance* instance) {
    const CIMObjectPath* path = pathOf(instance, "getInstanceNameSpace");
    return path ? getObjectPathNameSpace(path) : nullptr;
}

int setInstanceNameSpace(CIMInstance* instance, CIMString* nameSpace) {
    CIMObjectPath* path = pathOf(instance, "setInstanceNameSpace");
    return path && setObjectPathNameSpace(path, nameSpace);
}

int setInstanceHostFromObjectPath(CIMInstance* instance, const CIMObjectPath* source) {
    CIMObjectPath* path = pathOf(instance, "setInstanceHostFromObjectPath");
    return path && setObjectPathHostFromObjectPath(path, source);
}

CIMList* getCIMInstanceKeys(const CIMInstance* instance) {
    return getObjectPathKeys(instance->objectPath);
}

CIMList* copyCIMInstanceKeys(const CIMInstance* instance) {
    const CIMObjectPath* path = pathOf(instance, "copyCIMInstanceKeys");
    if (!path) return nullptr;
    // The keys come from the path, not from the property list, and the caller owns the copied
    // list.
    return path->keys ? copyCIMPropertyList(path->keys) : failed(u"copyCIMInstanceKeys: No key properties");
}

// ---- Properties

CIMList* instanceGetPropertyList(const CIMInstance* instance) {
    return instance->properties;
}

CIMProperty* instanceGetProperty(const CIMInstance* instance, const CIMString* name) {
    return elementGetProperty(&instance->properties, name);
}

ReturnCode* instanceAddProperty(CIMInstance* instance, CIMProperty* property) {
    // The key goes into the path first, so if that fails the property list is unchanged. A null
    // property skips this step and is refused by elementAddProperty.
    if (property && propertyIsKey(property)) CIM_TRY(copyKeyIntoPath(*instance, property));
    return elementAddProperty(&instance->properties, property);
}

int markInstancePrimaryKey(CIMInstance* instance, const CIMString* name) {
    if (!name) return failed(u"markInstancePrimaryKey: invalid property, NULL");
    CIMProperty* property = instanceGetProperty(instance, name);
    if (!property) return 0;
    // Marked before it is copied, so that the copy in the path carries the key mark too.
    setPropertyKey(property);
    return isSuccessfulLogFree(kLogError, copyKeyIntoPath(*instance, property));
}

ReturnCode* getValueOfInstProperty(const CIMInstance* instance, const CIMString* name, void** data,
                                   CIMType expected, uint32_t* count) {
    // When the property is missing, neither data nor count is written, and the error names the
    // property.
    if (const CIMProperty* property = instanceGetProperty(instance, name))
        return getValueOfProperty(property, data, expected, count);
    return newReturnCodeFmt(CIM_ERR_NO_SUCH_PROPERTY, u"getValueOfInstProperty - Property '%ls' not found",
                            formatStringParam(name));
}

ReturnCode* setValueOfInstProperty(CIMInstance* instance, const CIMString* name, const void* data,
                                   CIMType type) {
    OwnedValue value(newCIMValue(type, data));
    if (!value) return failure(CIM_ERR_FAILED, u"setValueOfInstProperty: Could not create value!");
    // The new property will own its name, while the one passed in stays with the caller.
    OwnedString nameCopy = copyOf(name);
    if (!nameCopy) return failure(CIM_ERR_FAILED, u"setValueOfInstProperty: Could not copy property name!");
    OwnedProperty property(
        newProperty(nameCopy.get(), nullptr, value.get(), type, nullptr, /*propagated=*/1));
    if (!property) return failure(CIM_ERR_FAILED, u"setValueOfInstProperty: Could not create property!");
    // The property now holds the name and the value, so their handles must let go or both would be
    // freed twice. This has to wait for the null test above: had newProperty failed, the handles
    // would still be the owners.
    disown(nameCopy, value);

    const CIMProperty* replaced = instanceGetProperty(instance, name);
    // Carries the key mark over from the property with this name, so that instanceAddProperty also
    // copies the new value into the path. It has to be read before the add, which may free the old
    // property.
    if (replaced && propertyIsKey(replaced)) setPropertyKey(property.get());
    CIM_TRY(instanceAddProperty(instance, property.get()));
    disown(property);
    return success();
}
