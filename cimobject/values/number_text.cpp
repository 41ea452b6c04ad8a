// Between values and their bare narrow text.
#include "values/number_text.h"

#include <charconv>

#include "cimapi/conveniences.h"
#include "runtime/failure.h"
#include "runtime/record_memory.h"

using namespace kelvor;
using namespace kelvor::cim;

namespace {

/// Answers visit(the member of data that holds a number of the type), or false for other types.
template <typename Data, typename Visit>
bool visitNumber(CIMType type, Data& data, Visit&& visit) {
    switch (type) {
        case kTypeUint8: return visit(data.uint8);
        case kTypeSint8: return visit(data.sint8);
        case kTypeUint16: return visit(data.uint16);
        case kTypeSint16: return visit(data.sint16);
        case kTypeUint32: return visit(data.uint32);
        case kTypeSint32: return visit(data.sint32);
        case kTypeUint64: return visit(data.uint64);
        case kTypeSint64: return visit(data.sint64);
        case kTypeReal32: return visit(data.real32);
        case kTypeReal64: return visit(data.real64);
        default: return false;
    }
}

bool readNumber(CIMType type, std::string_view text, CIMData& data) {
    text = withoutLeading(text, " \t\n\v\f\r");
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    return visitNumber(type, data, [&](auto& number) {
        return std::from_chars(text.data(), text.data() + text.size(), number).ec == std::errc();
    });
}

bool readCharacter(std::string_view text, CIMData& data) {
    const char32_t character = text.empty() ? kMalformed : takeCharacter(text);
    data.char16 = static_cast<char16_t>(character);
    return data.char16 == character;
}

char* refuseText(const char16_t* format, CIMType type) {
    CIM_LOG(kLogWarning, format, getTypeString(type));
    return nullptr;
}

}  // namespace

NumberText::NumberText(const CIMValue& value) {
    constexpr int kDecimals = 6;
    char* const limit = std::end(text_) - 1;
    char* end = text_;
    if (value.type == kTypeBoolean)
        end += viewOf(value.data.boolean ? "TRUE" : "FALSE").copy(text_, limit - text_);
    visitNumber(value.type, value.data, [&]<typename Number>(Number number) {
        if constexpr (std::is_floating_point_v<Number>) {
            end = std::to_chars(text_, limit, double{number}, std::chars_format::fixed, kDecimals).ptr;
        } else {
            end = std::to_chars(text_, limit, number).ptr;
        }
        return true;
    });
    *end = '\0';
    length_ = end - text_;
}

char* getCharFromCIMValue(const CIMValue* value) {
    void* present = nullptr;
    if (!isSuccessfulFree(getCIMValue(value, &present)))
        return failed(u"cimvalue: getCharFromCIMValue() could not retrieve value");
    if (!present) return nullptr;

    const CIMType type = value->type;
    if (isArrayType(type))
        return refuseText(u"cimvalue: getCIMValueFromChar() type '%ls' cannot be converted to string", type);
    switch (type) {
        case kTypeString: return createCharFromCIMString(value->data.string);
        case kTypeDateTime: return createCharFromWide(value->data.dateTime);
        case kTypeChar16: {
            const char16_t text[] = {value->data.char16, 0};
            return createCharFromWide(text);
        }
        case kTypeNarrowText:
            return refuseText(u"cimvalue: getCIMValueFromChar() primitive '%ls' conversion not handled",
                              type);
        case kTypeReference:
        case kTypeObject:
        case kTypeClass:
        case kTypeEmpty:
            return refuseText(u"cimvalue: getCIMValueFromChar() type '%ls' conversion not handled", type);
        default: return real_dupChar(NumberText(*value).view().data());
    }
}

CIMValue* getCIMValueFromChar(CIMType type, const char* text) {
    CIMData data{};
    if (type == kTypeChar16 ? readCharacter(viewOf(text), data) : readNumber(type, viewOf(text), data)) {
        CIMValue* value = newCIMValue(type, &data);
        return value ? value : failed(u"cimvalue: getCIMValueFromChar() could not create new CCIMValue");
    }
    CIM_LOG(kLogWarning, u"cimvalue: getCIMValueFromChar() type '%d' cannot be converted from string '%s'",
            type, text);
    return nullptr;
}
