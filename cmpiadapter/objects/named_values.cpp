#include "objects/named_values.h"

#include "objects/conversion.h"
#include "objects/object.h"

namespace kelvor::cmpi {

CIMProperty* findNamed(const CIMList* list, const char* name) {
    if (!name || elements<CIMProperty>(list).empty()) return nullptr;
    const OwnedString wide(createCIMStringFromChar(name));
    return wide ? findByName<CIMProperty>(list, viewOf(wide.get())) : nullptr;
}

OwnedProperty newNamedValue(const CIMList* list, const char* name, const CMPIValue* value, CMPIType type) {
    const CIMProperty* namesake = type == CMPI_null ? findNamed(list, name) : nullptr;
    const CIMType nullType = namesake && namesake->value ? namesake->value->type : kTypeString;

    OwnedString wideName(name ? createCIMStringFromChar(name) : nullptr);
    OwnedValue converted = toValue(value, type, nullType);
    if (!wideName || !converted) return nullptr;
    OwnedProperty property(
        newProperty(wideName.get(), nullptr, converted.get(), converted->type, nullptr, 0));
    if (property) disown(wideName, converted);
    return property;
}

CMPIData notFound(CMPIStatus* status) {
    CMPIData data = fail(status, CMPI_RC_ERR_NO_SUCH_PROPERTY);
    data.state = CMPI_notFound;
    return data;
}

CMPIData nameAndValue(const CIMProperty* property, CMPIString** name, CMPIStatus* status,
                      const char* loggingSlot) {
    const auto badName = [&](const char16_t* text) -> CMPIData {
        if (loggingSlot) CIM_LOG(kLogError, u"%s - %ls!", loggingSlot, text);
        return fail(status, CMPI_RC_ERROR_SYSTEM, text);
    };
    if (!property) return notFound(status);
    if (nameOf(property).empty()) return badName(u"Property has an invalid name");
    if (name) {
        *name = wrap<CMPIString>(copyCIMString(property->name));
        if (!*name) return badName(u"Unable to copy property name");
    }

    const CMPIData data = toData(property->value);
    if (isBad(data)) fail(status, CMPI_RC_ERR_FAILED, u"Unable to convert value");
    return data;
}

}  // namespace kelvor::cmpi
