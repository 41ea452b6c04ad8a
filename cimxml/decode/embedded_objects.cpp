#include "decode/embedded_objects.h"

#include <string>
#include <utility>

#include "protocol/text_pieces.h"

namespace kelvor::cimxml {
namespace {

/// The text has been through a parser already, whatever its XML declaration may say.
constexpr char kEncoding[] = "UTF-8";
constexpr std::string_view kEscapedQuote = "\\\"";

bool isEmbeddedObjectText(std::string_view text) {
    return contains(text, "<INSTANCE") || contains(text, "<CLASS");
}

std::string unescapeQuotes(std::string_view text) {
    std::string plain;
    for (; !text.empty(); text.remove_prefix(1)) {
        if (!text.starts_with(kEscapedQuote)) plain += text.front();
    }
    return plain;
}

/// Reads the text as the content of a parameter. Nothing when it cannot be decoded.
OwnedValue cimxmlParseObject(std::string_view text, Decoder* outer) {
    if (!isEmbeddedObjectText(text)) {
        CIM_LOG(kLogError,
                u"cimxmlParseObject failed - This format is not supported for embedded objects, %s, %d.",
                __FILE__, __LINE__);
        return nullptr;
    }
    // Some clients escape the quotes of attributes, but a backslash may also belong to a value.
    // Trying one reading and then the other would double the work at each level of nesting.
    std::string unescaped;
    if (contains(text, kEscapedQuote) && !isWellFormed(text, kEncoding))
        text = unescaped = unescapeQuotes(text);

    CIMXMLMessageData scratch;
    CIMProperty parameter{.value = made(newCIMValueEmpty())};
    Decoder decoder(scratch, {}, outer);
    decoder.stack_push({Role::Parameter, &parameter});
    const bool decoded = decoder.parse(text, kEncoding) && !scratch.faulty;
    return own(decoded ? parameter.value : nullptr);
}

template <typename T>
OwnedRecord<T> parseAs(CIMType type, std::string_view text, const char* function) {
    const OwnedValue value = cimxmlParseObject(text, nullptr);
    if (value && value->type == type)
        return own(static_cast<T*>(std::exchange(value->data.pointer, nullptr)));
    CIM_LOG(kLogError, value ? u"%s failed - %s, %d." : u"%s: cimxmlParaseObject failed, %s, %d.", function,
            __FILE__, __LINE__);
    return nullptr;
}

}  // namespace

CIMValue* getEmbeddedObjectValue(Decoder& decoder, CIMType announced, std::string_view text) {
    text = trimWhiteSpace(text);
    if (text.empty()) return made(newCIMValueNULL(announced));

    decoder.enterNested();
    OwnedValue value = cimxmlParseObject(text, &decoder);
    decoder.leaveNested();
    if (!value || !isObjectType(value->type)) {
        CIM_LOG(kLogError, isEmbeddedObjectText(text)
                               ? u"getEmbeddedObjectValue - Could not parse embedded object string."
                               : u"getEmbeddedObjectValue - Embedded object string is of wrong format.");
        decodingError();
    }
    if (CIMString* nameSpace = decoder.copyTargetNameSpace()) {
        const CIMData& data = value->data;
        setObjectPathNameSpace(
            value->type == kTypeClass ? data.cimClass->objectPath : data.instance->objectPath, nameSpace);
    }
    return value.release();
}

OwnedInstance cimxmlParseInstance(std::string_view text) {
    return parseAs<CIMInstance>(kTypeObject, text, __func__);
}

OwnedClass cimxmlParseClass(std::string_view text) {
    return parseAs<CIMClass>(kTypeClass, text, __func__);
}

OwnedPath cimxmlParseObjectPath(std::string_view text) {
    return parseAs<CIMObjectPath>(kTypeReference, text, __func__);
}

}  // namespace kelvor::cimxml
