// The text, by position:
//
//   time stamp  yyyymmddHHMMSS.mmmmmm+ooo   (or -ooo): the offset from UTC in minutes, east positive
//   interval    ddddddddHHMMSS.mmmmmm:000
#include "date_time.h"

#include "ozmlib/calendar.h"

namespace kelvor::cql {
namespace {

constexpr size_t kLength = 25;

/// The decimal number in text[at, at + count), of digits only.
bool digitsAt(std::u16string_view text, size_t at, size_t count, int64_t& number) {
    number = 0;
    for (const char16_t digit : text.substr(at, count)) {
        if (digit < u'0' || digit > u'9') return false;
        number = number * 10 + (digit - u'0');
    }
    return true;
}

/// Hours, minutes and seconds at positions 8 to 13, and the microseconds after the point.
bool readTimeOfDay(std::u16string_view text, DateTimeFields& fields) {
    if (!digitsAt(text, 8, 2, fields.hours) || !digitsAt(text, 10, 2, fields.minutes) ||
        !digitsAt(text, 12, 2, fields.seconds) || text[14] != u'.' ||
        !digitsAt(text, 15, 6, fields.microseconds))
        return false;
    return fields.hours < 24 && fields.minutes < 60 && fields.seconds < 60;
}

}  // namespace

bool readDateTime(std::u16string_view text, DateTimeMeaning& meaning) {
    DateTimeFields fields;
    int64_t offset = 0;
    if (text.size() != kLength || !readTimeOfDay(text, fields) || !digitsAt(text, 22, 3, offset))
        return false;

    const char16_t sign = text[21];
    if (sign == u':') {
        if (offset != 0 || !digitsAt(text, 0, 8, fields.day)) return false;
        meaning = {true, intervalMicroseconds(fields)};
        return true;
    }
    if (sign != u'+' && sign != u'-') return false;

    if (!digitsAt(text, 0, 4, fields.year) || !digitsAt(text, 4, 2, fields.month) ||
        !digitsAt(text, 6, 2, fields.day) || fields.month < 1 || fields.month > 12 || fields.day < 1 ||
        fields.day > daysInMonth(fields.year, fields.month))
        return false;
    fields.minutesEast = sign == u'+' ? offset : -offset;
    meaning = {false, timestampMicroseconds(fields)};
    return true;
}

}  // namespace kelvor::cql
