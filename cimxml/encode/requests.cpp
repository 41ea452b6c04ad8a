#include "encode/requests.h"

#include <algorithm>

#include "encode/objects.h"
#include "encode/paths.h"
#include "encode/values.h"
#include "protocol/http_headers.h"

namespace kelvor::cimxml {
namespace {

bool namesAClass(std::u16string_view parameter) {
    return parameter == u"ClassName" || parameter == u"AssocClass" || parameter == u"ResultClass";
}

bool writePathParameter(XmlWriter& xml, std::u16string_view name, const CIMValue& value) {
    const CIMObjectPath& path = *value.data.reference;
    if (namesAClass(name)) return cim_classname_toxml(xml, path);
    if (name == u"InstanceName") return cim_instancename_toxml(xml, path);
    if (name == u"ObjectName") return objectname_toxml(xml, path);
    return cim_valuereference_toxml(xml, &value);
}

bool writeInstanceParameter(XmlWriter& xml, std::u16string_view name, const CIMInstance& instance) {
    if (name == u"ModifiedInstance") return cim_namedinstance_toxml(xml, instance);
    return (name == u"NewInstance" || name == u"NewIndication") && cim_instance_toxml(xml, instance);
}

bool cim_iparamvalue_toxml(XmlWriter& xml, const CIMProperty& parameter,
                           const CIMQualifierType* declaration) {
    const std::u16string_view name = nameOf(&parameter);
    const CIMValue& value = *parameter.value;
    const Element element(xml, "IPARAMVALUE", attribute("NAME", name));
    if (name == u"QualifierDeclaration")
        return declaration && cim_qualifierdeclaration_toxml(xml, *declaration);
    // An empty PropertyList asks for no properties, and a null one for all of them.
    if (isWrittenAsNull(&value)) return true;
    if (value.type == kTypeString && namesAClass(name))
        return cim_classname_toxml(xml, CIMObjectPath{value.data.string});
    switch (value.type) {
        case kTypeReference: return writePathParameter(xml, name, value);
        case kTypeObject: return writeInstanceParameter(xml, name, *value.data.instance);
        case kTypeClass:
            return (name == u"NewClass" || name == u"ModifiedClass") &&
                   cim_class_toxml(xml, *value.data.cimClass);
        default: return plainvalue_toxml(xml, &value);
    }
}

template <typename Write>
bool writeAll(const CIMList* parameters, Write&& write) {
    const Elements<CIMProperty> all = elements<CIMProperty>(parameters);
    return std::all_of(all.begin(), all.end(),
                       [&](const CIMProperty* parameter) { return write(*parameter); });
}

bool iparamvaluelist_toxml(XmlWriter& xml, const CIMList* parameters, const CIMQualifierType* declaration) {
    return writeAll(parameters, [&](const CIMProperty& parameter) {
        return cim_iparamvalue_toxml(xml, parameter, declaration);
    });
}

bool paramvaluelist_toxml(XmlWriter& xml, const CIMList* parameters) {
    return writeAll(parameters,
                    [&](const CIMProperty& parameter) { return cim_paramvalue_toxml(xml, parameter); });
}

bool cim_expparamvalue_toxml(XmlWriter& xml, std::u16string_view name, const CIMInstance& instance) {
    const Element element(xml, "EXPPARAMVALUE", attribute("NAME", name));
    return cim_instance_toxml(xml, instance);
}

void xmldecl_toxml(XmlWriter& xml) {
    xml.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
}

void cim_starttag_toxml(XmlWriter& xml) {
    xml.append("<CIM CIMVERSION=\"2.0\" DTDVERSION=\"2.0\">\n");
}

void message_starttag_toxml(XmlWriter& xml, const CIMString* messageId) {
    xml.append("<MESSAGE ID=\"");
    if (messageId) {
        xml.xml_escape_to_pool(viewOf(messageId), TextPlace::Attribute);
    } else {
        xml.append(getTimeStamp());
    }
    xml.append("\" PROTOCOLVERSION=\"1.0\">\n");
}

}  // namespace

void cim_prolog_toxml(XmlWriter& xml, const CIMString* messageId) {
    xmldecl_toxml(xml);
    cim_starttag_toxml(xml);
    message_starttag_toxml(xml, messageId);
}

void cim_endtags_toxml(XmlWriter& xml) {
    end_tag(xml, "MESSAGE");
    end_tag(xml, "CIM");
}

bool cim_imethodcall_toxml(XmlWriter& xml, std::u16string_view name, const CIMObjectPath& target,
                           const CIMList* parameters, const CIMQualifierType* declaration) {
    const Element request(xml, "SIMPLEREQ");
    const Element call(xml, "IMETHODCALL", attribute("NAME", name));
    cim_localnamespacepath_toxml(xml, target);
    return iparamvaluelist_toxml(xml, parameters, declaration);
}

bool cim_methodcall_toxml(XmlWriter& xml, std::u16string_view name, const CIMObjectPath& target,
                          const CIMList* parameters) {
    const Element request(xml, "SIMPLEREQ");
    const Element call(xml, "METHODCALL", attribute("NAME", name));
    return !name.empty() && localpath_toxml(xml, target) && paramvaluelist_toxml(xml, parameters);
}

bool cim_simpleexpreq_toxml(XmlWriter& xml, std::u16string_view name, std::u16string_view parameterName,
                            const CIMInstance& instance) {
    const Element request(xml, "SIMPLEEXPREQ");
    const Element call(xml, "EXPMETHODCALL", attribute("NAME", name));
    return cim_expparamvalue_toxml(xml, parameterName, instance);
}

bool cim_paramvalue_toxml(XmlWriter& xml, const CIMProperty& parameter) {
    if (nameOf(&parameter).empty()) return false;
    const CIMValue* value = parameter.value;
    const CIMType type = typeOf(value);
    const EmbeddedKind kind = embeddedKindOf(parameter);
    const Element element(xml, "PARAMVALUE", attribute("NAME", parameter.name),
                          attribute("EmbeddedObject", embeddedObjectWord(kind)),
                          paramTypeAttribute(kind == EmbeddedKind::None ? type : kTypeString));
    if (isWrittenAsNull(value)) return true;
    return type == arrayOf(kTypeReference) ? cim_valuerefarray_toxml(xml, value)
                                           : propertyvalue_toxml(xml, value);
}

}  // namespace kelvor::cimxml
