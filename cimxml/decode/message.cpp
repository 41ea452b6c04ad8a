#include "decode/message.h"

#include "decode/decoder.h"
#include "decode/element_rules.h"

namespace kelvor::cimxml {
namespace {

void skipPast(std::string_view& text, std::string_view end) {
    const size_t at = text.find(end);
    text.remove_prefix(at == std::string_view::npos ? text.size() : at + end.size());
}

/// Takes the text up to the name of the next start tag and answers that name; empty at the end.
/// XML lets a "<" stand for itself only in the three constructs that this skips.
std::string_view takeElementName(std::string_view& text) {
    for (skipPast(text, "<"); !text.empty(); skipPast(text, "<")) {
        if (text.starts_with("!--")) {
            skipPast(text, "-->");
        } else if (text.starts_with("![CDATA[")) {
            skipPast(text, "]]>");
        } else if (text.starts_with('?')) {
            skipPast(text, "?>");
        } else {
            const auto endsName = [](char c) {
                return c == '>' || c == '/' || c == '<' || (c >= 0 && c <= ' ');
            };
            const std::string_view name(text.begin(), std::find_if(text.begin(), text.end(), endsName));
            if (!name.empty()) return name;
        }
    }
    return {};
}

CIMXMLMessageKind kindShownBy(std::string_view element) {
    if (element == "IMETHODCALL" || element == "METHODCALL") return CIMXMLMessageKind::OperationRequest;
    if (element == "IMETHODRESPONSE" || element == "METHODRESPONSE")
        return CIMXMLMessageKind::OperationResponse;
    if (element == "EXPMETHODCALL") return CIMXMLMessageKind::ExportRequest;
    return element == "EXPMETHODRESPONSE" ? CIMXMLMessageKind::ExportResponse : CIMXMLMessageKind::Unknown;
}

}  // namespace

CIMXMLMessageKind cimxml_getMessageKind(std::string_view body) {
    for (std::string_view name; !(name = takeElementName(body)).empty();) {
        if (const CIMXMLMessageKind kind = kindShownBy(name); kind != CIMXMLMessageKind::Unknown) return kind;
    }
    return CIMXMLMessageKind::Unknown;
}

bool cimxml_isMultiRequest(std::string_view body) {
    // The element encloses the calls, so the search ends at the first of them.
    for (std::string_view name; !(name = takeElementName(body)).empty();) {
        if (name == "MULTIREQ" || name == "MULTIEXPREQ") return true;
        if (kindShownBy(name) != CIMXMLMessageKind::Unknown) break;
    }
    return false;
}

std::optional<CIMXMLMessageData> cimxmlParseMessage(std::string_view body) {
    CIMXMLMessageData message{.kind = cimxml_getMessageKind(body)};
    if (message.kind == CIMXMLMessageKind::Unknown) {
        cimxml_seterror(kLogError, u"cimxmlParseMessage failed - Message does not contain operation type.");
        return std::nullopt;
    }
    if (!Decoder(message, isRequest(message.kind) ? requestRules() : responseRules()).parse(body))
        return std::nullopt;
    if (message.target && !message.target->className)
        message.target->className = made(newString(kPlaceholderClass));
    return message;
}

}  // namespace kelvor::cimxml
