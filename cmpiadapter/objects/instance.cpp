// CMPIInstance, over a CIMInstance.
#include "objects/conversion.h"
#include "objects/named_values.h"
#include "objects/object.h"

namespace kelvor::cmpi {
namespace {

CMPIData getProperty(const CMPIInstance* self, const char* name, CMPIStatus* status) {
    const CIMInstance* instance = contentOf(self);
    if (!instance) return fail(status, CMPI_RC_ERR_INVALID_HANDLE);
    const CIMProperty* property = findNamed(instance->properties, name);
    return property ? toData(property->value, status) : notFound(status);
}

CMPIData getPropertyAt(const CMPIInstance* self, CMPICount position, CMPIString** name, CMPIStatus* status) {
    const CIMInstance* instance = contentOf(self);
    if (!instance) return fail(status, CMPI_RC_ERR_INVALID_HANDLE);
    return nameAndValue(recordOf(self).state.at(instance->properties, position), name, status);
}

CMPICount getPropertyCount(const CMPIInstance* self, CMPIStatus* status) {
    const CIMInstance* instance = contentOf(self);
    if (!instance) return fail(status, CMPI_RC_ERR_INVALID_HANDLE);
    return recordOf(self).state.size(instance->properties);
}

CMPIStatus setProperty(const CMPIInstance* self, const char* name, const CMPIValue* value, CMPIType type) {
    CIMInstance* instance = contentOf(self);
    if (!instance) return statusOf(CMPI_RC_ERR_INVALID_HANDLE);
    if (!isStorable(type)) return statusOf(CMPI_RC_ERR_INVALID_DATA_TYPE);
    CIMProperty* property = newNamedValue(instance->properties, name, value, type).release();
    if (!property) return statusOf(CMPI_RC_ERR_FAILED);

    // The class is not at hand, so the path tells which properties are keys. Adding one updates it.
    if (findByName<CIMProperty>(getCIMInstanceKeys(instance), nameOf(property))) setPropertyKey(property);
    recordOf(self).state.forget();
    return okIf(isSuccessfulFree(instanceAddProperty(instance, property)));
}

CMPIObjectPath* getObjectPath(const CMPIInstance* self, CMPIStatus* status) {
    const CIMInstance* instance = contentOf(self);
    if (!instance) return fail(status, CMPI_RC_ERR_INVALID_HANDLE);
    return made(wrap<CMPIObjectPath>(newObjectPathFromInst(instance)), status);
}

CMPIStatus setPropertyFilter(CMPIInstance*, const char**, const char**) {
    return statusOf(CMPI_RC_ERR_NOT_SUPPORTED, u"setPropertyFilter Not Supported");
}

CMPIStatus setObjectPath(CMPIInstance* self, const CMPIObjectPath* path) {
    CIMInstance* instance = contentOf(self);
    if (!instance || !contentOf(path)) return statusOf(CMPI_RC_ERR_INVALID_HANDLE);
    CIMObjectPath* copy = copyObjectPath(contentOf(path));
    return okIf(copy && setInstanceObjectPath(instance, copy));
}

}  // namespace

const CMPIInstanceFT kInstanceTable = {
    .ftVersion = CMPIVersion100,
    .release = entry<release<CMPIInstance>>,
    .clone = entry<cloneWith<CMPIInstance, copyCIMInstance>>,
    .getProperty = entry<getProperty>,
    .getPropertyAt = entry<getPropertyAt>,
    .getPropertyCount = entry<getPropertyCount>,
    .setProperty = entry<setProperty>,
    .getObjectPath = entry<getObjectPath>,
    .setPropertyFilter = entry<setPropertyFilter>,
    .setObjectPath = entry<setObjectPath>,
    .setPropertyWithOrigin = NotSupported{},
};

}  // namespace kelvor::cmpi
