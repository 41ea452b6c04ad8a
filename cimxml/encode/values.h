// The VALUE family of elements, and the attributes that tell of a value's type.
// A writer that answers a bool tells whether it wrote its element.
#pragma once

#include <string>

#include "encode/xml_writer.h"
#include "protocol/vocabulary.h"

namespace kelvor::cimxml {

/// True for NULL, a null value and a date-time without text: none is written. "" and [] are values.
bool isWrittenAsNull(const CIMValue* value);

inline CIMType typeOf(const CIMValue* value) {
    return value ? value->type : kTypeEmpty;
}

/// The elements of an array; NULL for any other value.
inline const CIMList* elementsOf(const CIMValue* value) {
    return isArrayType(typeOf(value)) ? value->data.array : nullptr;
}

/// The path of a reference, else NULL.
inline const CIMObjectPath* pathOf(const CIMValue* value) {
    return typeOf(value) == kTypeReference ? value->data.reference : nullptr;
}

/// The text of a number or a boolean; empty for other types. A real has six decimals when those read
/// back as the same number, else an exponent and all the digits that it needs.
std::string numberText(const CIMValue& value);

/// The escaped text of a value that is not null and whose type isTextType.
void pcdata_encodeformat(XmlWriter& xml, const CIMValue& value);

/// VALUE. An instance or a class goes into a CDATA section.
bool cim_value_toxml(XmlWriter& xml, const CIMValue* value);
/// Every element keeps its place in VALUE.ARRAY and VALUE.REFARRAY, null ones too.
bool cim_valuearray_toxml(XmlWriter& xml, const CIMValue* value);
bool cim_valuerefarray_toxml(XmlWriter& xml, const CIMValue* value);
bool cim_valuereference_toxml(XmlWriter& xml, const CIMValue* value);

/// VALUE or VALUE.ARRAY, as the type asks.
bool plainvalue_toxml(XmlWriter& xml, const CIMValue* value);
/// VALUE, VALUE.ARRAY or VALUE.REFERENCE.
bool propertyvalue_toxml(XmlWriter& xml, const CIMValue* value);

// ---- Attributes. They name the element type of an array, and "string" for what the DTD lacks.

inline auto typeAttribute(CIMType type) {
    const CIMType element = elementTypeOf(type);
    return attribute("TYPE", getCIMTypeName(isTextType(element) ? element : kTypeString));
}

inline auto paramTypeAttribute(CIMType type) {
    const CIMType element = elementTypeOf(type);
    return attribute(
        "PARAMTYPE",
        getCIMTypeName(isTextType(element) || element == kTypeReference ? element : kTypeString));
}

/// Nothing unless the flag is set.
inline auto embeddedObjectAttribute(bool embedded, CIMType type) {
    const std::string_view kind = elementTypeOf(type) == kTypeClass ? "object" : "instance";
    return attribute("EmbeddedObject", embedded ? kind : "");
}

}  // namespace kelvor::cimxml
