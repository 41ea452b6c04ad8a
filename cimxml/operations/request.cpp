#include "operations/request.h"

#include <string>

namespace kelvor::cimxml {
namespace {

/// Copies of the strings in a list of string values, without the null ones.
OwnedList<CIMString> toCIMStringList(const CIMList* values) {
    CIMList* strings = made(newCIMStringList());
    for (const CIMValue* value : elements<CIMValue>(values)) {
        if (!value->isNull) addTo(strings, copyCIMString(value->data.string));
    }
    return OwnedList<CIMString>(strings);
}

}  // namespace

ResponseHead responseHeadOf(const CIMXMLMessageData& message) {
    if (!message.method) return {message.messageId.get()};
    return {message.messageId.get(), nameOf(message.method.get()), message.callKind};
}

void freeResults(CIMList* results) {
    switch (getListType(results)) {
        case kListClass: return freeCIMClassList(results);
        case kListInstance: return freeCIMInstanceList(results);
        case kListObjectPath: return freeCIMObjectPathList(results);
        default: return freeList(results, nullptr);
    }
}

std::u16string Request::labelled(std::u16string_view complaint) const {
    return std::u16string(label_).append(complaint);
}

void Request::refuse(std::u16string_view complaint, uint32_t code) const {
    cimxml::refuse(labelled(complaint), code);
}

// ---- Parameters

CIMValue* Request::getParamCIMValue(std::u16string_view name) const {
    const CIMProperty* parameter = findByName<CIMProperty>(message.method->parameters, name);
    return parameter ? parameter->value : nullptr;
}

void Request::checkType(const CIMValue& value, std::u16string_view name, CIMType type) const {
    if (value.type != type)
        refuse(u" failed - " + std::u16string(name) + u" parameter has the wrong type.",
               CIM_ERR_INVALID_PARAMETER);
}

CIMData Request::getParamValue(std::u16string_view name, CIMType type) const {
    const CIMValue* value = getParamCIMValue(name);
    if (!value || value->isNull) return {};
    checkType(*value, name, type);
    return value->data;
}

int Request::getParamBoolean(std::u16string_view name, bool byDefault) const {
    const CIMValue* value = getParamCIMValue(name);
    if (!value || value->isNull) return byDefault;
    checkType(*value, name, kTypeBoolean);
    return value->data.boolean != 0;
}

CIMString* Request::text(std::u16string_view name) const {
    return getParamValue(name, kTypeString).string;
}

CIMObjectPath* Request::path(std::u16string_view name) const {
    return getParamValue(name, kTypeReference).reference;
}

CIMClass* Request::cimClass(std::u16string_view name) const {
    return getParamValue(name, kTypeClass).cimClass;
}

CIMInstance* Request::instance(std::u16string_view name) const {
    return getParamValue(name, kTypeObject).instance;
}

OwnedList<CIMString> Request::propertyList() const {
    constexpr std::u16string_view kName = u"PropertyList";
    const CIMList* values = getParamValue(kName, arrayOf(kTypeString)).array;
    if (!values) return nullptr;
    for (const CIMValue* value : elements<CIMValue>(values)) checkType(*value, kName, kTypeString);
    return toCIMStringList(values);
}

// ---- Paths

CIMObjectPath* Request::targetNamed(const CIMString* className) const {
    setObjectPathName(message.target.get(), className ? made(copyCIMString(className)) : nullptr);
    return message.target.get();
}

CIMObjectPath* Request::targetClass(const CIMString* className) const {
    CIMObjectPath* target = targetNamed(className);
    removePseudoClassName(*target);
    return target;
}

void Request::moveToTargetNameSpace(CIMObjectPath& objectPath) const {
    if (!setObjectPathNameSpace(&objectPath, made(copyCIMString(message.target->nameSpace))))
        refuse(u" - setObjectPathNameSpace failed!");
}

}  // namespace kelvor::cimxml
