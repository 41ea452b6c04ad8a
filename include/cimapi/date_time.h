// Date-times, which are kept as their 25 characters. Every "buffer" is a CIMDateTime.
// The readers take any terminated text, however short.
#pragma once

#include <ctime>

#include "cimapi/records.h"
#include "ozmlib/export.h"

/// Tests the length, the point and the sign, but not the digits.
OZM_API int isValidCIMDateTimeFormat(const char16_t* text);
OZM_API int isDateTimeInterval(const char16_t* text);

/// An interval of no length.
OZM_API void zeroCIMDateTime(char16_t* buffer);
/// Copies at most 25 characters and then validates them. NULL gives the zero interval.
OZM_API ReturnCode* newDateTimeFromString(const char16_t* text, char16_t* buffer);
/// The same without validation.
OZM_API ReturnCode* newDateTimeFromDateTime(char16_t* buffer, const char16_t* source);
/// Now, in local time with the offset in force.
OZM_API ReturnCode* newDateTimeToday(char16_t* buffer);
/// An interval of that length when isInterval is 1, else the local time so long after 1970.
OZM_API ReturnCode* newDateTimeFrom1970EpochBinary(char16_t* buffer, uint64_t microseconds, int isInterval);
/// CIM_ERR_TYPE_MISMATCH unless the property holds a date-time.
OZM_API ReturnCode* getDateTimeFromProperty(char16_t* buffer, const CIMProperty* property);

/// Answers its argument.
OZM_API const char16_t* getStringFromDateTime(const char16_t* text);
/// Stores the six fields as they are written, without the offset.
OZM_API ReturnCode* getTMFromDateTime(const char16_t* text, std::tm* fields);
/// Fails for a moment before 1970.
OZM_API ReturnCode* getTimeFromDateTime(const char16_t* text, std::time_t* seconds);
/// The microseconds since 1970 UTC, or the length of an interval.
OZM_API ReturnCode* get1970EpochFromDateTime(const char16_t* text, uint64_t* microseconds);

/// Timestamps compare to the second, intervals by their length.
OZM_API int isDateTimeEqual(const char16_t* a, const char16_t* b);
/// Mind the order: 1 when b lies before a.
OZM_API int isDateTimeBefore(const char16_t* a, const char16_t* b);
/// 1 when b lies after a.
OZM_API int isDateTimeAfter(const char16_t* a, const char16_t* b);
