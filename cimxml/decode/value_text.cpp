/*
 * Makes typed values from the text of an element. Text enters through valueFromText, which settles
 * white space and empty text, and goes on to convert, which picks a reader by type. Integers and
 * reals share Numeral, which splits off sign and base before the digits are parsed. Text that a
 * reader cannot take ends in valueDoesNotFit, and nothing is kept between calls.
 */
#include "decode/value_text.h"

#include <charconv>
#include <limits>
#include <type_traits>

#include "decode/decoder.h"
#include "protocol/text_pieces.h"

namespace kelvor::cimxml {
namespace {

// The digits are a view into the given text, which must outlive the Numeral. "-0x1F" becomes
// negative, hexadecimal and the digits "1F".
struct Numeral {
    bool negative = false;
    bool hexadecimal = false;
    std::string_view digits;

    explicit Numeral(std::string_view text) : negative(text.starts_with('-')), digits(text) {
        // std::from_chars takes neither a plus sign nor "0x"; with the prefix left on, it would
        // read the 0 and stop at the x.
        if (negative || text.starts_with('+')) digits.remove_prefix(1);
        hexadecimal = digits.starts_with("0x") || digits.starts_with("0X");
        if (hexadecimal) digits.remove_prefix(2);
    }

    /// The number without its sign; the notation is a base or a std::chars_format.
    template <typename Number, typename Notation>
    Number magnitude(Notation notation) const {
        Number number = 0;
        const auto read = std::from_chars(digits.begin(), digits.end(), number, notation);
        // Unread text such as the "k" of "12k" fails too. from_chars accepts a minus for reals, so
        // without the last test "--1.5" would come out as 1.5.
        if (read.ec != std::errc() || read.ptr != digits.end() || digits.starts_with('-')) valueDoesNotFit();
        return number;
    }
};

template <typename Number>
CIMValue* numberFromText(CIMType type, std::string_view text) {
    const Numeral numeral(text);
    Number number = 0;
    if constexpr (std::is_floating_point_v<Number>) {
        number = numeral.magnitude<Number>(numeral.hexadecimal ? std::chars_format::hex
                                                               : std::chars_format::general);
        if (numeral.negative) number = -number;
    } else {
        // Read at full width first, then held against the range of the type. For int8_t the limits
        // are 127 and 128, so "-128" passes while "128" and "-129" do not. For unsigned types the
        // lower limit is 0, which lets "-0" through but not "-1".
        const auto magnitude = numeral.magnitude<uint64_t>(numeral.hexadecimal ? 16 : 10);
        constexpr uint64_t kHighest = std::numeric_limits<Number>::max();
        constexpr uint64_t kLowest = std::is_signed_v<Number> ? kHighest + 1 : 0;
        if (magnitude > (numeral.negative ? kLowest : kHighest)) valueDoesNotFit();
        // Unsigned subtraction wraps, so even the lowest int64_t is reached without signed
        // overflow.
        number = static_cast<Number>(numeral.negative ? 0 - magnitude : magnitude);
    }
    return newCIMValue(type, &number);
}

CIMValue* booleanFromText(std::string_view text) {
    const uint32_t truth = equalsIgnoringCase(text, "true");
    if (!truth && !equalsIgnoringCase(text, "false")) valueDoesNotFit();
    return newCIMValue(kTypeBoolean, &truth);
}

/// Some clients put it in quotes. A date-time is kept as its 25 characters, so a text of another
/// length would be cut or read as something else.
CIMValue* datetimeFromText(std::string_view text) {
    const std::u16string dateTime = widen(getQuotedText(text).value_or(text));
    if (!isValidCIMDateTimeFormat(dateTime.c_str())) valueDoesNotFit();
    return newCIMValue(kTypeDateTime, dateTime.c_str());
}

/// One character, which a char16 must hold whole.
CIMValue* characterFromText(std::string_view text) {
    const char32_t character = takeCharacter(text);
    // takeCharacter has moved text past what it read, so anything left is a second character. A
    // character above 0xFFFF would need two UTF-16 units.
    if (character > std::numeric_limits<char16_t>::max() || !text.empty()) valueDoesNotFit();
    const auto unit = static_cast<char16_t>(character);
    return newCIMValue(kTypeChar16, &unit);
}

CIMValue* convert(CIMType type, std::string_view text) {
    switch (type) {
        case kTypeString: return newStringValue(widen(text));
        case kTypeBoolean: return booleanFromText(text);
        case kTypeDateTime: return datetimeFromText(text);
        case kTypeChar16: return characterFromText(text);
        case kTypeUint8: return numberFromText<uint8_t>(type, text);
        case kTypeSint8: return numberFromText<int8_t>(type, text);
        case kTypeUint16: return numberFromText<uint16_t>(type, text);
        case kTypeSint16: return numberFromText<int16_t>(type, text);
        case kTypeUint32: return numberFromText<uint32_t>(type, text);
        case kTypeSint32: return numberFromText<int32_t>(type, text);
        case kTypeUint64: return numberFromText<uint64_t>(type, text);
        case kTypeSint64: return numberFromText<int64_t>(type, text);
        case kTypeReal32: return numberFromText<float>(type, text);
        case kTypeReal64: return numberFromText<double>(type, text);
        default: return newCIMValueNULL(type);
    }
}

}  // namespace

CIMValue* valueFromText(CIMType type, std::string_view text) {
    if (type == kTypeString) return made(convert(type, text));
    // A space can itself be the char16, so " " stays a character, whereas " 42 " is read as 42 and
    // a blank number becomes null.
    if (type != kTypeChar16) text = trimWhiteSpace(text);
    return made(text.empty() ? newCIMValueNULL(type) : convert(type, text));
}

}  // namespace kelvor::cimxml
