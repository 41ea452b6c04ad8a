/*
 * Checks the formatter, the conversion between UTF-8 and UTF-16, case-blind comparison and the
 * error texts. Most expectations sit on a boundary: a buffer that is exactly full, a value cut to
 * its type's width, or a sequence just outside valid UTF-8. A result is compared together with the
 * buffer where a call may stop short.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "ozmlib.h"

namespace kelvor::test {
namespace {

// Formats with OZMPlainText::Narrow, under which %s takes narrow text instead of wide. The guard
// ends the argument list after the result is made, even if formatting throws.
std::u16string withNarrowPlainText(const char16_t* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const ScopeGuard end([&] { va_end(arguments); });
    return vformatWide(format, arguments, OZMPlainText::Narrow);
}

TEST(Formatter, ReadsEachConversion) {
    EXPECT_EQ(formatWide(u"%s %S %ls %s", u"é", "ü😀", u"w", nullptr), u"é ü😀 w (null)");
    EXPECT_EQ(withNarrowPlainText(u"%s %S %ls %%s", "é", "n\xFF", u"w"), u"é n\uFFFD w %s");
    // 0x1FFFF is cut to 16 bits, 0xFFFF, which reads as -1 or 65535. A long is 32 bits wide here,
    // and in %ul the l is plain text.
    EXPECT_EQ(formatWide(u"%ld %lu %hd %hu %ul", -5, -1, 0x1FFFF, 0x1FFFF, 7), u"-5 4294967295 -1 65535 7l");
    EXPECT_EQ(formatWide(u"%I64u %I64d", UINT64_MAX, INT64_MIN),
              u"18446744073709551615 -9223372036854775808");
    EXPECT_EQ(formatWide(u"[0x%02X] %+04d %-3d| %*d", 10, 7, 1, 3, 2), u"[0x0A] +007 1  |   2");
    // Precision limits the text to 2 units, and a lone % at the end prints nothing.
    EXPECT_EQ(formatWide(u"%4s|%-4S|%.*s|%c%", u"ab", "é", 2, u"xyz", u'€'), u"  ab|é   |xy|€");
    EXPECT_EQ(formatWide(u"%f %.2e", 1.5, 1234.5), u"1.500000 1.23e+03");
    // A sign, 309 digits, the point and 6 decimals make 317.
    EXPECT_EQ(formatWide(u"%f", -1e308).size(), 317U);

    char bytes[32];
    ozmsprintf(bytes, sizeof bytes, "%s %S %ls", "é", u"ü", u"😀");
    EXPECT_STREQ(bytes, "é ü 😀");
}

TEST(Formatter, TerminatesOnlyWhereThereIsRoom) {
    // The call is told of 4 units, and the fifth must stay '#'. Three characters leave room for
    // the terminator, four fill the space without one, and five are cut and give -1.
    const std::tuple<const char16_t*, int, std::u16string_view> cases[] = {
        {u"abc", 3, {u"abc\0#", 5}}, {u"abcd", 4, u"abcd#"}, {u"abcde", -1, u"abcd#"}};
    for (const auto& [text, result, stored] : cases) {
        std::u16string buffer(5, u'#');
        EXPECT_EQ(ozmswprintf(buffer.data(), 4, u"%s", text), result);
        EXPECT_EQ(buffer, stored);
    }
}

TEST(Conversion, RoundTripsEveryCharacter) {
    std::u16string wide;
    for (char32_t character = 1; character <= 0x10FFFF; ++character) {
        // Surrogates are halves of a pair and not characters, so they have no encoding of their
        // own.
        if (isHighSurrogate(character) || isLowSurrogate(character)) continue;
        encodeCharacter<char16_t>(character, [&](char16_t unit) { wide += unit; });
    }
    EXPECT_TRUE(toUtf16(toUtf8(wide).value()) == wide);
    EXPECT_EQ(toUtf8(u"aé€😀"), "aé€😀");
}

TEST(Conversion, RefusesMalformedText) {
    // In order: a stray continuation byte, a cut sequence, two overlong forms, an encoded
    // surrogate, a value above 0x10FFFF, and a sequence broken off by a letter.
    for (const char* bytes :
         {"\x80", "a\xC3", "\xC0\x80", "\xE0\x9F\xBF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82x"}) {
        EXPECT_EQ(ozmMultiByteToWideChar(bytes, -1, nullptr, 0), 0) << testing::PrintToString(bytes);
    }
    for (const char16_t* units : {u"\xD800", u"\xD800x", u"\xDC00"})
        EXPECT_EQ(ozmWideCharToMultiByte(units, -1, nullptr, 0), 0);
}

TEST(Conversion, MeasuresAndRespectsTheBuffer) {
    char16_t wide[4] = {};
    EXPECT_EQ(ozmWideCharToMultiByte(u"é", -1, nullptr, 0), 3);
    // A length of 0 measures the text with its terminator, 3 + 1 units, yet gives 0 once a buffer
    // is passed.
    EXPECT_EQ(ozmMultiByteToWideChar("abc", 0, nullptr, 0), 4);
    EXPECT_EQ(ozmMultiByteToWideChar("abc", 0, wide, 4), 0);
    // The emoji takes two units, so these 7 bytes need 5 and are refused, while the next text
    // needs 1 + 2 + 1 and just fits.
    EXPECT_EQ(ozmMultiByteToWideChar("abc😀", 7, wide, 4), 0);
    EXPECT_EQ(ozmMultiByteToWideChar("a😀", -1, wide, 4), 4);
    EXPECT_EQ(viewOf(wide), u"a😀");
    EXPECT_EQ(ozmMultiByteBytes("a😀"), 2U);
}

TEST(Case, FoldsAsciiToLowerCaseOverUnsignedUnits) {
    // '_' is 0x5F, below 'b' (0x62) but above 'B' (0x42), so the order shows which way case is
    // folded.
    EXPECT_LT(compareIgnoringCase("A_B", "AB"), 0);
    EXPECT_LT(compareIgnoringCase("z", "é"), 0);
    EXPECT_LT(compareIgnoringCase(u"NAME", u"names"), 0);
    EXPECT_FALSE(equalsIgnoringCase(u"é", u"É"));
    EXPECT_EQ(CaseBlindHash()(u"Name"), CaseBlindHash()(u"nAME"));
}

TEST(ErrorText, NamesCodesAndTheLastSystemError) {
    EXPECT_EQ(viewOf(ozmErrorGetString(0x10005)), u"OZMERROR_INVALID_PARAMETER");
    EXPECT_EQ(ozmErrorGetString(33), nullptr);

    // The text stored is only 31 characters long, but the limit is 39: 25 for the message, 13 for
    // a bracketed code of eight hex digits, and the terminator.
    char16_t text[39];
    errno = ENOENT;
    EXPECT_EQ(GetLastErrorText(text, 39), 0);
    EXPECT_EQ(viewOf(text), u"No such file or directory (0x2)");
    // Set again because the calls in between may have changed errno.
    errno = ENOENT;
    EXPECT_EQ(GetLastErrorText(text, 38), -1);
    EXPECT_EQ(viewOf(text), u"");
}

}  // namespace
}  // namespace kelvor::test
