/*
 * Checks the calendar arithmetic against timegm and against worked timestamps.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "ozmlib.h"

namespace kelvor::test {
namespace {

TEST(Calendar, CountsDaysAsTheSystemDoesAndCarriesFieldsOutOfRangeAlike) {
    // Every month and day that the two digits of a date-time can hold, across leap rules and 1970.
    for (const int year : {1600, 1899, 1900, 1969, 1970, 1999, 2000, 2024, 2100, 9999}) {
        // Tries each month from 0 to 13 and then widens the stride: 13 is followed by 15, and 27
        // by 30.
        for (int month = 0; month <= 99; month += 1 + month / 13) {
            for (const int day : {0, 1, 28, 29, 30, 31, 32, 99}) {
                // tm counts months from 0 and years from 1900, and timegm carries what is out of
                // range: month 0 is December of the year before. The time is midnight, so the
                // division is exact before 1970 too.
                std::tm fields{.tm_mday = day, .tm_mon = month - 1, .tm_year = year - 1900};
                const int64_t expected = timegm(&fields) / kSecondsPerDay;
                EXPECT_EQ(daysSinceEpoch(year, month, day), expected) << year << "-" << month << "-" << day;
            }
        }
    }
}

TEST(Calendar, TurnsTheFieldsOfADateTimeIntoMicroseconds) {
    const DateTimeFields noonInParis = {
        .year = 2024, .month = 2, .day = 29, .hours = 12, .microseconds = 5, .minutesEast = 60};
    // Sixty minutes east are subtracted: noon there is 11:00 UTC.
    EXPECT_EQ(timestampMicroseconds(noonInParis), (1'709'208'000 - 3600) * kMicrosecondsPerSecond + 5);
    // The last second of 1969 is one second below zero.
    EXPECT_EQ(timestampMicroseconds(
                  {.year = 1969, .month = 12, .day = 31, .hours = 23, .minutes = 59, .seconds = 59}),
              -kMicrosecondsPerSecond);
    EXPECT_EQ(intervalMicroseconds({.day = 2, .hours = 1, .minutes = 2, .seconds = 3, .microseconds = 4}),
              ((2 * 24 + 1) * 3600 + 2 * 60 + 3) * kMicrosecondsPerSecond + 4);
    EXPECT_EQ(daysInMonth(2024, 2), 29);
    EXPECT_EQ(daysInMonth(2100, 2), 28);
    EXPECT_TRUE(isLeapYear(2000));
    EXPECT_FALSE(isLeapYear(1900));
}

}  // namespace
}  // namespace kelvor::test
