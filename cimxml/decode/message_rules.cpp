// The elements around the values: the message, the call or the response, and their parameters.
#include <charconv>

#include "decode/element_rules.h"
#include "protocol/text_pieces.h"

namespace kelvor::cimxml {
namespace {

/// A second call in one message changes nothing.
void startCall(Decoder& decoder, const Attributes& attributes, CallKind kind) {
    CIMXMLMessageData& message = decoder.message;
    if (message.method) return;
    CIMString* name = stringFromText(attributes.required("NAME"));
    message.method.reset(made(newMethod(name, nullptr, 0, nullptr, kTypeNull, nullptr)));
    message.callKind = kind;
}

/// What EmbeddedObject or else PARAMTYPE say.
std::optional<CIMType> announcedType(const Attributes& attributes) {
    if (const std::optional<CIMType> embedded = embeddedType(attributes)) return embedded;
    const std::optional<std::string_view> name = attributes.getAttributeValue("PARAMTYPE");
    return name ? std::optional(declaredType(*name)) : std::nullopt;
}

/// It is null until an element within it gives it a value, which may be of another type.
CIMProperty* openParameter(Decoder& decoder, std::string_view name, CIMType type) {
    CIMProperty* parameter = made(newProperty(stringFromText(name), nullptr, nullptr, type, nullptr, 0));
    decoder.stack_push({Role::Parameter, parameter, elementTypeOf(type)});
    return parameter;
}

void startArgument(Decoder& decoder, const Attributes& attributes, bool typedByName) {
    if (!decoder.message.method) decodingError();
    const std::string_view name = attributes.required("NAME");
    const CIMType type =
        announcedType(attributes).value_or(typedByName ? getParamTypeFromName(name) : kTypeString);
    addTo(decoder.message.method->parameters, openParameter(decoder, name, type));
}

}  // namespace

/// What is missing here is noted, but the message can be served without it.
void common_message_element(Decoder& decoder, const Attributes& attributes) {
    CIMXMLMessageData& message = decoder.message;
    const std::optional<std::string_view> id = attributes.text("ID");
    if (id && !message.messageId) message.messageId.reset(stringFromText(*id));
    if (message.faulty) return;
    if (!id) {
        cimxml_operationFailed(u"No message id.");
    } else if (!attributes.text("PROTOCOLVERSION")) {
        cimxml_operationFailed(u"No protocol version.");
    }
}

/// Several calls or responses in one message would run together.
void common_multiple_element(Decoder& /*decoder*/, const Attributes& /*attributes*/) {
    decodingError();
}

// ---- Requests

void reqmsg_imethodcall_element(Decoder& decoder, const Attributes& attributes) {
    startCall(decoder, attributes, CallKind::Intrinsic);
}

void reqmsg_methodcall_element(Decoder& decoder, const Attributes& attributes) {
    startCall(decoder, attributes, CallKind::Extrinsic);
}

void reqmsg_expmethodcall_element(Decoder& decoder, const Attributes& attributes) {
    startCall(decoder, attributes, CallKind::Export);
}

void reqmsg_iparamvalue_element(Decoder& decoder, const Attributes& attributes) {
    startArgument(decoder, attributes, /*typedByName=*/true);
}

void reqmsg_paramvalue_element(Decoder& decoder, const Attributes& attributes) {
    startArgument(decoder, attributes, /*typedByName=*/false);
}

// ---- Responses

void rspmsg_methodresponse_element(Decoder& decoder, const Attributes& attributes) {
    decoder.message.responseMethodName.reset(stringFromText(attributes.required("NAME")));
}

void rspmsg_error_element(Decoder& decoder, const Attributes& attributes) {
    const std::string_view digits = trimWhiteSpace(attributes.text("CODE").value_or(""));
    uint32_t code = CIM_ERR_FAILED;
    if (isDigitText(digits)) std::from_chars(digits.begin(), digits.end(), code);
    const std::u16string description = widen(attributes.text("DESCRIPTION").value_or(""));
    decoder.message.error.reset(made(failure(protocolErrorCode(code), description)));
}

void rspmsg_returnvalue_element(Decoder& decoder, const Attributes& attributes) {
    OwnedList<CIMValue>& values = decoder.message.returnValues;
    if (!values) values.reset(made(newCIMValueList()));
    const CIMType type = announcedType(attributes).value_or(kTypeString);
    decoder.stack_push({Role::ReturnValue, values.get(), elementTypeOf(type)});
}

void rspmsg_paramvalue_element(Decoder& decoder, const Attributes& attributes) {
    const std::string_view name = attributes.required("NAME");
    const CIMType type = announcedType(attributes).value_or(kTypeString);
    addTo(decoder.message.outParameters, openParameter(decoder, name, type));
}

}  // namespace kelvor::cimxml
