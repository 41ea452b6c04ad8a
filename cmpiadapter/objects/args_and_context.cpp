// CMPIArgs and CMPIContext, which are both a list of properties.
#include "objects/conversion.h"
#include "objects/named_values.h"
#include "objects/object.h"

namespace kelvor::cmpi {
namespace {

/// An argument may occur twice, but an entry replaces its namesake.
template <typename Api>
CMPIStatus add(const Api* self, const char* name, const CMPIValue* value, CMPIType type) {
    CIMList* list = contentOf(self);
    if (!list) return statusOf(CMPI_RC_ERR_INVALID_HANDLE);
    if (!isStorable(type)) return statusOf(CMPI_RC_ERR_INVALID_DATA_TYPE);
    CIMProperty* property = newNamedValue(list, name, value, type).release();
    if (!property) return statusOf(CMPI_RC_ERR_FAILED);

    recordOf(self).state.forget();
    if constexpr (std::is_same_v<Api, CMPIArgs>) {
        return okIf(isSuccessfulFree(appendToCIMPropertyList(list, property)));
    } else {
        return okIf(isSuccessfulFree(replaceInCIMPropertyListByName(list, property->name, property)));
    }
}

CMPIData getArg(const CMPIArgs* self, const char* name, CMPIStatus* status) {
    const CIMList* list = contentOf(self);
    if (!list) return fail(status, CMPI_RC_ERR_INVALID_HANDLE);
    const CIMProperty* argument = findNamed(list, name);
    if (!argument) return fail(status, {CMPI_RC_ERR_NO_SUCH_PROPERTY, nullptr});
    const CMPIData data = toData(argument->value);
    if (isBad(data)) fail(status, {CMPI_RC_ERR_FAILED, nullptr});
    return data;
}

CMPIData getEntry(const CMPIContext* self, const char* name, CMPIStatus* status) {
    const CIMList* list = contentOf(self);
    if (!list) return fail(status, CMPI_RC_ERR_INVALID_HANDLE);
    const CIMProperty* found = findNamed(list, name);
    if (!found) return fail(status, CMPI_RC_ERR_NO_SUCH_PROPERTY);
    return toData(found->value, status);
}

template <typename Api>
CMPIData getAt(const Api* self, CMPICount position, CMPIString** name, CMPIStatus* status) {
    const CIMList* list = contentOf(self);
    if (!list) return fail(status, CMPI_RC_ERR_INVALID_HANDLE);
    const CIMProperty* found = recordOf(self).state.at(list, position);
    if (!found) return fail(status, CMPI_RC_ERR_NO_SUCH_PROPERTY);
    if (name) *name = made(wrap<CMPIString>(copyCIMString(found->name)), status);
    return toData(found->value, status);
}

template <typename Api>
CMPICount getCount(const Api* self, CMPIStatus* status) {
    const CIMList* list = contentOf(self);
    if (!list) return fail(status, CMPI_RC_ERR_INVALID_HANDLE);
    return recordOf(self).state.size(list);
}

}  // namespace

const CMPIArgsFT kArgsTable = {
    .ftVersion = CMPIVersion100,
    .release = entry<release<CMPIArgs>>,
    .clone = entry<cloneWith<CMPIArgs, copyCIMPropertyList>>,
    .addArg = entry<add<CMPIArgs>>,
    .getArg = entry<getArg>,
    .getArgAt = entry<getAt<CMPIArgs>>,
    .getArgCount = entry<getCount<CMPIArgs>>,
};

const CMPIContextFT kContextTable = {
    .ftVersion = CMPIVersion100,
    .release = entry<release<CMPIContext>>,
    .clone = entry<cloneWith<CMPIContext, copyCIMPropertyList>>,
    .getEntry = entry<getEntry>,
    .getEntryAt = entry<getAt<CMPIContext>>,
    .getEntryCount = entry<getCount<CMPIContext>>,
    .addEntry = entry<add<CMPIContext>>,
};

}  // namespace kelvor::cmpi
