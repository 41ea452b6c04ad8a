#include "ozmlib/calendar.h"

namespace kelvor {
namespace {

constexpr int64_t kMonthsPerYear = 12;

/// The number of seconds of the time of day.
int64_t secondsOfDay(const DateTimeFields& fields) {
    return (fields.hours * 60 + fields.minutes) * 60 + fields.seconds;
}

/// The quotient rounded down, for a negative dividend too.
int64_t floorDivision(int64_t dividend, int64_t divisor) {
    return dividend / divisor - (dividend % divisor < 0);
}

}  // namespace

bool isLeapYear(int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int64_t daysInMonth(int64_t year, int64_t month) {
    constexpr int64_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

int64_t daysSinceEpoch(int64_t year, int64_t month, int64_t day) {
    const int64_t carried = floorDivision(month - 1, kMonthsPerYear);
    year += carried;
    month -= carried * kMonthsPerYear;
    // Counted in years that begin in March, so that a leap day ends its year.
    year -= month <= 2;
    const int64_t era = floorDivision(year, 400);
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146'097 + dayOfEra - 719'468;
}

int64_t timestampMicroseconds(const DateTimeFields& fields) {
    const int64_t seconds = daysSinceEpoch(fields.year, fields.month, fields.day) * kSecondsPerDay +
                            secondsOfDay(fields) - fields.minutesEast * 60;
    return seconds * kMicrosecondsPerSecond + fields.microseconds;
}

int64_t intervalMicroseconds(const DateTimeFields& fields) {
    return (fields.day * kSecondsPerDay + secondsOfDay(fields)) * kMicrosecondsPerSecond +
           fields.microseconds;
}

}  // namespace kelvor
