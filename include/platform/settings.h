// The INI reader (cfgkit). Sections and keys are found in any letter case, and of two equal keys the
// last holds. A missing key gives the default and is no error. Every call reads the file anew.
#pragma once

#include <cstddef>
#include <cstdint>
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

namespace kelvor {

/// GetIniString into a string; nothing where that fails.
template <size_t size = 1024>
std::optional<std::string> readSetting(const char* file, const char* section, const char* key,
                                       const char* fallback = "") {
    char buffer[size];
    if (!GetIniString(section, key, fallback, buffer, size, file)) return std::nullopt;
    return buffer;
}

}  // namespace kelvor
