// One property is read or written as an instance that is restricted to it.

#include "handlers/operations_table.h"
#include "handlers/providers.h"
#include "handlers/request.h"

namespace kelvor::objmgr {
namespace {

constexpr Operation kGetProperty = {u"GetProperty"};
constexpr Operation kSetProperty = {u"setProperty"};

/// Empty when there is no name or no memory.
OwnedList<CIMString> listOf(OwnedString name) {
    OwnedList<CIMString> names(newCIMStringList());
    if (!succeeded(append(names.get(), std::move(name)))) return nullptr;
    return names;
}

OwnedInstance instanceOfOneProperty(const CIMString* name, const CIMValue* value) {
    OwnedString nameCopy = copyOf(name);
    OwnedValue valueCopy = value ? copyOf(value) : own(newCIMValueNULL(kTypeString));
    if (!nameCopy || !valueCopy) return nullptr;
    OwnedProperty property(
        newProperty(nameCopy.get(), nullptr, valueCopy.get(), valueCopy->type, nullptr, 0));
    if (!property) return nullptr;
    disown(nameCopy, valueCopy);

    OwnedInstance instance(newInstanceEmpty());
    if (!instance || !succeeded(instanceAddProperty(instance.get(), property.get()))) return nullptr;
    disown(property);
    return instance;
}

ReturnCode* getProperty(CIMObjectPath* path, const CIMString* name, CIMValue** value) {
    OwnedString nameCopy = copyOf(name);
    if (!nameCopy) return failure(CIM_ERR_FAILED, u"ozm_GetProperty: Unable to copy property");
    const auto names = listOf(std::move(nameCopy));
    if (!names) return outOfMemory();

    OwnedInstance instance;
    CIM_TRY(ozm_GetInstance(path, 0, 0, 0, names.get(), out(instance)));
    if (!instance) return fromStatus(CIM_ERR_NOT_FOUND, kGetProperty.name);

    CIMProperty* property = instanceGetProperty(instance.get(), name);
    if (!property) {
        return newReturnCodeFmt(CIM_ERR_NO_SUCH_PROPERTY, u"Property %ls does not exist in class %ls",
                                formatStringParam(name), formatStringParam(path->className));
    }
    if (!property->value) return failure(CIM_ERR_FAILED, u"ozm_GetProperty: propertyGetValue returned NULL");
    *value = std::exchange(property->value, nullptr);
    return success();
}

ReturnCode* setProperty(CIMObjectPath* path, const CIMString* name, const CIMValue* value) {
    CIM_TRY(ensureHost(path));
    const auto names = listOf(copyOf(name));
    const OwnedInstance instance = instanceOfOneProperty(name, value);
    if (!names || !instance) return outOfMemory();
    return ozm_SetInstance(path, instance.get(), /*includeQualifiers=*/0, names.get());
}

}  // namespace

ReturnCode* ozm_GetProperty(CIMObjectPath* path, CIMString* name, CIMValue** value) {
    return serveLogged(kGetProperty, [&] { return getProperty(path, name, value); });
}

ReturnCode* ozm_SetProperty(CIMObjectPath* path, CIMString* name, CIMValue* value) {
    return serve(kSetProperty, [&] {
        return between(u"Received setProperty request", u"Done with setProperty request",
                       [&] { return setProperty(path, name, value); });
    });
}

}  // namespace kelvor::objmgr
