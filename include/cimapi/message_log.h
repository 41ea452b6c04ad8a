// The message log: a rotating set of UTF-16LE files with lines such as
//     18-Dec-2026 03:15:37.042 (ERROR) [Thread: 1234] newCIMString: newCIMStringEmpty failed
// Any thread may write. The formats are those of ozmlib/format.h, except that "%s" is narrow text;
// "%ls" is wide text. A client's text is an argument, never a format.
#pragma once

#include <atomic>
#include <cstdarg>

#include "cimapi/records.h"
#include "ozmlib/export.h"

/// Messages of this level and lower are written. Only for kelvor::isLogged to read.
OZM_API std::atomic<int32_t> cimErrorLevel;

namespace kelvor {

inline constexpr int32_t kLogOff = -1;
inline constexpr int32_t kLogError = 0;
inline constexpr int32_t kLogWarning = 1;
inline constexpr int32_t kLogDebug = 2;
inline constexpr int32_t kLogInternal = 3;
inline constexpr int32_t kLogMemory = 4;
inline constexpr int32_t kLogAll = 5;

inline bool isLogged(int32_t level) {
    return level <= cimErrorLevel.load(std::memory_order_relaxed);
}

}  // namespace kelvor

/// CIM_LOG(kLogDebug, u"GetClass %ls", name): one comparison, and no argument is evaluated, when the
/// level is off.
#define CIM_LOG(level, ...)                                                             \
    (::kelvor::isLogged(level) ? static_cast<void>(cimPrintMessage(level, __VA_ARGS__)) \
                               : static_cast<void>(0))

/// A level outside kLogOff to kLogAll is ignored.
OZM_API void cimSetErrorLevel(int32_t level);
OZM_API int32_t cimGetErrorLevel();

/// Begins the next file, "<baseName>.<n>" with n cycling below maxFiles (2 at least); a NULL or empty
/// name keeps the last one. rotateSize is held between 1,000,000 and 2,000,000,000 bytes. Answers 0,
/// or turns the log off and answers -1 (no name), -2 (no memory) or -3 (the file cannot be created).
OZM_API int cimSetOutputFile(const char* baseName, int32_t rotateSize, uint32_t maxFiles);

/// Each writes one line and answers the length of its message, or 0 when nothing was written.
OZM_API int cimPrintMessage(int32_t level, const char16_t* format, ...);
OZM_API int cimPrintMessageVA(int32_t level, const char16_t* format, va_list arguments);
OZM_API int cimPrintErrorMsg(const char16_t* format, va_list arguments);
OZM_API int cimPrintWarningMsg(const char16_t* format, va_list arguments);
OZM_API int cimPrintDebugMsg(const char16_t* format, va_list arguments);
OZM_API int cimPrintCIMString(int32_t level, const CIMString* string);
OZM_API int cimPrintRetCode(int32_t level, const ReturnCode* result);
