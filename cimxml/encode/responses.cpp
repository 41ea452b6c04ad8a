#include "encode/responses.h"

#include <string>

#include "encode/requests.h"
#include "encode/values.h"
#include "protocol/http_headers.h"

namespace kelvor::cimxml {
namespace {

struct ResponseElements {
    std::string_view outer;
    std::string_view inner;
};

constexpr ResponseElements responseElementsOf(CallKind kind) {
    switch (kind) {
        case CallKind::Extrinsic: return {"SIMPLERSP", "METHODRESPONSE"};
        case CallKind::Export: return {"SIMPLEEXPRSP", "EXPMETHODRESPONSE"};
        default: return {"SIMPLERSP", "IMETHODRESPONSE"};
    }
}

void prependResponseHeader(XmlWriter& xml, const ResponseHead& head) {
    if (head.kind == CallKind::Export) {
        xml.append(build_cimexpResponse_header(), kLineEnd);
    } else {
        xml.append(kOperationResponseHeader, kLineEnd);
    }
    cim_prolog_toxml(xml, head.messageId);
}

void cim_error_toxml(XmlWriter& xml, const ReturnCode* error) {
    std::u16string_view description = error ? viewOf(error->message) : u"";
    if (succeeded(error)) description = u"Requested operation failed.";
    xml.append("<ERROR CODE=\"", std::to_string(protocolErrorCode(getErrorFromRetCode(error))), "\"");
    attribute_encodeformat(xml, "DESCRIPTION", description);
    xml.append(description.empty() ? " />\n" : "/>\n");
}

}  // namespace

void cimxml_initResponse(XmlWriter& xml, const ResponseHead& head) {
    prependResponseHeader(xml, head);
    start_tag(xml, responseElementsOf(head.kind).outer);
    start_tag(xml, responseElementsOf(head.kind).inner, attribute("NAME", head.name));
}

void cimxml_endResponse(XmlWriter& xml, const ResponseHead& head) {
    end_tag(xml, responseElementsOf(head.kind).inner);
    end_tag(xml, responseElementsOf(head.kind).outer);
    cim_endtags_toxml(xml);
}

void cimxml_encode_ErrorResponse(PoolString& record, const ResponseHead& head, const ReturnCode* error) {
    cim_simplersp_toxml(record, head, [&](XmlWriter& xml) { cim_error_toxml(xml, error); });
}

void cim_returnvalue_toxml(XmlWriter& xml, const CIMValue& value) {
    const Element element(xml, "RETURNVALUE", embeddedObjectAttribute(isObjectType(value.type), value.type),
                          paramTypeAttribute(value.type));
    if (!isArrayType(value.type)) propertyvalue_toxml(xml, &value);
}

}  // namespace kelvor::cimxml
