// The arithmetic of the civil calendar and of the fields of a CIM date-time, which the object model and
// the query engine share. No time zone but UTC enters: a time stamp carries its own offset.
#pragma once

#include <cstdint>

#include "ozmlib/export.h"

namespace kelvor {

inline constexpr int64_t kMicrosecondsPerSecond = 1'000'000;
inline constexpr int64_t kSecondsPerDay = 86'400;

/// Of the proleptic Gregorian calendar.
OZM_API bool isLeapYear(int64_t year);
/// Of a month from 1 to 12.
OZM_API int64_t daysInMonth(int64_t year, int64_t month);

/// Days from 1970-01-01 to the date, negative before. A month outside 1 to 12 carries into the year, and
/// a day outside the month into the days around it, as timegm carries them.
OZM_API int64_t daysSinceEpoch(int64_t year, int64_t month, int64_t day);

/// The numbers that the text of a date-time holds. An interval has days in place of a date.
struct DateTimeFields {
    int64_t year = 0;
    int64_t month = 0;
    int64_t day = 0;  ///< Of the month, or the days of an interval.
    int64_t hours = 0;
    int64_t minutes = 0;
    int64_t seconds = 0;
    int64_t microseconds = 0;
    int64_t minutesEast = 0;  ///< A time stamp's offset from UTC.
};

/// A time stamp's microseconds since 1970-01-01 00:00:00 UTC, negative before. Fields out of range carry.
OZM_API int64_t timestampMicroseconds(const DateTimeFields& fields);
/// An interval's length in microseconds.
OZM_API int64_t intervalMicroseconds(const DateTimeFields& fields);

}  // namespace kelvor
