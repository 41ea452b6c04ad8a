#include "client/path_text.h"

#include "encode/paths.h"
#include "encode/values.h"

namespace kelvor::cimxml {
namespace {

std::string inQuotes(std::string_view text) {
    std::string result = "\"";
    for (const char byte : text) {
        if (byte == '"' || byte == '\\') result += '\\';
        result += byte;
    }
    return result + '"';
}

std::string referenceText(const CIMObjectPath& path) {
    const bool hosted = hasNameSpace(path) && !viewOf(path.host).empty();
    return (hosted ? "//" + narrow(viewOf(path.host)) + '/' : "") + objectPathText(path);
}

std::string keyText(const CIMValue& value) {
    switch (value.type) {
        case kTypeString: return inQuotes(narrow(viewOf(value.data.string)));
        case kTypeDateTime: return inQuotes(narrow(value.data.dateTime));
        case kTypeChar16: return inQuotes(narrow({&value.data.char16, 1}));
        case kTypeReference: return inQuotes(referenceText(*value.data.reference));
        default: return numberText(value);
    }
}

}  // namespace

std::string nameSpaceText(const CIMObjectPath& path) {
    std::string text;
    std::u16string_view rest = nameSpaceOf(path);
    for (std::u16string_view component; !(component = takePiece(rest, kNameSpaceSeparators)).empty();)
        text += (text.empty() ? "" : "/") + narrow(component);
    return text;
}

std::string objectPathText(const CIMObjectPath& path) {
    std::string text = hasNameSpace(path) ? nameSpaceText(path) + ':' : "";
    text += narrow(viewOf(path.className));
    char separator = '.';
    for (const CIMProperty* key : elements<CIMProperty>(path.keys)) {
        if (!isWritableKey(*key)) continue;
        text += separator + narrow(nameOf(key)) + '=' + keyText(*key->value);
        separator = ',';
    }
    return text;
}

}  // namespace kelvor::cimxml
