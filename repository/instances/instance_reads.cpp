// Reading and listing stored instances.
#include "cursor.h"
#include "instances/identity.h"
#include "instances/instance_props.h"
#include "ozmrepository/conversions.h"
#include "schema/properties.h"
#include "store/directory.h"
#include "values/making.h"

using namespace kelvor;
using namespace kelvor::repo;

namespace {

/// What an instance of the class has where it stores nothing.
OZMERROR readDefaults(OZMREPHANDLE* handle, const OZMDBID& classID, const CIMList* propertyList,
                      OwnedList<CIMProperty>& defaults) {
    const KnownClass* known = nullptr;
    OZM_TRY(knownClass(handle, classID, known));
    const PropertyFilter filter(propertyList);
    return ozmrepintGetProperties(handle, *known, {.filter = &filter}, defaults);
}

OZMERROR ozmrepintGetInstanceProps(OZMREPHANDLE* handle, const OZMDBID& id, const CIMList* propertyList,
                                   OwnedList<CIMProperty>& properties) {
    OZMDBID classID{};
    OZM_TRY(classOfInstance(handle, id, classID));
    OZM_TRY(readDefaults(handle, classID, propertyList, properties));
    return ozmrepintReplaceInstanceProps(handle, id, propertyList, properties);
}

OZMERROR makeInstance(OwnedPath path, OwnedList<CIMProperty> properties, CIMInstance** instance) {
    if (!path) return OZMERROR_OUT_OF_MEMORY;
    OZM_TRY(deliver(newInstanceEmpty(), instance));
    setInstanceObjectPath(*instance, path.release());
    (*instance)->properties = properties.release();
    return OZMERROR_SUCCESS;
}

/// Makes the instances of one class, whose defaults it reads once.
class InstanceReader {
public:
    explicit InstanceReader(OZMREPHANDLE* handle) : handle_(handle) {}

    OZMERROR prepare(const OZMDBID& classID, const CIMList* propertyList) {
        OZM_TRY(copyNames(propertyList, propertyList_));
        return readDefaults(handle_, classID, propertyList, defaults_);
    }

    OZMERROR operator()(const OZMDBID& id, CIMInstance** instance) const {
        OwnedPath path;
        OZM_TRY(instanceIDToCCIMObjectPath(handle_, &id, out(path)));
        OwnedList<CIMProperty> properties(copyCIMPropertyList(defaults_.get()));
        if (!properties) return OZMERROR_OUT_OF_MEMORY;
        OZM_TRY(ozmrepintReplaceInstanceProps(handle_, id, propertyList_.get(), properties));
        return makeInstance(std::move(path), std::move(properties), instance);
    }

private:
    OZMREPHANDLE* handle_;
    OwnedList<CIMString> propertyList_;
    OwnedList<CIMProperty> defaults_;
};

/// In the order of their digests.
Status instanceEnumerate(OZMREPHANDLE* handle, const CIMObjectPath* classPath, OZMDBID& classID, IDs& ids) {
    OZM_TRY(statusOf(classIDFromCIMObjectPath(handle, nullptr, classPath, &classID), CIM_ERR_INVALID_CLASS));
    return statusOf(ozmrepintGetElementsByScopingID(handle, ElementType::Instance, classID, ids));
}

}  // namespace

OZMERROR instanceIDToCCIMObjectPath(OZMREPHANDLE* handle, const OZMDBID* id, CIMObjectPath** path) {
    OZMDBID classID{};
    OwnedList<CIMProperty> keys;
    OZM_TRY(classOfInstance(handle, *id, classID));
    OZM_TRY(ozmrepintGetInstanceKeyProps(handle, *id, keys));
    OZM_TRY(classIDToCIMObjectPath(handle, &classID, path));
    (*path)->keys = keys.release();
    return OZMERROR_SUCCESS;
}

OZMERROR instanceIDToCCIM(OZMREPHANDLE* handle, const OZMDBID* id, const CIMList* propertyList,
                          CIMInstance** instance) {
    OwnedPath path;
    OwnedList<CIMProperty> properties;
    OZM_TRY(instanceIDToCCIMObjectPath(handle, id, out(path)));
    OZM_TRY(guarded([&] { return ozmrepintGetInstanceProps(handle, *id, propertyList, properties); }));
    return makeInstance(std::move(path), std::move(properties), instance);
}

uint32_t ozmrepGetInstance(OZMREPHANDLE* handle, CIMObjectPath* path, uint32_t, CIMList* propertyList,
                           CIMInstance** instance) {
    return serve(handle, Statistic::GetInstance, [&] {
        OZMDBID id{};
        OZM_TRY(statusOf(ozmrepintIDFromCIMObjectPath(handle, ElementType::Instance, path, id),
                         CIM_ERR_NOT_FOUND));
        OwnedList<CIMProperty> properties;
        if (!isEmptyCIMList(propertyList)) {
            OZM_TRY(statusOf(ozmrepintGetInstanceProps(handle, id, propertyList, properties)));
        }
        return statusOf(makeInstance(copyOf(path), std::move(properties), instance));
    });
}

uint32_t ozmrepEnumerateInstances(OZMREPHANDLE* handle, CIMObjectPath* classPath, uint32_t, uint32_t,
                                  CIMList* propertyList, OZMENUMERATOR** instances) {
    *instances = nullptr;
    return serve(handle, Statistic::EnumerateInstances, [&] {
        OZMDBID classID{};
        IDs ids;
        OZM_TRY(instanceEnumerate(handle, classPath, classID, ids));
        InstanceReader reader(handle);
        if (!ids.empty()) OZM_TRY(statusOf(reader.prepare(classID, propertyList)));
        return enumerate(handle, std::move(ids), pointersTo<CIMInstance>(std::move(reader)), instances);
    });
}

uint32_t ozmrepEnumerateInstanceNames(OZMREPHANDLE* handle, CIMObjectPath* classPath, OZMENUMERATOR** paths) {
    *paths = nullptr;
    const auto read = [handle](const OZMDBID& id, CIMObjectPath** path) {
        return instanceIDToCCIMObjectPath(handle, &id, path);
    };
    return serve(handle, Statistic::EnumerateInstanceNames, [&] {
        OZMDBID classID{};
        IDs ids;
        OZM_TRY(instanceEnumerate(handle, classPath, classID, ids));
        return enumerate(handle, std::move(ids), pointersTo<CIMObjectPath>(read), paths);
    });
}
