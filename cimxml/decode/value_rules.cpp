// VALUE and the arrays, and how a finished value reaches what holds it.
#include <utility>

#include "decode/element_rules.h"
#include "decode/embedded_objects.h"
#include "decode/value_text.h"

namespace kelvor::cimxml {
namespace {

/// The object model refuses a value only when memory runs out.
void stored(ReturnCode* result) {
    if (!succeeded(result)) throw std::bad_alloc();
}

/// A declared reference keeps its class when it is given a value.
void replaceValue(CIMProperty& property, CIMValue* value) {
    if (elementTypeOf(value->type) == kTypeReference)
        value->referenceClass = std::exchange(property.value->referenceClass, nullptr);
    stored(propertyAddValue(&property, value));
}

/// EmbeddedObject="object" leaves open whether instances or classes follow. They are classes only if
/// no instance came, and null elements take the type of the others.
CIMType settleObjectType(const CIMList* values, CIMType announced) {
    std::optional<CIMType> found;
    for (const CIMValue* value : elements<CIMValue>(values)) {
        if (!value->isNull && found != kTypeObject) found = value->type;
    }
    for (CIMValue* value : elements<CIMValue>(values)) {
        if (value->isNull) value->type = found.value_or(announced);
    }
    return found.value_or(announced);
}

}  // namespace

CIMType declaredType(std::string_view name) {
    const CIMType type = getCIMTypeFromName(name);
    if (type < kTypeUint8 || type == kTypeNull || type == kTypeEmpty) decodingError();
    return type;
}

std::optional<CIMType> embeddedType(const Attributes& attributes) {
    const std::optional<std::string_view> kind = attributes.getAttributeValue("EmbeddedObject");
    if (!kind) return std::nullopt;
    return equalsIgnoringCase(*kind, "object") ? kTypeClass : kTypeObject;
}

void placeValue(CIMXMLStackItem& holder, std::initializer_list<Role> roles, CIMValue* value) {
    made(value);
    if (!holder.is(roles)) return;
    // A property or a qualifier keeps the first value that it is given.
    if (std::exchange(holder.hasValue, true) && holder.is({Role::Property, Role::Qualifier})) return;
    switch (holder.role) {
        case Role::Qualifier: return stored(setQualifierValue(&holder.as<CIMQualifier>(), value));
        case Role::Declaration: return stored(setQualifierValue(&holder.as<CIMQualifierType>(), value));
        case Role::ReturnValue:
        case Role::Array:
        case Role::ReferenceArray: return stored(appendToCIMValueList(&holder.as<CIMList>(), value));
        default: return replaceValue(holder.as<CIMProperty>(), value);
    }
}

void common_value_endhandler(Decoder& decoder, std::string_view text) {
    CIMXMLStackItem& holder = decoder.top();
    const bool embedded = holder.type == kTypeObject || holder.type == kTypeClass;
    placeValue(
        holder,
        {Role::Qualifier, Role::Array, Role::Property, Role::Parameter, Role::ReturnValue, Role::Declaration},
        embedded ? getEmbeddedObjectValue(decoder, holder.type, text) : valueFromText(holder.type, text));
}

void common_value_null_element(Decoder& decoder, const Attributes& /*attributes*/) {
    placeValue(decoder.top(), {Role::Array, Role::ReferenceArray}, newCIMValueNULL(decoder.top().type));
}

void common_value_array_element(Decoder& decoder, const Attributes& /*attributes*/) {
    decoder.stack_push({Role::Array, made(newCIMValueList()), elementTypeOf(decoder.top().type)});
}

void common_value_array_endhandler(Decoder& decoder, const CIMXMLStackItem& item) {
    CIMList* values = &item.as<CIMList>();
    const CIMType type = isObjectType(item.type) ? settleObjectType(values, item.type) : item.type;
    placeValue(decoder.top(),
               {Role::Qualifier, Role::Property, Role::Parameter, Role::ReturnValue, Role::Declaration},
               newCIMValue(toArrayType(type), values));
}

void common_value_refarray_element(Decoder& decoder, const Attributes& /*attributes*/) {
    decoder.stack_push({Role::ReferenceArray, made(newCIMValueList()), kTypeReference});
}

void common_value_refarray_endhandler(Decoder& decoder, const CIMXMLStackItem& item) {
    placeValue(decoder.top(), {Role::Parameter, Role::ReturnValue, Role::MethodParameter},
               newCIMValue(arrayOf(kTypeReference), &item.as<CIMList>()));
}

}  // namespace kelvor::cimxml
