// CMPIInstance and CMPIObjectPath, both over a Java CMPIObject.
#include "objects/objects.h"
#include "objects/records.h"
#include "objects/slot.h"
#include "objects/values.h"
#include "runtime/java_log.h"
#include "runtime/property_lists.h"

namespace kelvor::jni {

namespace {

// ---- What both have

template <typename T>
void releaseChecked(T* object) {
    handleOf(object);
    releaseRecord(object);
}

template <typename T>
LocalRef copyForClone(const T* object, const char* kind) {
    if (const char* bad = badParameter(object, "inst"))
        throw Failure(formatted("Can not clone %s, %s was the bad parameter.", kind, bad));
    return call<"CMPIObject.copyObject">(object);
}

template <typename T>
CMPIData getPropertyAt(const T* object, CMPICount index, CMPIString** name) {
    const LocalRef value = call<"CMPIObject.getPropertyAt">(object, index);
    storeName(value, name);
    return requiredData(value);
}

template <typename T>
CMPICount getPropertyCount(const T* object) {
    return std::max(call<"CMPIObject.getPropertyCount">(object), 0);
}

// ---- Instances

CMPIInstance* cloneInstance(const CMPIInstance* instance) {
    return newClone<CMPIInstance>(copyForClone(instance, "instance"), &kInstanceTable,
                                  "unable to clone instance.");
}

CMPIData getProperty(const CMPIInstance* instance, const char* name) {
    return requiredData(call<"CMPIObject.getProperty">(instance, name));
}

void setProperty(const CMPIInstance* instance, const char* name, const CMPIValue* value, CMPIType type) {
    jobject object = handleOf(instance);
    call<"CMPIObject.addProperty">(object, createValueFromCMPIValue(name, value, type));
}

CMPIObjectPath* getObjectPath(const CMPIInstance* instance) {
    return newCMPIObjectPath(call<"CMPIObject.getEmbeddedObjectPath">(instance));
}

void setPropertyFilter(CMPIInstance* instance, const char** properties, const char** keys) {
    jobject object = handleOf(instance);
    if (properties) call<"CMPIObject.setPropertyFilter">(object, convertPropertiesToArrayList(properties));
    if (keys)
        logCharMessage(
            kLogWarning,
            "setPropertyFilter ignores the 'keys' parameter, please ensure that you call setObjectpath!");
}

void setObjectPath(CMPIInstance* instance, const CMPIObjectPath* path) {
    if (!instance || !path)
        throw Failure(formatted("setObjectPath: Parameter is NULL. inst: %p, op: %p.", instance, path));
    call<"CMPIObject.setObject">(instance, path);
}

// ---- Paths

constexpr const char* kNoKeyName = "Invalid param, key name can not be null.";

CMPIObjectPath* clonePath(const CMPIObjectPath* path) {
    return newClone<CMPIObjectPath>(copyForClone(path, "object path"), &kObjectPathTable,
                                    "unable to clone objectpath.");
}

template <Literal Setter>
void setText(const CMPIObjectPath* path, const char* text) {
    call<Setter>(path, text);
}

template <Literal Getter>
CMPIString* getText(const CMPIObjectPath* path) {
    return newRequiredString(call<Getter>(path));
}

void setClassName(const CMPIObjectPath* path, const char* className) {
    if (!className) throw Failure("Invalid param, classname can not be null.");
    call<"CMPIObject.setName">(path, className);
}

void addKey(const CMPIObjectPath* path, const char* name, const CMPIValue* value, CMPIType type) {
    jobject object = handleOf(path);
    if (!name || !value)
        throw Failure(formatted("Invalid param - env: %p, op: %p, name: %p, value: %p.", getJNIEnv(), path,
                                name, value));
    call<"CMPIObject.addKey">(object, createValueFromCMPIValue(name, value, type));
}

CMPIData getKey(const CMPIObjectPath* path, const char* name) {
    jobject object = handleOf(path);
    if (!name) throw Failure(kNoKeyName);
    return requiredData(call<"CMPIObject.getKey">(object, name));
}

CMPIData getKeyAt(const CMPIObjectPath* path, CMPICount index, CMPIString** name) {
    handleOf(path);
    if (!name) throw Failure(kNoKeyName);
    return getPropertyAt(path, index, name);
}

void setNameSpaceFromObjectPath(const CMPIObjectPath* path, const CMPIObjectPath* source) {
    jobject object = handleOf(path);
    const LocalRef nameSpace = call<"CMPIObject.getNameSpace">(source);
    if (!nameSpace) throw Failure("Could not get namespace chars");
    call<"CMPIObject.setNameSpace">(object, nameSpace);
}

void setHostAndNameSpaceFromObjectPath(const CMPIObjectPath* path, const CMPIObjectPath* source) {
    jobject object = handleOf(path);
    if (const LocalRef host = call<"CMPIObject.getHost">(source)) call<"CMPIObject.setHost">(object, host);
    setNameSpaceFromObjectPath(path, source);
}

CMPIString* toString(const CMPIObjectPath* path) {
    return newRecord<CMPIString>(call<"CMPIObject.getObjectPathAsString">(path), &kStringTable,
                                 "Could not create CMPIString in CMPIObjectPath::toString");
}

LocalRef newJavaCMPIObjectFrom(ObjectKind kind, const CMPIObjectPath* source) {
    return call<"CMPIObject.<init>(ZL">(kind == ObjectKind::Path, source);
}

}  // namespace

constinit const CMPIInstanceFT kInstanceTable{
    .ftVersion = CMPIVersion200,
    .release = slot<releaseChecked<CMPIInstance>>,
    .clone = slot<cloneInstance>,
    .getProperty = slot<getProperty>,
    .getPropertyAt = slot<getPropertyAt<CMPIInstance>>,
    .getPropertyCount = slot<getPropertyCount<CMPIInstance>>,
    .setProperty = slot<setProperty>,
    .getObjectPath = slot<getObjectPath>,
    .setPropertyFilter = slot<setPropertyFilter>,
    .setObjectPath = slot<setObjectPath>,
    .setPropertyWithOrigin = unsupported,
};

constinit const CMPIObjectPathFT kObjectPathTable{
    .ftVersion = CMPIVersion200,
    .release = slot<releaseChecked<CMPIObjectPath>>,
    .clone = slot<clonePath>,
    .setNameSpace = slot<setText<"CMPIObject.setNameSpace">>,
    .getNameSpace = slot<getText<"CMPIObject.getNameSpace">>,
    .setHostname = slot<setText<"CMPIObject.setHost">>,
    .getHostname = slot<getText<"CMPIObject.getHost">>,
    .setClassName = slot<setClassName>,
    .getClassName = slot<getText<"CMPIObject.getName">>,
    .addKey = slot<addKey>,
    .getKey = slot<getKey>,
    .getKeyAt = slot<getKeyAt>,
    .getKeyCount = slot<getPropertyCount<CMPIObjectPath>>,
    .setNameSpaceFromObjectPath = slot<setNameSpaceFromObjectPath>,
    .setHostAndNameSpaceFromObjectPath = slot<setHostAndNameSpaceFromObjectPath>,
    .getClassQualifier = unsupported,
    .getPropertyQualifier = unsupported,
    .getMethodQualifier = unsupported,
    .getParameterQualifier = unsupported,
    .toString = slot<toString>,
};

LocalRef newJavaCMPIObject(ObjectKind kind) {
    return call<"CMPIObject.<init>(Z)">(kind == ObjectKind::Path);
}

LocalRef orEmpty(LocalRef object, ObjectKind kind) {
    return object ? std::move(object) : newJavaCMPIObject(kind);
}

CMPIInstance* newCMPIInstance(LocalRef object) {
    return newRecord<CMPIInstance>(orEmpty(std::move(object), ObjectKind::Instance), &kInstanceTable,
                                   "Could not allocate memory for an Instance");
}

CMPIInstance* newCMPIInstanceFromObjectPath(const CMPIObjectPath* path) {
    return newCMPIInstance(newJavaCMPIObjectFrom(ObjectKind::Instance, path));
}

CMPIObjectPath* newCMPIObjectPath(LocalRef object) {
    return newRecord<CMPIObjectPath>(orEmpty(std::move(object), ObjectKind::Path), &kObjectPathTable,
                                     "Could not allocate memory for an Objectpath");
}

CMPIObjectPath* newCMPIObjectPath(const char* nameSpace, const char* className) {
    Owned<CMPIObjectPath, freeRecord> path(newCMPIObjectPath(nullptr));
    call<"CMPIObject.setNameSpace">(path.get(), nameSpace);
    setClassName(path.get(), className);
    return path.release();
}

}  // namespace kelvor::jni
