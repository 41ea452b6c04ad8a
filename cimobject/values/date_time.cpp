// Date-times, by the position of their characters:
//
//     0         1         2
//     0123456789012345678901234
//     yyyymmddHHMMSS.mmmmmm+UUU    a timestamp; UUU is its offset from UTC in minutes
//     ddddddddHHMMSS.mmmmmm:000    an interval
#include "cimapi/date_time.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>

#include "cimapi/conveniences.h"
#include "ozmlib/calendar.h"
#include "ozmlib/format.h"
#include "ozmlib/system.h"
#include "runtime/failure.h"

using namespace kelvor;
using namespace kelvor::cim;

namespace {

constexpr size_t kSize = std::extent_v<CIMDateTime>;
constexpr size_t kLength = kSize - 1;
constexpr size_t kPointPosition = 14;
constexpr size_t kSignPosition = 21;

struct Field {
    size_t position;
    size_t width;
};

constexpr Field kYear{0, 4};
constexpr Field kMonth{4, 2};
constexpr Field kDay{6, 2};
constexpr Field kDays{0, 8};
constexpr Field kHours{8, 2};
constexpr Field kMinutes{10, 2};
constexpr Field kSeconds{12, 2};
constexpr Field kMicroseconds{15, 6};
constexpr Field kOffset{22, 3};

// In microseconds.
constexpr uint64_t kOneSecond = 1'000'000;
constexpr uint64_t kOneMinute = 60 * kOneSecond;
constexpr uint64_t kOneHour = 60 * kOneMinute;
constexpr uint64_t kOneDay = 24 * kOneHour;

constexpr int kSecondsPerMinute = 60;
constexpr int kFirstTmYear = 1900;
constexpr int kLastYear = 9999;
constexpr uint64_t kMostDays = 99'999'999;

bool isComplete(const char16_t* text) {
    return prefixOf(text, kLength).size() == kLength;
}

/// The number with which a field of a complete text starts; 0 when there is none, as in "******".
int numberIn(const char16_t* text, Field field) {
    int number = 0;
    for (const char16_t unit : std::u16string_view(text + field.position, field.width)) {
        if (!isAsciiDigit(unit)) break;
        number = number * 10 + (unit - u'0');
    }
    return number;
}

uint64_t microsecondsIn(const char16_t* text, const char16_t* messageIfNone) {
    if (!isAsciiDigit(text[kMicroseconds.position])) CIM_LOG(kLogError, messageIfNone, text);
    return numberIn(text, kMicroseconds);
}

uint64_t intervalLength(const char16_t* text) {
    const DateTimeFields fields = {
        .day = numberIn(text, kDays),
        .hours = numberIn(text, kHours),
        .minutes = numberIn(text, kMinutes),
        .seconds = numberIn(text, kSeconds),
        .microseconds = static_cast<int64_t>(
            microsecondsIn(text, u"_get1970EpochFromInterval: Failed to convert seconds in %ls")),
    };
    return intervalMicroseconds(fields);
}

/// a - b; nothing unless both are timestamps from 1970 on.
std::optional<std::time_t> secondsBetween(const char16_t* a, const char16_t* b) {
    std::time_t first = 0;
    std::time_t second = 0;
    if (!isSuccessfulFree(getTimeFromDateTime(a, &first)) ||
        !isSuccessfulFree(getTimeFromDateTime(b, &second)))
        return std::nullopt;
    return first - second;
}

ReturnCode* writeInterval(char16_t* buffer, uint64_t length) {
    if (length / kOneDay > kMostDays)
        return failure(CIM_ERR_FAILED, u"_intervalFrom1970EpochBinary: failed to convert binary");
    ozmswprintf(buffer, kSize, u"%08llu%02llu%02llu%02llu.%06llu:000", length / kOneDay,
                length % kOneDay / kOneHour, length % kOneHour / kOneMinute, length % kOneMinute / kOneSecond,
                length % kOneSecond);
    return success();
}

OZMERROR toLocalTime(uint64_t moment, std::tm& local) {
    tzset();
    return ozmDateTimeToTM(static_cast<std::time_t>(moment / kOneSecond), &local);
}

/// False when the year does not fit.
bool writeTimestamp(char16_t* buffer, const std::tm& local, uint64_t moment) {
    const int year = local.tm_year + kFirstTmYear;
    if (year > kLastYear) return false;
    const auto offset = static_cast<int>(local.tm_gmtoff / kSecondsPerMinute);
    ozmswprintf(buffer, kSize, u"%04d%02d%02d%02d%02d%02d.%06llu%ls%03d", year, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, moment % kOneSecond,
                offset < 0 ? u"-" : u"+", std::abs(offset));
    return true;
}

ReturnCode* writeMoment(char16_t* buffer, uint64_t moment) {
    std::tm local{};
    if (toLocalTime(moment, local) != OZMERROR_SUCCESS)
        return failure(CIM_ERR_FAILED, u"_dateTimeFrom1970EpochBinary: could not convert time");
    if (!writeTimestamp(buffer, local, moment))
        return failure(CIM_ERR_FAILED, u"_dateTimeFrom1970EpochBinary: wcsftime failed");
    return success();
}

}  // namespace

