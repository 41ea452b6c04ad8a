// The INI reader (cfgkit). Sections and keys are found in any letter case, and of two equal keys the
// last holds. A missing key gives the default and is no error. Every call reads the file anew.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "ozmlib/export.h"

/// Answers 1, or 0 after reporting the cause through ozmError: the file cannot be read, one of its
/// lines is malformed, or the value does not fit. The buffer then holds the default, if that fits.
OZM_API int GetIniString(const char* section, const char* key, const char* fallback, char* buffer,
                         size_t size, const char* file);

/// A decimal number, brought into the range of its type. Anything else gives the default.
OZM_API int32_t GetIniInt(const char* section, const char* key, int32_t fallback, const char* file);
OZM_API uint32_t GetIniUInt(const char* section, const char* key, uint32_t fallback, const char* file);
OZM_API int64_t GetIniLong(const char* section, const char* key, int64_t fallback, const char* file);

/// A whole number in decimal, such as 60 or -1; beyond 64 bits, the nearest bound. An absent key and an
/// empty value give the default. Answers 1, or 0 after reporting through ozmError the cause: the file
/// cannot be read, or the value is other text, which is named with the setting and the file.
OZM_API int GetIniNumber(const char* section, const char* key, int64_t fallback, int64_t* number,
                         const char* file);

/// TRUE (1) or FALSE (0) in any letter case; an absent key and an empty value give the default. Answers
/// 1, or 0 after reporting the cause as GetIniNumber does.
OZM_API int GetIniSwitch(const char* section, const char* key, int fallback, int* on, const char* file);

namespace kelvor {

/// GetIniString into a string; nothing where that fails.
template <size_t size = 1024>
std::optional<std::string> readSetting(const char* file, const char* section, const char* key,
                                       const char* fallback = "") {
    char buffer[size];
    if (!GetIniString(section, key, fallback, buffer, size, file)) return std::nullopt;
    return buffer;
}

/// GetIniNumber, brought into the range of the type; nothing where that fails.
template <typename Number>
std::optional<Number> readNumberSetting(const char* file, const char* section, const char* key,
                                        Number fallback) {
    int64_t number = 0;
    if (!GetIniNumber(section, key, static_cast<int64_t>(fallback), &number, file)) return std::nullopt;
    using Limits = std::numeric_limits<Number>;
    constexpr auto kLowest = static_cast<int64_t>(Limits::min());
    constexpr auto kHighest = static_cast<int64_t>(std::min<uint64_t>(Limits::max(), INT64_MAX));
    return static_cast<Number>(std::clamp(number, kLowest, kHighest));
}

}  // namespace kelvor
