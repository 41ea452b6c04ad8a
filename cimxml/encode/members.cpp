#include "encode/members.h"

#include <string>

#include "encode/values.h"

namespace kelvor::cimxml {
namespace {

// ---- Attributes

auto propagatedAttribute(bool propagated) {
    return attribute("PROPAGATED", truthWord(propagated));
}

/// CLASSORIGIN and PROPAGATED.
auto originAttributes(const CIMString* classOrigin, bool propagated) {
    return [=](XmlWriter& xml) {
        attribute("CLASSORIGIN", classOrigin)(xml);
        propagatedAttribute(propagated)(xml);
    };
}

auto originAttributes(const CIMProperty& property) {
    return originAttributes(property.classOrigin, property.flags & kPropertyPropagated);
}

/// The declared class, or else that of the path, or of the first path of an array.
auto referenceClassAttribute(const CIMValue& value) {
    const Elements<CIMValue> references = elements<CIMValue>(elementsOf(&value));
    const CIMObjectPath* path = pathOf(references.empty() ? &value : *references.begin());
    const bool declared = !viewOf(value.referenceClass).empty();
    return attribute("REFERENCECLASS", declared || !path ? value.referenceClass : path->className);
}

// ---- Qualifiers

void cim_qualifier_toxml(XmlWriter& xml, const CIMQualifier& qualifier) {
    if (nameOf(&qualifier).empty())
        return CIM_LOG(kLogError, u"qualifierlist_toxml - Qualifier list encoding failed.");
    const Element element(xml, "QUALIFIER", attribute("NAME", qualifier.name),
                          typeAttribute(typeOf(qualifier.value)), propagatedAttribute(qualifier.propagated),
                          qualifierflavor_encodeformat(qualifier.flavors));
    plainvalue_toxml(xml, qualifier.value);
}

/// Writes the qualifiers with a true EmbeddedObject among them; the list stays as it is.
void addEmbeddedObjectQualifier(XmlWriter& xml, const CIMList* qualifiers) {
    CIMString name = borrowString(u"EmbeddedObject");
    for (const CIMQualifier* qualifier : elements<CIMQualifier>(qualifiers)) {
        if (!equalsIgnoringCase(nameOf(qualifier), viewOf(&name))) cim_qualifier_toxml(xml, *qualifier);
    }
    CIMValue truth{.type = kTypeBoolean, .data = {.boolean = 1}};
    cim_qualifier_toxml(xml, {.name = &name, .value = &truth, .flavors = kFlavorDisableOverride});
}

// ---- Properties

/// EmbeddedObject and TYPE, which is "string" for an embedded object.
auto embeddedAndTypeAttributes(const CIMProperty& property) {
    return [&property](XmlWriter& xml) {
        const EmbeddedKind kind = embeddedKindOf(property);
        attribute("EmbeddedObject", embeddedObjectWord(kind))(xml);
        typeAttribute(kind == EmbeddedKind::None ? typeOf(property.value) : kTypeString)(xml);
    };
}

void cim_property_toxml(XmlWriter& xml, const CIMProperty& property) {
    const Element element(xml, "PROPERTY", attribute("NAME", property.name),
                          embeddedAndTypeAttributes(property), originAttributes(property));
    if (isEmbeddedObjectProperty(property) && !hasEmbeddedQualifier(property)) {
        addEmbeddedObjectQualifier(xml, property.qualifiers);
    } else {
        qualifierlist_toxml(xml, property.qualifiers);
    }
    cim_value_toxml(xml, property.value);
}

// Arrays carry no ARRAYSIZE: it declares a fixed size, which nothing keeps, and the number of
// elements that a value has is no such declaration.

void cim_propertyarray_toxml(XmlWriter& xml, const CIMProperty& property) {
    const Element element(xml, "PROPERTY.ARRAY", attribute("NAME", property.name),
                          embeddedAndTypeAttributes(property), originAttributes(property));
    qualifierlist_toxml(xml, property.qualifiers);
    cim_valuearray_toxml(xml, property.value);
}

void cim_propertyreference_toxml(XmlWriter& xml, const CIMProperty& property) {
    const Element element(xml, "PROPERTY.REFERENCE", attribute("NAME", property.name),
                          referenceClassAttribute(*property.value), originAttributes(property));
    qualifierlist_toxml(xml, property.qualifiers);
    cim_valuereference_toxml(xml, property.value);
}

void anyproperty_toxml(XmlWriter& xml, const CIMProperty& property) {
    if (nameOf(&property).empty()) return;
    const CIMType type = typeOf(property.value);
    if (type == kTypeReference) return cim_propertyreference_toxml(xml, property);
    if (isArrayType(type)) return cim_propertyarray_toxml(xml, property);
    cim_property_toxml(xml, property);
}

// ---- Methods

/// PARAMETER, PARAMETER.ARRAY, PARAMETER.REFERENCE or PARAMETER.REFARRAY.
void cim_parameter_toxml(XmlWriter& xml, const CIMProperty& parameter) {
    if (nameOf(&parameter).empty()) return;
    const auto write = [&](std::string_view name, const auto& whatItHolds) {
        const Element element(xml, name, attribute("NAME", parameter.name), whatItHolds);
        qualifierlist_toxml(xml, parameter.qualifiers);
    };
    const CIMType type = typeOf(parameter.value);
    if (elementTypeOf(type) == kTypeReference) {
        write(isArrayType(type) ? "PARAMETER.REFARRAY" : "PARAMETER.REFERENCE",
              referenceClassAttribute(*parameter.value));
    } else {
        write(isArrayType(type) ? "PARAMETER.ARRAY" : "PARAMETER", typeAttribute(type));
    }
}

void cim_method_toxml(XmlWriter& xml, const CIMMethod& method) {
    if (nameOf(&method).empty())
        return CIM_LOG(kLogWarning, u"methodlist_toxml - Method list encoding failed.");
    const Element element(xml, "METHOD", attribute("NAME", method.name), typeAttribute(method.returnType),
                          originAttributes(method.classOrigin, method.propagated));
    qualifierlist_toxml(xml, method.qualifiers);
    writeEach(xml, method.parameters, cim_parameter_toxml);
}

}  // namespace

void qualifierlist_toxml(XmlWriter& xml, const CIMList* qualifiers) {
    writeEach(xml, qualifiers, cim_qualifier_toxml);
}

void propertylist_toxml(XmlWriter& xml, const CIMList* properties) {
    if (!properties) return CIM_LOG(kLogDebug, u"propertylist_toxml - Property list is null.");
    if (elements<CIMProperty>(properties).empty())
        return CIM_LOG(kLogWarning, u"propertylist_toxml - Property list is empty.");
    writeEach(xml, properties, anyproperty_toxml);
}

void methodlist_toxml(XmlWriter& xml, const CIMList* methods) {
    writeEach(xml, methods, cim_method_toxml);
}

}  // namespace kelvor::cimxml
