/*
 * Turns the front of the remaining query into one token for each call of Lexer::next. The
 * measuring functions look at the same text independently and consume nothing; next compares their
 * lengths, takes the longest piece off rest_ and only then converts it. A string is recognised
 * earlier, by its quote, and an operator is tried only when no pattern matches. Numbers travel in
 * the token value itself, while strings and identifiers are copied into the caller's deque, which
 * must therefore outlive the use of their texts.
 */
#include "lexer.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <limits>
#include <string>

#include "ozmlib/text.h"

namespace kelvor::cql {
namespace {

using Text = std::u16string_view;

struct Spelling {
    Text text;
    int token;
};

// The order has no effect here, as a whole word is compared with the entries; a word that is not
// listed comes out as an identifier.
constexpr Spelling kKeywords[] = {
    {u"AND", TOK_AND},
    {u"ANY", TOK_ANY},
    {u"AS", TOK_AS},
    {u"ASC", TOK_ASC},
    {u"CLASSQUALIFIER", TOK_CLASSQUALIFIER},
    {u"DESC", TOK_DESC},
    {u"DISTINCT", TOK_DISTINCT},
    {u"EVERY", TOK_EVERY},
    {u"FALSE", TOK_FALSE},
    {u"FIRST", TOK_FIRST},
    {u"FROM", TOK_FROM},
    {u"IN", TOK_IN},
    {u"IS", TOK_IS},
    {u"ISA", TOK_ISA},
    {u"LIKE", TOK_LIKE},
    {u"NOT", TOK_NOT},
    {u"NULL", TOK_NULL},
    {u"OR", TOK_OR},
    {u"PROPERTYQUALIFIER", TOK_PROPERTYQUALIFIER},
    {u"SATISFIES", TOK_SATISFIES},
    {u"SELECT", TOK_SELECT},
    {u"SELF", TOK_SELF},
    {u"TRUE", TOK_TRUE},
    {u"WHERE", TOK_WHERE},
    {u"BOOLEAN", TOK_BOOLEAN_TYPE},
    {u"STRING", TOK_STRING_TYPE},
    {u"CHAR16", TOK_CHAR16_TYPE},
    {u"UINT8", TOK_UINT8_TYPE},
    {u"SINT8", TOK_SINT8_TYPE},
    {u"UINT16", TOK_UINT16_TYPE},
    {u"SINT16", TOK_SINT16_TYPE},
    {u"UINT32", TOK_UINT32_TYPE},
    {u"SINT32", TOK_SINT32_TYPE},
    {u"UINT64", TOK_UINT64_TYPE},
    {u"SINT64", TOK_SINT64_TYPE},
    {u"DATETIME", TOK_DATETIME_TYPE},
    {u"REAL32", TOK_REAL32_TYPE},
    {u"REAL64", TOK_REAL64_TYPE},
    {u"COUNT", TOK_COUNT},
    {u"MIN", TOK_MIN},
    {u"MAX", TOK_MAX},
    {u"SUM", TOK_SUM},
    {u"MEAN", TOK_MEAN},
    {u"MEDIAN", TOK_MEDIAN},
    {u"DATETIMETOMICROSECOND", TOK_DATETIMETOMICROSECOND},
    {u"STRINGTOUINT", TOK_STRINGTOUINT},
    {u"STRINGTOSINT", TOK_STRINGTOSINT},
    {u"STRINGTOREAL", TOK_STRINGTOREAL},
    {u"STRINGTONUMERIC", TOK_STRINGTONUMERIC},
    {u"UPPERCASE", TOK_UPPERCASE},
    {u"NUMERICTOSTRING", TOK_NUMERICTOSTRING},
    {u"REFERENCETOSTRING", TOK_REFERENCETOSTRING},
    {u"CLASSNAME", TOK_CLASSNAME},
    {u"NAMESPACENAME", TOK_NAMESPACENAME},
    {u"NAMESPACETYPE", TOK_NAMESPACETYPE},
    {u"HOSTPORT", TOK_HOSTPORT},
    {u"MODELPATH", TOK_MODELPATH},
    {u"CLASSPATH", TOK_CLASSPATH},
    {u"OBJECTPATH", TOK_OBJECTPATH},
    {u"INSTANCETOREFERENCE", TOK_INSTANCETOREFERENCE},
    {u"CURRENTDATETIME", TOK_CURRENTDATETIME},
    {u"MICROSECONDTOTIMESTAMP", TOK_MICROSECONDTOTIMESTAMP},
    {u"MICROSECONDTOINTERVAL", TOK_MICROSECONDTOINTERVAL},
};

/// The longer ones come first.
constexpr Spelling kOperators[] = {
    {u"::", TOK_SCOPE},    {u"..", TOK_RANGE},     {u"||", TOK_CONCAT},   {u"<>", TOK_NE},
    {u"<=", TOK_LE},       {u">=", TOK_GE},        {u"#", TOK_POUND},     {u"*", TOK_STAR},
    {u"(", TOK_OPENPAREN}, {u")", TOK_CLOSEPAREN}, {u"[", TOK_OPENBRACE}, {u"]", TOK_CLOSEBRACE},
    {u",", TOK_COMMA},     {u".", TOK_DOT},        {u"+", TOK_PLUS},      {u"-", TOK_MINUS},
    {u"/", TOK_FSLASH},    {u"=", TOK_EQ},         {u"<", TOK_LT},        {u">", TOK_GT},
};

// One token with exactly one space in it: with a tab or two spaces between them, the words come
// out as two identifiers.
constexpr Text kOrderBy = u"ORDER BY";

constexpr Text kWhiteSpace = u" \t\n";
constexpr Text kSigns = u"+-";
constexpr Text kDigits = u"0123456789";
constexpr Text kHexadecimalDigits = u"0123456789abcdefABCDEF";

// False beyond the end as well, so the patterns may test the position behind a match without
// checking the length first.
bool isOneOf(Text text, size_t position, Text units) {
    return position < text.size() && units.find(text[position]) != Text::npos;
}

/// The first position from start on that holds none of the units.
size_t skip(Text text, size_t start, Text units) {
    // find_first_not_of answers npos when the units reach to the end; the minimum turns that into
    // the length of the text.
    return std::min(text.find_first_not_of(units, start), text.size());
}

// ---- Patterns. Each measures what it matches at the start of the text; 0 is no match.

size_t measureSign(Text text) {
    return isOneOf(text, 0, kSigns) ? 1 : 0;
}

size_t measureOrderBy(Text text) {
    return startsIgnoringCase(text, kOrderBy) ? kOrderBy.size() : 0;
}

// The digits may be missing but the suffix may not: 101b measures 4, while 101 measures 0 and is
// left to measureDecimal.
size_t measureBinary(Text text) {
    const size_t end = skip(text, measureSign(text), u"01");
    return isOneOf(text, end, u"bB") ? end + 1 : 0;
}

// The prefix alone is a match: 0x measures 2, and readInteger makes it 0.
size_t measureHexadecimal(Text text) {
    const size_t start = measureSign(text);
    return startsIgnoringCase(text.substr(start), u"0x") ? skip(text, start + 2, kHexadecimalDigits) : 0;
}

/// Only zeros may follow a leading zero.
size_t measureDecimal(Text text) {
    const size_t start = measureSign(text);
    return isOneOf(text, start, kDigits) ? skip(text, start, text[start] == u'0' ? u"0" : kDigits) : 0;
}

size_t measureReal(Text text) {
    const size_t point = skip(text, measureSign(text), kDigits);
    if (!isOneOf(text, point, u".") || !isOneOf(text, point + 1, kDigits)) return 0;
    const size_t end = skip(text, point + 1, kDigits);
    if (!isOneOf(text, end, u"eE")) return end;
    // An exponent counts only with a digit in it. For 1.5E+3, end is 3, exponent is 3 + 1 + 1 = 5
    // and the match is 6 long; for 1.5E it stays at 3, and E is left for the next token.
    const size_t exponent = end + 1 + measureSign(text.substr(end + 1));
    return isOneOf(text, exponent, kDigits) ? skip(text, exponent, kDigits) : end;
}

size_t measureWord(Text text) {
    // A digit may come first, so a word can outgrow a number: 5E3 measures 3 here but 1 as a
    // decimal. The units from 0x80 on include surrogates, which is why keep has to check the text.
    const auto isWordUnit = [](char16_t unit) {
        return isAsciiLetter(unit) || isAsciiDigit(unit) || unit == u'_' || unit >= 0x80;
    };
    return std::find_if_not(text.begin(), text.end(), isWordUnit) - text.begin();
}

// ---- Values

/// The digits of the literal lie between its sign with a prefix, and a suffix, of the given lengths.
int readInteger(Text literal, int base, size_t prefix, size_t suffix, OZMVARIANT& number) {
    // The sign is noted before it is cut off, because from_chars accepts neither a plus nor, for
    // an unsigned type, a minus.
    const bool negative = literal.front() == u'-';
    literal.remove_prefix(measureSign(literal) + prefix);
    literal.remove_suffix(suffix);

    constexpr uint64_t kLargestSigned = std::numeric_limits<int64_t>::max();
    const std::string digits = narrow(literal);
    uint64_t magnitude = 0;  // Also the value of no digits at all.
    const std::errc error = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base).ec;
    // Below zero one more is allowed: -9223372036854775808 has the magnitude 2^63 and still fits a
    // signed 64-bit number. Missing digits give invalid_argument, which is deliberately no error
    // here.
    if (error == std::errc::result_out_of_range || (negative && magnitude > kLargestSigned + 1)) {
        reportParseError(u"Integer out of range");
        return OZMCQLerror;
    }
    const bool isSigned = negative || magnitude <= kLargestSigned;
    // Unsigned negation wraps modulo 2^64 and so gives the bits of the negative number: magnitude
    // 1 becomes 0xFFFFFFFFFFFFFFFF, which is -1 when read as signed. From 2^63 on a positive
    // number is unsigned, yet the token stays TOK_SINTEGER, so whoever uses the value must look at
    // its type.
    number = {
        isSigned ? OZMVARIANT_SINT64 : OZMVARIANT_UINT64, 0, {.uint64 = negative ? -magnitude : magnitude}};
    return TOK_SINTEGER;
}

int readReal(Text literal, OZMVARIANT& number) {
    // The plain strtod follows the decimal point of the current locale and could read 1.5 as 1
    // where a comma is usual. The C locale is created once and kept.
    static const auto plainLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    number = {OZMVARIANT_REAL64, 0, {.real64 = strtod_l(narrow(literal).c_str(), nullptr, plainLocale)}};
    return TOK_DOUBLE;
}

}  // namespace

