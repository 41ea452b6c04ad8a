// Strings, their conversions and their list; and return codes, which are little more than text.
#include "support/model/builders.h"
#include "support/model/captured_log.h"
#include "support/model/shown.h"

namespace kelvor::test {
namespace {

using testing::ElementsAre;

std::string shownStrings(const CIMList* list) {
    return rendered(getCIMStringListAsString, list);
}

// Three states are told apart: a null string shows as <NULL>, a string without a buffer as <no
// text>, and a buffer holding no characters as empty text.
TEST(String, OnlySomeOperationsKeepABufferForNoCharacters) {
    EXPECT_EQ(shown(newCIMString(u"")), "<no text>");
    EXPECT_EQ(shown(newCIMString(nullptr)), "<no text>");
    EXPECT_EQ(shown(createCIMStringFromChar(nullptr)), "<no text>");
    EXPECT_EQ(shown(createCIMStringFromChar("")), "");
    EXPECT_EQ(shown(newString(u"")), "");
    EXPECT_EQ(shown(copyCIMString(string(""))), "<no text>");
    EXPECT_EQ(shown(copyCIMString(nullptr)), "<NULL>");

    const OwnedString text(string("abc"));
    // An empty buffer does not count as empty here; only the missing buffer left by
    // createCIMString below does.
    EXPECT_TRUE(setCIMString(text.get(), u""));
    EXPECT_FALSE(isEmptyCIMString(text.get()));
    EXPECT_EQ(shown(createCIMString(text.get(), u"")), "0");
    EXPECT_TRUE(isEmptyCIMString(text.get()));
    EXPECT_EQ(shown(createCharFromCIMString(text.get())), "<NULL>");
    EXPECT_EQ(shown(createUpperCharFromCIMString(nullptr)), "<NULL>");
}

// The arguments point into the string being edited, so an operation that freed or overwrote the
// buffer too early would read lost text.
TEST(String, EditsMayReadTheStringThatTheyChange) {
    const OwnedString owner(string("a,É"));
    CIMString* text = owner.get();
    cimStringCat(text, text);
    EXPECT_EQ(shown(text), "a,Éa,É");
    // The text is a,Éa,É and offset 4 is its second comma, so ,É is appended.
    appendArrayToCIMString(text, text->buffer + 4);
    cimStringCopy(text, text);
    // Attaching the buffer the string already owns must not free it.
    attachCIMString(text, text->buffer);
    EXPECT_EQ(shown(text), "a,Éa,É,É");
    stripCIMString(text, u',');
    EXPECT_EQ(cimStringLength(text), 5U);
    // Only ASCII letters change case. É survives the lowering below, which gives aÉaÉÉ, and
    // setting from offset 1 then drops the first letter.
    makeCIMStringUpper(text);
    EXPECT_EQ(shown(text), "AÉAÉÉ");
    makeCIMStringLower(text);
    setCIMString(text, text->buffer + 1);
    EXPECT_EQ(shown(text), "ÉaÉÉ");
    clearCIMString(text);
    // With no buffer left, both edits have nothing to do and must still succeed.
    makeCIMStringUpper(text);
    EXPECT_TRUE(stripCIMString(text, u'a'));
    EXPECT_EQ(shown(text), "<no text>");
}

// The results are exactly -1, 0 or 1. A_B against AB changes sign because the underscore sorts
// after B but before b, so the case-blind comparison works on lower case. A string without text
// sorts after one with text.
TEST(String, Order) {
    const struct {
        const char16_t* a;
        const char16_t* b;
        int exact;
        int caseBlind;
    } cases[] = {
        {u"Key", u"KEY", 1, 0}, {u"A_B", u"AB", 1, -1}, {u"a", u"ab", -1, -1},   {u"", u"a", 1, 1},
        {u"", u"", 0, 0},       {u"É", u"é", -1, -1},   {u"\uFFFD", u"z", 1, 1},
    };
    for (const auto& [a, b, exact, caseBlind] : cases) {
        SCOPED_TRACE(narrow(a));
        EXPECT_EQ(cimStringCmp(newCIMString(a), newCIMString(b)), exact);
        EXPECT_EQ(cimStringCaseCmp(newCIMString(a), newCIMString(b)), caseBlind);
        EXPECT_EQ(cimStringCaseCmp(newCIMString(b), newCIMString(a)), -caseBlind);
    }

    const char unterminated[] = {'A', 'b'};
    // The array has no terminator, so the count of 2 is what keeps the comparison inside it.
    EXPECT_EQ(local_strncasecmp(unterminated, "aBc", 2), 0);
    EXPECT_LT(local_strncasecmp("ab", "aBc", 3), 0);
}

TEST(String, NarrowTextIsUtf8) {
    const CIMString* wide = createCIMStringFromChar("aé€😀");
    EXPECT_EQ(viewOf(wide), u"aé€😀");
    EXPECT_EQ(shown(createCharFromCIMString(wide)), "aé€😀");
    EXPECT_EQ(shown(createUpperCharFromCIMString(wide)), "Aé€😀");

    // Covers a stray continuation byte, a sequence cut short, an overlong form, an encoded
    // surrogate and a value beyond U+10FFFF.
    for (const char* malformed : {"\x80", "a\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80"})
        EXPECT_EQ(createCIMStringFromChar(malformed), nullptr);

    // Capturing starts after the loop, so the messages expected below come from the next two calls
    // alone.
    const CapturedLog log(kLogError);
    EXPECT_EQ(createCharFromWide(u"a\xD83D"), nullptr);
    // One bad input gives two messages, one from the conversion and one from the function that
    // called it.
    EXPECT_EQ(createCIMStringFromMulti("\xFF"), nullptr);
    EXPECT_THAT(log.messages(),
                ElementsAre("createCharFromWide: wcstombs failed", "createWideFromChar: mbstowcs failed",
                            "createCIMStringFromChar: createWideFromMulti failed"));
}

TEST(String, NamesOfNamespacesAndModules) {
    EXPECT_EQ(shown(newInternalNamespaceString(string("//root/cimv2"))), "root/cimv2");
    // Only slashes are given, so nothing remains after the leading ones are removed.
    EXPECT_EQ(shown(newInternalNamespaceString(string("//"))), "<no text>");
    EXPECT_EQ(shown(newPublicNamespaceString(string("root/cimv2"))), "/root/cimv2");
    EXPECT_EQ(shown(newPublicNamespaceString(string("/root"))), "/root");
    EXPECT_EQ(shown(resolveLibraryName(string("cmpihost"))), "cmpihost.so");
    EXPECT_EQ(shown(resolveLibraryName(newCIMStringEmpty())), "<NULL>");
    EXPECT_EQ(shown(resolveLibraryName(newString(std::string(258, 'x')))), "<NULL>");
}

TEST(StringList, Parsing) {
    // The second argument is a set of separators, so both the semicolon and the space split. Empty
    // pieces are dropped.
    EXPECT_EQ(shownStrings(parseCIMString(string(";a;;b c"), u"; ")), "[a,b,c]");
    EXPECT_EQ(shownStrings(parseCIMString(string(";;"), u";")), "[]");
    EXPECT_EQ(shownStrings(parseCIMString(newCIMStringEmpty(), u";")), "[]");
}

TEST(StringList, BuildingAndFinding) {
    const char* texts[] = {"x", nullptr, "Key", "\xFF"};
    // One text that is not UTF-8 makes the whole list fail. With a count of 3 it is left out, and
    // the null text becomes an empty item.
    EXPECT_EQ(newCIMStringListFromChar(texts, 4), nullptr);
    const OwnedList<CIMString> list(newCIMStringListFromChar(texts, 3));

    const OwnedString duplicate(string("KEY"));
    // Reports success but adds nothing, because Key is already there in another case. The caller
    // still owns the duplicate and uses it again below.
    EXPECT_TRUE(insertInCIMStringList(list.get(), duplicate.get()));
    EXPECT_TRUE(insertInCIMStringList(list.get(), string("new")));
    // Appending does not look for duplicates, so X is added although x is present.
    EXPECT_TRUE(appendWideToCIMStringList(list.get(), u"X"));
    appendToList(list.get(), nullptr);
    EXPECT_EQ(shownStrings(list.get()), "[x,(empty),Key,new,X,(null)]");

    uint32_t index = 99;
    // The exact search passes the empty and the null item without a match and leaves index as it
    // was.
    EXPECT_FALSE(findCIMString(list.get(), duplicate.get(), /*ignoreCase=*/0, &index));
    EXPECT_EQ(index, 99U);
    EXPECT_TRUE(findCIMString(list.get(), duplicate.get(), /*ignoreCase=*/1, &index));
    EXPECT_EQ(index, 2U);
}

TEST(ReturnCode, SuccessIsSharedAndNeverFreed) {
    ReturnCode* shared = newReturnCode(CIM_ERR_SUCCESS, u"dropped");
    // Freeing the shared success twice must have no effect, since the same pointer is compared and
    // read afterwards.
    EXPECT_TRUE(isSuccessfulFree(shared));
    EXPECT_TRUE(isSuccessfulLogFree(kLogError, shared));
    EXPECT_EQ(failure(CIM_ERR_SUCCESS, u"dropped"), shared);
    EXPECT_EQ(copyReturnCode(shared), shared);
    EXPECT_EQ(shown(shared), "0");
    // A separately made code with value 0 counts as success too.
    EXPECT_TRUE(isSuccessfulFree(gc::make<ReturnCode>()));
}

TEST(ReturnCode, NullCountsAsFailure) {
    const auto passOn = [](ReturnCode* result) -> ReturnCode* {
        // Must leave the lambda early with null; if null were taken for success, passOn would
        // return success().
        CIM_TRY(result);
        return success();
    };
    EXPECT_EQ(passOn(nullptr), nullptr);
    EXPECT_FALSE(isSuccessfulLogFree(kLogError, nullptr));
    EXPECT_EQ(shown(copyReturnCode(nullptr)), "1");
    EXPECT_EQ(shown(getFormattedStrFromRetCode(nullptr)), "CIM_ERR_FAILED");
}

TEST(ReturnCode, Texts) {
    const auto formatted = [](uint32_t code, const char16_t* message) {
        return shown(getFormattedStrFromRetCode(newReturnCode(code, message)));
    };
    EXPECT_EQ(formatted(4, nullptr), "CIM_ERR_INVALID_PARAMETER");
    EXPECT_EQ(formatted(20, u"x"), "CIM_ERR_NAMESPACE_NOT_EMPTY - x");
    // An empty message still brings the separator, while a null one, as for code 4, leaves it out.
    EXPECT_EQ(formatted(18, u""), "Unknown - ");
    EXPECT_EQ(formatted(21, u"x"), " - x");

    // Here %s takes UTF-16 and %hs narrow text, whereas in cimPrintMessage %s takes narrow text.
    EXPECT_EQ(shown(newReturnCodeFmt(6, u"%s %hs %d", u"wide", "narrow", -1)), "6 wide narrow -1");
    const std::u16string filler(510, u'x');
    // The message is cut to 511 units: 510 from the filler and the y, so z is lost.
    EXPECT_EQ(viewOf(newReturnCodeFmt(1, u"%lsyz", filler.c_str())->message), filler + u"y");
    // The emoji needs two units and only one is left, so it is dropped whole instead of leaving
    // half a surrogate pair.
    EXPECT_EQ(viewOf(newReturnCodeFmt(1, u"%ls😀", filler.c_str())->message), filler);
}

}  // namespace
}  // namespace kelvor::test
