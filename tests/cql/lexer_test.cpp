#include "lexer.h"

#include <gtest/gtest.h>

#include <sstream>

#include "ozmlib/text.h"

namespace kelvor::cql {
namespace {

/// Integers bare, with "u" when unsigned; reals with "r"; identifiers in <>; other tokens as #code.
std::string tokensOf(std::u16string_view text) {
    gc::Deque<gc::WideString> texts;
    Lexer lexer(text, texts);
    std::ostringstream shown;
    OZMCQLSTYPE value{};
    for (int token = lexer.next(value); token != OZMCQLEOF; token = lexer.next(value)) {
        if (shown.tellp() > 0) shown << ' ';
        if (token == TOK_SINTEGER && value.number.type == OZMVARIANT_UINT64) {
            shown << value.number.value.uint64 << 'u';
            continue;
        }
        switch (token) {
            case TOK_SINTEGER: shown << value.number.value.sint64; break;
            case TOK_DOUBLE: shown << value.number.value.real64 << 'r'; break;
            case TOK_STRING: shown << '\'' << narrow(value.text) << '\''; break;
            case TOK_IDENTIFIER: shown << '<' << narrow(value.text) << '>'; break;
            case OZMCQLerror: shown << "error"; break;
            default: shown << '#' << token;
        }
    }
    return shown.str();
}

void expectTokens(std::initializer_list<std::pair<std::u16string_view, const char*>> cases) {
    for (const auto& [text, tokens] : cases) EXPECT_EQ(tokensOf(text), tokens) << narrow(text);
}

TEST(Lexer, TakesTheLongestMatchAndPrefersNumbers) {
    expectTokens({
        {u"+101B -0x10 0X 0xfF b 7 -00", "5 -16 0 255 0 7 0"},
        {u"1abc 007 5E3 102b 0x1g bb", "<1abc> <007> <5E3> <102b> <0x1g> <bb>"},
        {u"-007 -1abc", "0 7 -1 <abc>"},
        {u"a -1 - 1 -x", "<a> -1 #278 1 #278 <x>"},
        {u"1.5 -.25e+2 00.5 1.0e 1.0e999", "1.5r -25r 0.5r 1r <e> infr"},
        {u"1..3 1.x", "1 #266 3 1 #275 <x>"},
        {u"<=<><>=::||", "#290 #288 #288 #287 #265 #267"},
        {u"sElEcT SELECTED median uint8 MicrosecondToInterval", "#294 <SELECTED> #329 #313 #348"},
        {u"order by ORDER  BY ORDER BYTES", "#307 <ORDER> <BY> #307 <TES>"},
        {u"\t\n!= \r : |", "#349 #287 #349 #349 #349"},
    });
}

TEST(Lexer, ReadsIntegersOfSixtyFourBits) {
    expectTokens({
        {u"9223372036854775807 -9223372036854775808", "9223372036854775807 -9223372036854775808"},
        {u"9223372036854775808 0xFFFFFFFFFFFFFFFF", "9223372036854775808u 18446744073709551615u"},
        {u"18446744073709551616 -9223372036854775809 0x10000000000000000", "error error error"},
    });
}

TEST(Lexer, ReadsStringsWithoutEscapes) {
    expectTokens({
        {u"'' 'a''b' 'c\\'", "'' 'a' 'b' 'c\\'"},
        {u"gr\u00FCn '\U0001F600'", "<gr\u00FCn> '\U0001F600'"},
        {u"'open\n1", "error 1"},
        {u"'open", "#349 <open>"},
        {u"x\xD800 '\xDC00'", "#281 #281"},
    });
}

}  // namespace
}  // namespace kelvor::cql
