// The text, by position:
//
//   time stamp  yyyymmddHHMMSS.mmmmmm+ooo   (or -ooo): the offset from UTC in minutes, east positive
//   interval    ddddddddHHMMSS.mmmmmm:000
#include "date_time.h"

namespace kelvor::cql {
namespace {

constexpr size_t kLength = 25;
constexpr int64_t kMicrosecondsPerSecond = 1'000'000;
constexpr int64_t kSecondsPerDay = 86'400;

/// The decimal number in text[at, at + count), of digits only.
bool digitsAt(std::u16string_view text, size_t at, size_t count, int64_t& number) {
    number = 0;
    for (const char16_t digit : text.substr(at, count)) {
        if (digit < u'0' || digit > u'9') return false;
        number = number * 10 + (digit - u'0');
    }
    return true;
}

bool isLeapYear(int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int64_t daysInMonth(int64_t year, int64_t month) {
    constexpr int64_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

/// Days from 1970-01-01 to the date of the proleptic Gregorian calendar.
int64_t daysSinceEpoch(int64_t year, int64_t month, int64_t day) {
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146'097 + dayOfEra - 719'468;
}

/// Hours, minutes and seconds at positions 8 to 13, as seconds.
bool readTimeOfDay(std::u16string_view text, int64_t& seconds) {
    int64_t hours = 0, minutes = 0, secs = 0;
    if (!digitsAt(text, 8, 2, hours) || !digitsAt(text, 10, 2, minutes) || !digitsAt(text, 12, 2, secs))
        return false;
    seconds = (hours * 60 + minutes) * 60 + secs;
    return hours < 24 && minutes < 60 && secs < 60;
}

}  // namespace

bool readDateTime(std::u16string_view text, DateTimeMeaning& meaning) {
    int64_t microseconds = 0, offset = 0, timeOfDay = 0;
    if (text.size() != kLength || text[14] != u'.' || !digitsAt(text, 15, 6, microseconds) ||
        !digitsAt(text, 22, 3, offset) || !readTimeOfDay(text, timeOfDay))
        return false;

    const char16_t sign = text[21];
    if (sign == u':') {
        int64_t days = 0;
        if (offset != 0 || !digitsAt(text, 0, 8, days)) return false;
        meaning = {true, (days * kSecondsPerDay + timeOfDay) * kMicrosecondsPerSecond + microseconds};
        return true;
    }
    if (sign != u'+' && sign != u'-') return false;

    int64_t year = 0, month = 0, day = 0;
    if (!digitsAt(text, 0, 4, year) || !digitsAt(text, 4, 2, month) || !digitsAt(text, 6, 2, day) ||
        month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return false;
    const int64_t minutesEast = sign == u'+' ? offset : -offset;
    const int64_t seconds = daysSinceEpoch(year, month, day) * kSecondsPerDay + timeOfDay - minutesEast * 60;
    meaning = {false, seconds * kMicrosecondsPerSecond + microseconds};
    return true;
}

}  // namespace kelvor::cql