int Lexer::next(OZMCQLSTYPE& value) {
    take(skip(rest_, 0, kWhiteSpace));
    if (rest_.empty()) return OZMCQLEOF;
    if (rest_.front() == u'\'') return nextString(value);

    const size_t orderBy = measureOrderBy(rest_);
    const size_t binary = measureBinary(rest_);
    const size_t hexadecimal = measureHexadecimal(rest_);
    const size_t decimal = measureDecimal(rest_);
    const size_t real = measureReal(rest_);
    const size_t longest = std::max({orderBy, binary, hexadecimal, decimal, real, measureWord(rest_)});
    // Where an operator and a number both match, the number is the longer: it holds the sign or point.
    if (longest == 0) return nextOperator();

    const Text text = take(longest);
    // The order of these tests settles ties: 0x1F measures 4 both as hexadecimal and as a word,
    // and is a number because words come last. As longest is not 0 here, a pattern without a match
    // cannot compare equal.
    if (longest == orderBy) return TOK_ORDERBY;
    if (longest == binary) return readInteger(text, 2, 0, 1, value.number);
    if (longest == hexadecimal) return readInteger(text, 16, 2, 0, value.number);
    if (longest == decimal) return readInteger(text, 10, 0, 0, value.number);
    if (longest == real) return readReal(text, value.number);
    for (const Spelling& keyword : kKeywords) {
        if (equalsIgnoringCase(text, keyword.text)) return keyword.token;
    }
    return keep(text, TOK_IDENTIFIER, u"ozmcqllex: ozmcqlLexIdentifier() could not convert %s\n", value);
}

