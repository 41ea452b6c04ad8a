#include "encode/brace_lists.h"

#include <string>

#include "encode/values.h"
#include "protocol/last_error.h"
#include "protocol/text_pieces.h"

namespace kelvor::cimxml {
namespace {

std::u16string_view textOf(const CIMValue* value) {
    return typeOf(value) == kTypeString ? viewOf(value->data.string) : u"";
}

/// Takes the text up to the next comma that stands outside parentheses, and that comma.
std::string_view takeListPiece(std::string_view& text) {
    size_t end = 0;
    for (; end < text.size() && text[end] != ','; ++end) {
        const size_t closing = text[end] == '(' ? text.find(')', end) : std::string_view::npos;
        if (closing != std::string_view::npos) end = closing;
    }
    const std::string_view piece = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    return piece;
}

}  // namespace

OwnedString strqualifier_arrayvalue_tostring(const CIMList* values) {
    if (!values) {
        CIM_LOG(kLogDebug, u"strqualifier_arrayvalue_tostring - List is null");
        return nullptr;
    }
    if (isEmptyCIMList(values)) {
        CIM_LOG(kLogDebug, u"strqualifier_arrayvalue_tostring - List is empty");
        return own(made(newCIMStringEmpty()));
    }
    std::u16string texts;
    for (const CIMValue* value : elements<CIMValue>(values)) {
        if (!textOf(value).empty())
            texts.append(texts.empty() ? u"\"" : u", \"").append(textOf(value)) += u'"';
    }
    return own(made(newString(u"{ " + texts + u" }")));
}

OwnedList<CIMValue> bracelist_tovaluelist(std::string_view text) {
    CIMList* values = made(newCIMValueList());
    for (std::string_view rest = getBracedText(text).value_or(text); !rest.empty();) {
        const std::string_view piece = takeListPiece(rest);
        if (piece == "null" || piece.starts_with('{') || piece.starts_with('}')) break;
        if (piece.empty()) continue;
        addTo(values, newCIMValue(kTypeString, made(newString(getQuotedText(piece).value_or(piece)))));
    }
    return OwnedList<CIMValue>(values);
}

bool strqualifier_value_toxml(XmlWriter& xml, const CIMValue& value) {
    const std::string text = narrow(textOf(&value));
    if (!contains(text, "{") || !contains(text, "}")) return cim_value_toxml(xml, &value);
    const OwnedValue array(made(newCIMValue(arrayOf(kTypeString), bracelist_tovaluelist(text).release())));
    return cim_valuearray_toxml(xml, array.get());
}

}  // namespace kelvor::cimxml
