#include "encode/values.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "encode/objects.h"
#include "encode/paths.h"

namespace kelvor::cimxml {
namespace {

template <typename Real>
std::string realText(Real real) {
    if (std::isnan(real)) return "NaN";
    if (std::isinf(real)) return real > 0 ? "INF" : "-INF";

    constexpr int kUsualDecimals = 6;
    std::array<char, 63> text{};
    const auto usual =
        std::to_chars(text.begin(), text.end(), real, std::chars_format::fixed, kUsualDecimals);
    Real readBack = 0;
    if (usual.ec == std::errc()) std::from_chars(text.begin(), usual.ptr, readBack);
    if (usual.ec == std::errc() && readBack == real) return {text.begin(), usual.ptr};

    constexpr int kExactDecimals = std::numeric_limits<Real>::max_digits10 - 1;
    const auto exact =
        std::to_chars(text.begin(), text.end(), real, std::chars_format::scientific, kExactDecimals);
    return {text.begin(), exact.ptr};
}

/// A VALUE that holds an instance or a class.
bool cdata_section_encodeformat(XmlWriter& xml, const CIMValue& value) {
    const bool isClass = value.type == kTypeClass;
    if (!hasClassName(isClass ? value.data.cimClass->objectPath : value.data.instance->objectPath)) {
        CIM_LOG(kLogError, u"cdata_section_encodeformat failed, %s, %d.", __FILE__, __LINE__);
        return false;
    }
    xml.append("<VALUE>");
    xml.openCdata();
    if (isClass) {
        cim_class_toxml(xml, *value.data.cimClass);
    } else {
        cim_instance_toxml(xml, *value.data.instance);
    }
    xml.closeCdata();
    xml.append("</VALUE>\n");
    return true;
}

constexpr std::string_view kNullElement = "<VALUE.NULL/>\n";

bool writeArray(XmlWriter& xml, const CIMValue& array, std::string_view name,
                bool (*writeElement)(XmlWriter&, const CIMValue*), std::string_view nullElement) {
    const Element element(xml, name);
    for (const CIMValue* value : elements<CIMValue>(array.data.array)) {
        if (!writeElement(xml, value)) xml.append(nullElement);
    }
    return true;
}

}  // namespace

bool isWrittenAsNull(const CIMValue* value) {
    if (!value || value->type == kTypeEmpty || value->isNull) return true;
    return value->type == kTypeDateTime && viewOf(value->data.dateTime).empty();
}

std::string numberText(const CIMValue& value) {
    const CIMData& data = value.data;
    switch (value.type) {
        case kTypeUint8: return std::to_string(data.uint8);
        case kTypeSint8: return std::to_string(data.sint8);
        case kTypeUint16: return std::to_string(data.uint16);
        case kTypeSint16: return std::to_string(data.sint16);
        case kTypeUint32: return std::to_string(data.uint32);
        case kTypeSint32: return std::to_string(data.sint32);
        case kTypeUint64: return std::to_string(data.uint64);
        case kTypeSint64: return std::to_string(data.sint64);
        case kTypeReal32: return realText(data.real32);
        case kTypeReal64: return realText(data.real64);
        case kTypeBoolean: return std::string(truthWord(data.boolean != 0));
        default: return {};
    }
}

void pcdata_encodeformat(XmlWriter& xml, const CIMValue& value) {
    switch (value.type) {
        case kTypeString: return xml.xml_escape_to_pool(viewOf(value.data.string));
        case kTypeDateTime: return xml.xml_escape_to_pool(viewOf(value.data.dateTime));
        case kTypeChar16: return xml.xml_escape_to_pool({&value.data.char16, 1});
        default: return xml.append(numberText(value));
    }
}

bool cim_value_toxml(XmlWriter& xml, const CIMValue* value) {
    if (isWrittenAsNull(value)) return false;
    if (value->type == kTypeObject || value->type == kTypeClass)
        return cdata_section_encodeformat(xml, *value);
    if (!isTextType(value->type)) {
        CIM_LOG(kLogError, u"pcdata_encodeformat: unknown type!");
        return false;
    }
    xml.append("<VALUE>");
    pcdata_encodeformat(xml, *value);
    xml.append("</VALUE>\n");
    return true;
}

bool cim_valuearray_toxml(XmlWriter& xml, const CIMValue* value) {
    if (isWrittenAsNull(value) || !isArrayType(value->type) || value->type == arrayOf(kTypeReference))
        return false;
    return writeArray(xml, *value, "VALUE.ARRAY", cim_value_toxml, kNullElement);
}

bool cim_valuerefarray_toxml(XmlWriter& xml, const CIMValue* value) {
    if (isWrittenAsNull(value) || !isArrayType(value->type)) return false;
    return writeArray(xml, *value, "VALUE.REFARRAY", cim_valuereference_toxml, kNullElement);
}

bool cim_valuereference_toxml(XmlWriter& xml, const CIMValue* value) {
    const CIMObjectPath* path = pathOf(value);
    if (!hasClassName(path)) {
        CIM_LOG(kLogDebug, path ? u"cim_valuereference_toxml - failed; subelements are null"
                                : u"cim_valuereference_toxml - getCIMValue failed");
        return false;
    }
    const Element element(xml, "VALUE.REFERENCE");
    if (!hasNameSpace(*path)) return objectname_toxml(xml, *path);
    return viewOf(path->host).empty() ? localpath_toxml(xml, *path) : fullpath_toxml(xml, *path);
}

bool plainvalue_toxml(XmlWriter& xml, const CIMValue* value) {
    return elementsOf(value) ? cim_valuearray_toxml(xml, value) : cim_value_toxml(xml, value);
}

bool propertyvalue_toxml(XmlWriter& xml, const CIMValue* value) {
    return pathOf(value) ? cim_valuereference_toxml(xml, value) : plainvalue_toxml(xml, value);
}

}  // namespace kelvor::cimxml
