/*
 * Sends CMPI values from C++ through the Java bridge and compares what comes back: type, state,
 * and either bytes or text. Each test does its bridge work in the callback given to asProvider,
 * where the broker makes arrays, instances, arguments and date-times. A value is stored in such a
 * holder and read again, so both directions of the conversion run. The tests also pin the status
 * text for refused values and the time zone arithmetic of date-times.
 */
#include <cfloat>
#include <cstdlib>
#include <cstring>

#include "bridge_fixture.h"
#include "ozmlib/guards.h"

namespace kelvor::test {
namespace {

class Values : public BridgeTest {
protected:
    /// The bytes of a number, or how Java shows an object.
    std::string content(CMPIType type, const CMPIValue& value) const {
        // An encapsulated type holds a pointer to an object, and the object that comes back may
        // have another address, so its Java text is compared instead.
        if (type & CMPI_ENC) return shown(value.dataPtr.ptr);
        // Takes all eight bytes, so a one-byte boolean is equal only if the seven bytes beside it
        // are equal too.
        return {reinterpret_cast<const char*>(&value), sizeof value.uint64};
    }
};

template <typename T>
CMPIValue valueOf(T member) {
    // Clears the bytes that a small member leaves untouched. Without this, content() would compare
    // indeterminate bytes.
    CMPIValue value{.dataPtr = {}};
    std::memcpy(&value, &member, sizeof member);
    return value;
}

TEST_F(Values, EveryTypeReachesJavaAndComesBackAloneAndInAnArray) {
    asProvider([&](const ProbeCall& call) {
        const struct {
            CMPIType type;
            CMPIValue value;
            std::string inJava;
        } kCases[] = {
            {CMPI_boolean, valueOf<CMPIBoolean>(1), "true"},
            {CMPI_char16, valueOf(u'€'), "\"€\""},
            {CMPI_real32, valueOf(-FLT_MAX), "-3.4028235E38"},
            {CMPI_real64, valueOf(DBL_MIN), "2.2250738585072014E-308"},
            {CMPI_uint8, valueOf<CMPIUint8>(UINT8_MAX), "255"},
            {CMPI_uint16, valueOf<CMPIUint16>(UINT16_MAX), "65535"},
            {CMPI_uint32, valueOf(UINT32_MAX), "4294967295"},
            {CMPI_uint64, valueOf(UINT64_MAX), "18446744073709551615"},
            {CMPI_sint8, valueOf<CMPISint8>(INT8_MIN), "-128"},
            {CMPI_sint16, valueOf<CMPISint16>(-2), "-2"},
            {CMPI_sint32, valueOf(INT32_MIN), "-2147483648"},
            {CMPI_sint64, valueOf(INT64_MIN), "-9223372036854775808"},
            {CMPI_string, valueOf(CMNewString(broker, "å𝄞z", nullptr)), "\"å𝄞z\""},
            {CMPI_string, valueOf(CMNewString(broker, "", nullptr)), "\"\""},
            {CMPI_dateTime, valueOf(CMNewDateTimeFromChars(broker, "20240229235959.000001-300", nullptr)),
             "\"20240229235959.000001-300\""},
            {CMPI_ref, valueOf(call.path), R"("ns:Disk.Id=\"a\"")"},
            {CMPI_instance, valueOf(newInstance("Inner")), R"("ns:Inner{}")"},
        };
        for (const auto& each : kCases) {
            SCOPED_TRACE(each.inJava);
            CMPIArray* array = CMNewArray(broker, 2, each.type, nullptr);
            // Index 0 is never set, so each array also carries a null: for 255 the text below is
            // ns:C{One=255,Many={null,255}}.
            CMSetArrayElementAt(array, 1, &each.value, each.type);
            const CMPIInstance* instance = newInstance("C");
            CMSetProperty(instance, "One", &each.value, each.type);
            CMSetProperty(instance, "Many", &array, each.type | CMPI_ARRAY);
            EXPECT_EQ(shown(instance), "ns:C{One=" + each.inJava + ",Many={null," + each.inJava + "}}");

            // Stored as "Many" and read as "many": property names are found in any letter case.
            const CMPIData many = CMGetProperty(instance, "many", nullptr);
            ASSERT_EQ(many.type, each.type | CMPI_ARRAY);
            EXPECT_EQ(CMGetArrayType(many.value.array, nullptr), each.type);
            EXPECT_EQ(CMGetArrayCount(many.value.array, nullptr), 2U);
            EXPECT_EQ(CMGetArrayElementAt(many.value.array, 0, nullptr).state, CMPI_nullValue);
            for (const CMPIData& data : {CMGetProperty(instance, "one", nullptr),
                                         CMGetArrayElementAt(many.value.array, 1, nullptr)}) {
                // The type must hold before content() reads the value, because it selects the
                // union member. A failed ASSERT leaves the callback.
                ASSERT_EQ(data.type, each.type);
                EXPECT_EQ(data.state, CMPI_goodValue);
                EXPECT_EQ(content(each.type, data.value), content(each.type, each.value));
            }
        }
    });
}

TEST_F(Values, CharsComeBackAsStrings) {
    asProvider([&](const ProbeCall&) {
        CMPIArray* array = CMNewArray(broker, 1, CMPI_charsA, nullptr);
        // For CMPI_chars the argument is the text itself, not the address of a CMPIValue. It comes
        // back as CMPI_string.
        CMSetArrayElementAt(array, 0, "𝄞", CMPI_chars);
        const CMPIArgs* args = CMNewArgs(broker, nullptr);
        CMAddArg(args, "Texts", &array, CMPI_charsA);

        const CMPIData data = CMGetArg(args, "Texts", nullptr);
        ASSERT_EQ(data.type, CMPI_stringA);
        EXPECT_EQ(text(CMGetArrayElementAt(data.value.array, 0, nullptr).value.string), "𝄞");
    });
}

TEST_F(Values, NullsAreNullAndBadValuesAreRefused) {
    asProvider([&](const ProbeCall&) {
        const CMPIArray* array = CMNewArray(broker, 1, CMPI_string, nullptr);
        for (const CMPIType type : {CMPI_null, CMPI_boolean, CMPI_uint64, CMPI_real32, CMPI_string,
                                    CMPI_chars, CMPI_dateTime, CMPI_ref, CMPI_instance, CMPI_uint8A}) {
            // Puts a value back first, so that the null seen below comes from this round's call
            // and not from an earlier one.
            CMSetArrayElementAt(array, 0, "not null", CMPI_chars);
            EXPECT_EQ(text(CMSetArrayElementAt(array, 0, nullptr, type)), "0") << type;
            EXPECT_EQ(CMGetArrayElementAt(array, 0, nullptr).state, CMPI_nullValue) << type;
        }

        // A value that is present but holds a null pointer is refused, unlike the null value
        // pointer accepted above.
        const CMPIValue none{.dataPtr = {}};
        const auto set = [&](const void* value, CMPIType type) {
            return text(CMSetArrayElementAt(array, 0, value, type));
        };
        EXPECT_EQ(set(&none, CMPI_args), "1 4608 is an unknown type.");
        EXPECT_EQ(set(&none, CMPI_ARRAY), "1 8192 is an unknown type.");
        EXPECT_EQ(set(&none, CMPI_ref), "60 Object is NULL.");
        EXPECT_EQ(set(&none, CMPI_string),
                  "1 createValueFromCMPIValue: Could not get jstring from CMPIString");
        EXPECT_EQ(set("a\xFF", CMPI_chars), "1 Text is not UTF-8: a\uFFFD");
        EXPECT_THAT(STATUS_OF(CMGetArrayElementAt, array, 1), StartsWith("1 java.lang.IndexOutOfBounds"));
        // This count is larger than a Java int can hold. Only the start of the text is compared,
        // as Java words the rest.
        EXPECT_THAT(STATUS_OF(CMNewArray, broker, UINT32_MAX, CMPI_uint8), StartsWith("1 java.lang."));
    });
}

TEST_F(Values, ADateTimeNamesTheSameInstantInSummerAndWinter) {
    // In a POSIX TZ string a positive offset lies west of Greenwich, so NST3:30 turns 12:00 UTC
    // into 08:30 with offset -210. The interval of 90,061.5 seconds is 1 day, 1 hour, 1 minute and
    // 1.5 seconds.
    const struct {
        const char* zone;
        CMPIUint64 microseconds;
        CMPIBoolean interval;
        const char* text;
    } kCases[] = {
        {"CET-1CEST,M3.5.0,M10.5.0/3", 0, 0, "19700101010000.000000+060"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", 1'719'835'200'000'042, 0, "20240701140000.000042+120"},
        {"NST3:30", 1'719'835'200'000'000, 0, "20240701083000.000000-210"},
        {"UTC0", 1'000'000, 0, "19700101000001.000000+000"},
        {"UTC0", 90'061'500'000, 2, "00000001010101.500000:000"},
    };
    const ScopeGuard resetZone([] { unsetenv("TZ"); });
    asProvider([&](const ProbeCall&) {
        for (const auto& each : kCases) {
            setenv("TZ", each.zone, 1);
            const CMPIDateTime* time =
                CMNewDateTimeFromBinary(broker, each.microseconds, each.interval, nullptr);
            ASSERT_TRUE(time) << each.text;
            EXPECT_EQ(text(CMGetStringFormat(time, nullptr)), each.text);
            EXPECT_EQ(CMGetBinaryFormat(time, nullptr), each.microseconds);
            // The input may be any nonzero number, such as 2, so only its truth is compared.
            EXPECT_EQ(CMIsInterval(time, nullptr), each.interval != 0);
        }
        const CMPIUint64 now = CMGetBinaryFormat(CMNewDateTime(broker, nullptr), nullptr) / 1'000'000;
        EXPECT_NEAR(now, std::time(nullptr), 60);

        // INT64_MAX microseconds reach about 292,000 years past 1970, while a CIM date-time has
        // four digits for the year.
        EXPECT_EQ(STATUS_OF(CMNewDateTimeFromBinary, broker, INT64_MAX, 0),
                  "1 _dateTimeFrom1970EpochBinary: wcsftime failed");
        for (const char* bad :
             {"20230229000000.000000+000", "yesterday", static_cast<const char*>(nullptr)}) {
            EXPECT_THAT(STATUS_OF(CMNewDateTimeFromChars, broker, bad), StartsWith("1 java."));
        }
    });
}

}  // namespace
}  // namespace kelvor::test
