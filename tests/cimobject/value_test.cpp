#include <cfloat>

#include "support/model/builders.h"
#include "support/model/shown.h"

namespace kelvor::test {
namespace {

CIMValue* reference(const char* className, CIMValue* keyValue) {
    return newCIMValue(kTypeReference, path(nullptr, "ns", className, listOf({key("k", keyValue)})));
}

TEST(Value, EveryTypeIsCopiedComparedAndPrinted) {
    constexpr const char* kNone = "<NULL>";
    const struct {
        CIMValue* value;
        const char* typeName;
        const char* wide;
        const char* narrow = wide;
    } cases[] = {
        {number<uint8_t>(kTypeUint8, 255), "UINT8", "255"},
        {number<int8_t>(kTypeSint8, -128), "SINT8", "-128"},
        {number<uint16_t>(kTypeUint16, 65535), "UINT16", "65535"},
        {number<int16_t>(kTypeSint16, -32768), "SINT16", "-32768"},
        {number(kTypeUint32, UINT32_MAX), "UINT32", "4294967295"},
        {number(kTypeSint32, INT32_MIN), "SINT32", "-2147483648"},
        {number(kTypeUint64, UINT64_MAX), "UINT64", "18446744073709551615"},
        {number(kTypeSint64, INT64_MIN), "SINT64", "-9223372036854775808"},
        {number(kTypeBoolean, 0x100), "BOOLEAN", "TRUE"},
        {number(kTypeBoolean, 0), "BOOLEAN", "FALSE"},
        {number(kTypeReal32, 0.1F), "REAL32", "0.100000"},
        {number(kTypeReal64, -2.0000005001), "REAL64", "-2.000001"},
        {number(kTypeChar16, u'€'), "CHAR16", "€"},
        {textValue("é\b\t\n\f\r\"'\\"), "STRING", R"("é\b\t\n\f\r\"\'\\")", "é\b\t\n\f\r\"'\\"},
        {textValue(""), "STRING", R"("")", ""},
        {newCIMValue(kTypeDateTime, u"00000001020304.000005:000 and more"), "DATETIME",
         "00000001020304.000005:000"},
        {newCIMValue(kTypeDateTime, u"1999"), "DATETIME", "1999"},
        {reference("A", reference("B", textValue("v"))), "REFERENCE", R"(/ns:A.k=/ns:B.k="v")", kNone},
        {newCIMValue(kTypeObject, newInstance(string("C"), string("ns"), listOf({property("a", uint32(1))}))),
         "OBJECT", "Instance of //ns/C { a=1 }", kNone},
        {newCIMValue(kTypeClass, newCIMClass(string("C"), nullptr, nullptr, nullptr, nullptr, nullptr)),
         "CLASS", "4 Invalid value type", kNone},
        {newCIMValue(kTypeNarrowText, real_dupChar("é")), "", "é", kNone},
        {array(kTypeString, {textValue("a"), textValue(nullptr)}), "STRING_ARRAY", R"(["a",(null)])", kNone},
    };
    for (const auto& [value, typeName, wide, bare] : cases) {
        SCOPED_TRACE(wide);
        const CIMType type = value->type;
        const bool comparable = type != kTypeObject && type != kTypeClass;
        EXPECT_EQ(narrow(viewOf(getTypeString(type))), typeName);

        const OwnedValue copy(copyCIMValue(value));
        EXPECT_EQ(isCIMValueEqual(value, copy.get()), comparable);
        freeCIMValue(value);
        EXPECT_EQ(value->type, kTypeEmpty);
        EXPECT_TRUE(value->isNull);
        EXPECT_FALSE(copy->isNull);
        EXPECT_EQ(shown(copy.get()), wide);
        EXPECT_EQ(shown(getCharFromCIMValue(copy.get())), bare);

        EXPECT_EQ(shown(setCIMValue(copy.get(), type, nullptr)), "0");
        const OwnedValue null(copyCIMValue(copy.get()));
        EXPECT_EQ(null->type, type);
        EXPECT_TRUE(null->isNull);
        EXPECT_EQ(isCIMValueEqual(null.get(), copy.get()), comparable);
        EXPECT_EQ(shown(null.get()), isArrayType(type) ? "[]" : "(null)");
        EXPECT_EQ(shown(getCharFromCIMValue(null.get())), kNone);
    }
}

TEST(Value, TheLargestRealIsPrintedWhole) {
    const CIMValue* largest = number(kTypeReal64, -DBL_MAX);
    const char* text = getCharFromCIMValue(largest);
    EXPECT_EQ(text, std::to_string(-DBL_MAX));
    EXPECT_EQ(shown(largest), text);
    EXPECT_TRUE(isCIMValueEqual(getCIMValueFromChar(kTypeReal64, text), largest));
}

TEST(Value, Equality) {
    const struct {
        CIMValue* a;
        CIMValue* b;
        bool equal;
    } cases[] = {
        {textValue("abc"), textValue("ABC"), true},
        {textValue(""), textValue(nullptr), false},
        {uint32(0), newCIMValueNULL(kTypeUint32), true},
        {uint32(1), number(kTypeSint32, 1), false},
        {number(kTypeUint64, 1ULL << 40), number(kTypeUint64, 1ULL << 41), false},
        {newCIMValue(kTypeEmpty, "opaque"), newCIMValueEmpty(), true},
        {reference("A", uint32(1)), reference("A", uint32(2)), false},
        {array(kTypeUint32, {uint32(1), uint32(2)}), array(kTypeUint32, {uint32(2), uint32(1)}), false},
        {array(kTypeUint32, {uint32(1), uint32(2)}), array(kTypeUint32, {uint32(1)}), false},
    };
    for (const auto& [a, b, equal] : cases) {
        EXPECT_EQ(isCIMValueEqual(a, b), equal) << shown(a);
        EXPECT_EQ(isCIMValueEqual(b, a), equal) << shown(a);
    }
}

TEST(Value, WhatCountsAsNull) {
    EXPECT_TRUE(newCIMValue(kTypeString, newCIMStringEmpty())->isNull);
    EXPECT_TRUE(newCIMValue(kTypeString, newCIMString(u""))->isNull);

    // Empty is a value: "" and [] stay apart from null through every copy.
    for (const CIMValue* empty : {newStringValue(u""), array(kTypeUint8, {}), array(kTypeString, {})}) {
        SCOPED_TRACE(shown(empty));
        EXPECT_FALSE(empty->isNull);
        const CIMValue* copy = copyCIMValue(empty);
        EXPECT_FALSE(copy->isNull);
        EXPECT_TRUE(isCIMValueEqual(copy, empty));
        const CIMValue* null = newCIMValueNULL(empty->type);
        EXPECT_TRUE(copyCIMValue(null)->isNull);
    }
    const CIMValue* nullArray = newCIMValueNULL(arrayOf(kTypeUint8));
    void* data = nullptr;
    getCIMValue(copyCIMValue(nullArray), &data);
    EXPECT_TRUE(isEmptyCIMList(static_cast<CIMList*>(data)));

    const CIMValue* opaque = newCIMValue(kTypeEmpty, "opaque");
    EXPECT_EQ(shown(opaque), "(empty)");
    EXPECT_EQ(shown(copyCIMValue(opaque)), "(null)");
}

TEST(Value, AnArrayKeepsItsElementsWhenOnlyItsTypeIsSet) {
    const OwnedValue value(array(kTypeNull, {uint32(1), uint32(2)}));
    EXPECT_EQ(shown(setCIMValue(value.get(), arrayOf(kTypeUint32), value->data.array)), "0");
    EXPECT_EQ(shown(value.get()), "[1,2]");
}

TEST(Value, SetTakesTheDataThatGetGives) {
    for (CIMValue* value :
         {uint32(7), textValue("a"), newCIMValue(kTypeDateTime, u"2024"), reference("A", uint32(1)),
          array(kTypeUint32, {uint32(1), uint32(2), uint32(3)})}) {
        const std::string before = shown(value);
        setCIMValueReferenceType(value, string("Target"));
        void* data = nullptr;
        uint32_t count = 99;
        ASSERT_EQ(shown(getCIMValue(value, &data, &count)), "0");
        EXPECT_EQ(count, isCIMValueArray(value) ? 3U : 0U);
        EXPECT_EQ(getCIMValueTypeSize(value), isCIMValueArray(value) ? 3U : 4U);

        EXPECT_EQ(shown(setCIMValue(value, value->type, data)), "0");
        const OwnedValue copy(copyCIMValue(value));
        freeCIMValue(value);
        EXPECT_EQ(shown(copy.get()), before);
        EXPECT_EQ(shown(copy->referenceClass), "Target");
    }
}

TEST(Value, AShortDateTimeIsPaddedWithZeros) {
    const char16_t* held = newCIMValue(kTypeDateTime, u"19")->data.dateTime;
    EXPECT_EQ(std::u16string(held, 26), u"19" + std::u16string(24, 0));
}

TEST(Value, TypesWithoutOperationsAreRefused) {
    const uint64_t data = 1;
    for (const CIMType type : {INT32_MIN, -4, kTypeInvalid, kTypeSingle, kTypeNull, 20, 99, 118, INT32_MAX}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(newCIMValue(type, nullptr), nullptr);
        EXPECT_EQ(newCIMValue(type, &data), nullptr);
        CIMValue* value = textValue("old");
        EXPECT_EQ(shown(setCIMValue(value, type, &data)), "1");
        EXPECT_EQ(value->type, kTypeEmpty);

        value->type = type;
        EXPECT_EQ(copyCIMValue(value), nullptr);
        EXPECT_FALSE(isCIMValueEqual(value, value));
        EXPECT_EQ(shown(value), "1");
        EXPECT_EQ(getTypeString(type) != nullptr, type >= kTypeInvalid && type <= kTypeNull);
    }
    EXPECT_EQ(getTypeString(arrayOf(kTypeNull)), nullptr);
}

TEST(Value, ReadFromText) {
    const struct {
        CIMType type;
        const char* text;
        const char* expected = "<NULL>";
    } cases[] = {
        {kTypeUint16, "65535", "65535"},
        {kTypeSint8, " -128 apples", "-128"},
        {kTypeUint64, "+18446744073709551615", "18446744073709551615"},
        {kTypeReal32, "1.5e2", "150.000000"},
        {kTypeChar16, "éx", "é"},
        {kTypeUint8, "256"},
        {kTypeUint32, "-1"},
        {kTypeSint32, "+-1"},
        {kTypeSint32, "x1"},
        {kTypeSint32, ""},
        {kTypeSint32, nullptr},
        {kTypeChar16, "😀"},
        {kTypeChar16, "\xC3"},
        {kTypeBoolean, "1"},
        {kTypeNarrowText, "1"},
    };
    for (const auto& [type, text, expected] : cases)
        EXPECT_EQ(shown(getCIMValueFromChar(type, text)), expected) << shown(text);
}

}  // namespace
}  // namespace kelvor::test