Text Lexer::take(size_t length) {
    // The length must not exceed what is left: substr would cut it short, but remove_prefix has no
    // such check.
    const Text taken = rest_.substr(0, length);
    rest_.remove_prefix(length);
    return taken;
}

int Lexer::nextOperator() {
    for (const Spelling& spelling : kOperators) {
        if (!rest_.starts_with(spelling.text)) continue;
        take(spelling.text.size());
        return spelling.token;
    }
    // Consuming the unit lets the next call go on behind it.
    take(1);
    return TOK_UNEXPECTED_CHAR;
}

int Lexer::nextString(OZMCQLSTYPE& value) {
    take(1);
    const size_t end = rest_.find_first_of(u"'\n");
    if (end == Text::npos) return TOK_UNEXPECTED_CHAR;
    const Text text = take(end);
    if (take(1) == u"\n") {
        reportParseError(u"Unterminated string");
        return OZMCQLerror;
    }
    return keep(text, TOK_STRING, u"ozmcqllex: ozmcqlLexString() could not convert %s\n", value);
}

/// Makes a copy of the text the value of the token, unless it holds a lone surrogate.
int Lexer::keep(Text text, int token, const char16_t* complaint, OZMCQLSTYPE& value) {
    // Unlike a view of the query, the copy ends with a null unit. The pointer stays good while
    // more texts are added, as a deque does not move its elements when it grows at the back.
    value.text = texts_.emplace_back(text).c_str();
    if (convertedLength<char>(text)) return token;
    ozmError(complaint, value.text);
    return TOK_PARSEERROR;
}

}  // namespace kelvor::cql