int isValidCIMDateTimeFormat(const char16_t* text) {
    if (prefixOf(text, kSize).size() != kLength)
        return failed(u"Invalid Datetime: Expected 26 characters with NULL Terinator");
    if (text[kPointPosition] != u'.') return failed(u"Invalid DateTime.  Expected '.' at 15 place");
    if (const char16_t sign = text[kSignPosition]; sign != u'+' && sign != u'-' && sign != u':')
        return failed(u"Invalid Datetime: Expected '+', '-' or ':' at digit 22");
    return 1;
}

int isDateTimeInterval(const char16_t* text) {
    return isComplete(text) && std::u16string_view(text, kLength).ends_with(u":000");
}

// ---- Writing

void zeroCIMDateTime(char16_t* buffer) {
    std::ranges::copy(u"00000000000000.000000:000", buffer);
}

ReturnCode* newDateTimeFromString(const char16_t* text, char16_t* buffer) {
    newDateTimeFromDateTime(buffer, text);
    if (isValidCIMDateTimeFormat(buffer)) return success();
    return logged(newReturnCodeFmt(CIM_ERR_FAILED, u"newDateTimeFromString: Could not convert %ls", text));
}

ReturnCode* newDateTimeFromDateTime(char16_t* buffer, const char16_t* source) {
    CIMDateTime copy{};  // Zero after a short text, as the repository stores and hashes every byte.
    if (source) {
        std::ranges::copy(prefixOf(source, kLength), copy);
    } else {
        zeroCIMDateTime(copy);
    }
    std::ranges::copy(copy, buffer);
    return success();
}

ReturnCode* newDateTimeToday(char16_t* buffer) {
    using namespace std::chrono;
    const uint64_t now = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    std::tm local{};
    if (const OZMERROR error = toLocalTime(now, local)) {
        CIM_LOG(kLogWarning, u"cimdatetime: newDateTimeToday() could not retrieve date/time [0x%02X - %ls]",
                error, ozmErrorGetString(error));
        return logged(newReturnCode(CIM_ERR_FAILED, ozmErrorGetString(error)));
    }
    if (writeTimestamp(buffer, local, now)) return success();
    return logged(failure(CIM_ERR_FAILED, u"newDateTimeFromTM: wcsftime() failed"));
}

ReturnCode* newDateTimeFrom1970EpochBinary(char16_t* buffer, uint64_t microseconds, int isInterval) {
    return logged(isInterval == 1 ? writeInterval(buffer, microseconds) : writeMoment(buffer, microseconds));
}

ReturnCode* getDateTimeFromProperty(char16_t* buffer, const CIMProperty* property) {
    if (propertyGetType(property) == kTypeDateTime && property->value->data.dateTime)
        return newDateTimeFromDateTime(buffer, property->value->data.dateTime);
    return logged(failure(CIM_ERR_TYPE_MISMATCH, u"getDateTimeFromProperty: Property is not DATETIME type"));
}

// ---- Reading

const char16_t* getStringFromDateTime(const char16_t* text) {
    return text;
}

ReturnCode* getTMFromDateTime(const char16_t* text, std::tm* fields) {
    if (!isComplete(text)) return logged(failure(CIM_ERR_FAILED));
    fields->tm_year = numberIn(text, kYear) - kFirstTmYear;
    fields->tm_mon = numberIn(text, kMonth) - 1;
    fields->tm_mday = numberIn(text, kDay);
    fields->tm_hour = numberIn(text, kHours);
    fields->tm_min = numberIn(text, kMinutes);
    fields->tm_sec = numberIn(text, kSeconds);
    return success();
}

ReturnCode* getTimeFromDateTime(const char16_t* text, std::time_t* seconds) {
    std::tm local{};
    CIM_TRY(getTMFromDateTime(text, &local));
    const int offset = numberIn(text, kOffset);
    const DateTimeFields fields = {
        .year = local.tm_year + kFirstTmYear,
        .month = local.tm_mon + 1,
        .day = local.tm_mday,
        .hours = local.tm_hour,
        .minutes = local.tm_min,
        .seconds = local.tm_sec,
        .minutesEast = text[kSignPosition] == u'+' ? offset : -offset,
    };
    const int64_t moment = timestampMicroseconds(fields) / kMicrosecondsPerSecond;
    if (moment < 0) return logged(failure(CIM_ERR_FAILED));
    *seconds = static_cast<std::time_t>(moment);
    return success();
}

ReturnCode* get1970EpochFromDateTime(const char16_t* text, uint64_t* microseconds) {
    if (isDateTimeInterval(text)) {
        *microseconds = intervalLength(text);
        return success();
    }
    std::time_t seconds = 0;
    CIM_TRY(getTimeFromDateTime(text, &seconds));
    *microseconds = seconds * kOneSecond +
                    microsecondsIn(text, u"_get1970EpochFromDate: Skipped microseconds conversion of %ls");
    return success();
}

// ---- Comparing

int isDateTimeEqual(const char16_t* a, const char16_t* b) {
    if (prefixOf(a, kLength) == prefixOf(b, kLength)) return 1;
    if (isDateTimeInterval(a) && isDateTimeInterval(b)) return intervalLength(a) == intervalLength(b);
    return secondsBetween(a, b) == 0;
}

int isDateTimeBefore(const char16_t* a, const char16_t* b) {
    return secondsBetween(a, b).value_or(0) > 0;
}

int isDateTimeAfter(const char16_t* a, const char16_t* b) {
    return secondsBetween(a, b).value_or(0) < 0;
}
