/*
 * Checks date-time texts of 25 characters in both their forms, timestamps with an offset in
 * minutes and intervals ending in ":000". written() turns a count of microseconds into text and
 * countOf() turns text back, so one table row can test both directions. inZone() sets the
 * process's time zone for as long as its guard lives. The remaining tests cover validation, short
 * input, comparison and reading from a property.
 */
#include <cstdlib>

#include "ozmlib/guards.h"
#include "support/model/builders.h"
#include "support/model/shown.h"

namespace kelvor::test {
namespace {

constexpr uint64_t kSecond = 1'000'000;
// Zone rules of this form count hours west of UTC, so CET-1 is 60 minutes ahead. Summer time runs
// from the last Sunday in March to the last in October.
constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";

// The caller must keep the returned guard in a variable, or TZ would be unset again at once.
auto inZone(const char* zone) {
    setenv("TZ", zone, 1);
    return ScopeGuard([] { unsetenv("TZ"); });
}

// Gives the text on success and otherwise the shown error, so both outcomes can be compared as
// strings.
std::string written(uint64_t microseconds, int isInterval) {
    CIMDateTime text;
    const ReturnCode* result = newDateTimeFrom1970EpochBinary(text, microseconds, isInterval);
    return succeeded(result) ? narrow(text) : shown(result);
}

std::optional<uint64_t> countOf(const std::string& text) {
    uint64_t microseconds = 0;
    if (!isSuccessfulFree(get1970EpochFromDateTime(createWideFromChar(text.c_str()), &microseconds)))
        return {};
    return microseconds;
}

TEST(DateTime, TimestampsCarryTheOffsetInForce) {
    // Both moments are noon UTC, on 1 January and 1 July 2024, so Berlin shows 13:00 with +060 and
    // 14:00 with +120.
    constexpr uint64_t kJanuary = 1704110400 * kSecond + 42;
    constexpr uint64_t kJuly = 1719835200 * kSecond + 999'999;
    // The rows include the first and last second that can be written, offsets of half an hour, and
    // a local date before 1970 for moment 0. NDT is 2:30 behind UTC, hence 09:30 and -150.
    const struct {
        const char* zone;
        uint64_t moment;
        const char* text;
    } cases[] = {
        {"UTC0", 0, "19700101000000.000000+000"},
        {"UTC0", 253402300799 * kSecond, "99991231235959.000000+000"},
        {kBerlin, kJanuary, "20240101130000.000042+060"},
        {kBerlin, kJuly, "20240701140000.999999+120"},
        {"IST-5:30", kJuly, "20240701173000.999999+330"},
        {"NST3:30NDT,M3.2.0,M11.1.0", kJuly, "20240701093000.999999-150"},
        {"EST5", 0, "19691231190000.000000-300"},
    };
    for (const auto& [zone, moment, text] : cases) {
        const auto restore = inZone(zone);
        EXPECT_EQ(written(moment, 0), text);
        EXPECT_EQ(countOf(text), moment);
    }
    // This count lies more than 500,000 years ahead, far beyond a year of four digits.
    EXPECT_EQ(written(UINT64_MAX, 0), "1 _dateTimeFrom1970EpochBinary: wcsftime failed");
    // A moment before 1970 has no unsigned count, so it is refused.
    EXPECT_EQ(countOf("19691231235959.000000+000"), std::nullopt);
    // Asterisks in the microseconds count as zero.
    EXPECT_EQ(countOf("19700101000001.******+000"), kSecond);
}

TEST(DateTime, TodayIsNowInAnyZone) {
    // Three hours ahead plus one for summer time give +240. Summer begins at the start of the year
    // and would end 25 hours into its last day, so it never lapses.
    const auto restore = inZone("XST-3XDT,0/0,J365/25");  // Summer time all year.
    const std::time_t before = std::time(nullptr);
    CIMDateTime today;
    ASSERT_EQ(shown(newDateTimeToday(today)), "0");
    EXPECT_THAT(narrow(today), testing::EndsWith("+240"));
    std::time_t seconds = 0;
    ASSERT_EQ(shown(getTimeFromDateTime(today, &seconds)), "0");
    // The current second may pass between the calls, so the result is held between two readings of
    // the clock.
    EXPECT_GE(seconds, before);
    EXPECT_LE(seconds, std::time(nullptr) + 1);
}

TEST(DateTime, Intervals) {
    // The longest interval is one microsecond short of 100,000,000 days, as the day field has
    // eight digits.
    constexpr uint64_t kLongest = 100'000'000ULL * 86'400 * kSecond - 1;
    // 90,061 seconds are one day, one hour, one minute and one second, with one microsecond left
    // over.
    EXPECT_EQ(written(90'061'000'001, 1), "00000001010101.000001:000");
    EXPECT_EQ(countOf("00000001010101.000001:000"), 90'061'000'001U);
    EXPECT_EQ(written(kLongest, 1), "99999999235959.999999:000");
    EXPECT_EQ(countOf("99999999235959.999999:000"), kLongest);
    EXPECT_EQ(written(kLongest + 1, 1), "1 _intervalFrom1970EpochBinary: failed to convert binary");
    EXPECT_EQ(countOf("00000000****01.******:000"), kSecond);
}

TEST(DateTime, ValidationLooksOnlyAtTheFrame) {
    CIMDateTime buffer;
    // An x among the digits passes, and whatever follows the 25th character is cut off.
    EXPECT_EQ(shown(newDateTimeFromString(u"202x0101120000.******+060 and more", buffer)), "0");
    EXPECT_EQ(narrow(buffer), "202x0101120000.******+060");
    EXPECT_EQ(shown(newDateTimeFromString(nullptr, buffer)), "0");
    EXPECT_EQ(narrow(buffer), "00000000000000.000000:000");
    // The buffer receives the text even though the call fails.
    EXPECT_EQ(shown(newDateTimeFromString(u"2024", buffer)),
              "1 newDateTimeFromString: Could not convert 2024");
    EXPECT_EQ(narrow(buffer), "2024");

    // The format check itself does not cut: one character too many, a wrong decimal mark or a
    // wrong sign is refused.
    for (const char16_t* text :
         {u"20240101120000.000000+0600", u"20240101120000,000000+060", u"20240101120000.000000/060"})
        EXPECT_FALSE(isValidCIMDateTimeFormat(text)) << narrow(text);
}

TEST(DateTime, NoReaderPassesTheEndOfAShortText) {
    const std::string whole = "00000001010101.000001:000";
    // Tries every proper prefix, the empty one included. With a block of just its size, a read at
    // a fixed position would leave the block.
    for (size_t length = 0; length < whole.size(); ++length) {
        const char16_t* text =
            createWideFromChar(whole.substr(0, length).c_str());  // A block of just its size.
        std::tm fields{};
        EXPECT_FALSE(isValidCIMDateTimeFormat(text));
        EXPECT_FALSE(isDateTimeInterval(text));
        EXPECT_EQ(shown(getTMFromDateTime(text, &fields)), "1");
        EXPECT_EQ(countOf(whole.substr(0, length)), std::nullopt);
        EXPECT_FALSE(isDateTimeEqual(text, widen(whole).c_str()));
    }
}

TEST(DateTime, Comparison) {
    // The second argument is the one asked about: isDateTimeBefore(a, b) tells whether b is before
    // a. In the second row a is 13:00 UTC and b one second earlier. Microseconds are ignored, and
    // one day equals 24 hours. Times before 1970 and intervals can be unequal and still have no
    // order.
    const struct {
        const char16_t* a;
        const char16_t* b;
        bool equal;
        bool bIsBefore;
    } cases[] = {
        {u"20240101120000.000000+060", u"20240101110000.999999+000", true, false},
        {u"20240101120000.000000-060", u"20240101125959.000000+000", false, true},
        {u"19500101000000.000000+000", u"19500101000000.000000+000", true, false},
        {u"19500101000001.000000+000", u"19500101000000.000000+000", false, false},
        {u"00000001000000.000000:000", u"00000000240000.000000:000", true, false},
        {u"00000000000002.000000:000", u"00000000000001.000000:000", false, false},
    };
    for (const auto& [a, b, equal, bIsBefore] : cases) {
        SCOPED_TRACE(narrow(a));
        EXPECT_EQ(isDateTimeEqual(a, b), equal);
        EXPECT_EQ(isDateTimeBefore(a, b), bIsBefore);
        EXPECT_EQ(isDateTimeAfter(b, a), bIsBefore);
        EXPECT_FALSE(isDateTimeAfter(a, b));
    }
}

TEST(DateTime, FromAProperty) {
    CIMDateTime buffer;
    // The text is taken over as it is, without a check of its format; only a null value or another
    // type is refused.
    EXPECT_EQ(shown(getDateTimeFromProperty(buffer, property("p", newCIMValue(kTypeDateTime, u"2024")))),
              "0");
    EXPECT_EQ(narrow(buffer), "2024");
    for (CIMValue* value : {newCIMValueNULL(kTypeDateTime), textValue("2024")})
        EXPECT_EQ(getDateTimeFromProperty(buffer, property("p", value))->code, CIM_ERR_TYPE_MISMATCH);
}

}  // namespace
}  // namespace kelvor::test
