// Result codes, the way a failure travels up, and diagnostic output to the host.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <new>

#include "ozmlib/export.h"

/// 0 is success. The low 16 bits hold one of the codes below.
using OZMERROR = uint32_t;

inline constexpr OZMERROR OZMERROR_SUCCESS = 0;
inline constexpr OZMERROR OZMERROR_FAILURE = 1;
inline constexpr OZMERROR OZMERROR_OS_ERROR = 2;
inline constexpr OZMERROR OZMERROR_NOT_INITIALIZED = 3;
inline constexpr OZMERROR OZMERROR_NOT_SUPPORTED = 4;
inline constexpr OZMERROR OZMERROR_INVALID_PARAMETER = 5;
inline constexpr OZMERROR OZMERROR_INAPPROPRIATE_CALL = 6;
inline constexpr OZMERROR OZMERROR_OUT_OF_MEMORY = 7;
inline constexpr OZMERROR OZMERROR_CORRUPT_MEMORY = 8;
inline constexpr OZMERROR OZMERROR_ALREADY_INITIALIZED = 9;
inline constexpr OZMERROR OZMERROR_TIMEOUT_OCCURRED = 10;
inline constexpr OZMERROR OZMERROR_OBJECT_EMPTY = 11;
inline constexpr OZMERROR OZMERROR_OBJECT_FULL = 12;
inline constexpr OZMERROR OZMERROR_AT_BEGINNING = 13;
inline constexpr OZMERROR OZMERROR_AT_END = 14;
inline constexpr OZMERROR OZMERROR_NOT_IN_RANGE = 15;
inline constexpr OZMERROR OZMERROR_NOT_FOUND = 16;
inline constexpr OZMERROR OZMERROR_ALREADY_EXISTS = 17;
inline constexpr OZMERROR OZMERROR_OBJECT_IN_USE = 18;
inline constexpr OZMERROR OZMERROR_BUFFER_TOO_SMALL = 19;
inline constexpr OZMERROR OZMERROR_NOT_IMPLEMENTED = 20;
inline constexpr OZMERROR OZMERROR_NOT_CONFIGURED = 21;
inline constexpr OZMERROR OZMERROR_ACTION_CANCELLED = 22;
inline constexpr OZMERROR OZMERROR_TYPE_MISMATCH = 23;
inline constexpr OZMERROR OZMERROR_INVALID_FORMAT = 24;
inline constexpr OZMERROR OZMERROR_NOT_AUTHORIZED = 25;
inline constexpr OZMERROR OZMERROR_INVALID_CREDENTIALS = 26;
inline constexpr OZMERROR OZMERROR_OBJECT_INVALID = 27;
inline constexpr OZMERROR OZMERROR_OBJECT_TOO_BIG = 28;
inline constexpr OZMERROR OZMERROR_ACTION_IN_PROGRESS = 29;
inline constexpr OZMERROR OZMERROR_IO_ERROR = 30;
inline constexpr OZMERROR OZMERROR_INVALID_MEMORY = 31;
inline constexpr OZMERROR OZMERROR_INVALID_HANDLE = 32;

/// Returns the code of a call that failed to the caller; scope guards do the cleaning up.
#define OZM_TRY(...)                                                                                \
    do {                                                                                            \
        if (const OZMERROR ozmTried = (__VA_ARGS__); ozmTried != OZMERROR_SUCCESS) return ozmTried; \
    } while (false)

/// The static name of the code in the low 16 bits, or NULL when there is no such code.
OZM_API const char16_t* ozmErrorGetString(OZMERROR code);

/// The names have one language, so these four have nothing to do and nobody needs to call them.
OZM_API OZMERROR ozmErrorSetLanguage(uint32_t language);
OZM_API OZMERROR ozmErrorFreeResources();
OZM_API OZMERROR ozmLibraryInitialize();
OZM_API OZMERROR ozmLibraryDeinitialize();

/// Receives a message on the reporting thread. The format is one for ozmvswprintf: "%s" is wide
/// text and "%S" narrow text.
using OZMOUTPUTFUNC = void (*)(const char16_t* format, va_list arguments);

/// For the host to call. A message whose callback is NULL, as all are at first, is dropped.
OZM_API void ozmSetOutputFuncs(OZMOUTPUTFUNC errorFunc, OZMOUTPUTFUNC warningFunc, OZMOUTPUTFUNC debugFunc);
OZM_API void ozmError(const char16_t* format, ...);
OZM_API void ozmWarning(const char16_t* format, ...);
OZM_API void ozmDebug(const char16_t* format, ...);

/// Why the calling thread's last operation was refused, when the cause is a limit that its code alone
/// does not tell, such as a full disk: the layer that meets the limit notes it, and whoever answers the
/// client takes it. The text is static.
OZM_API void ozmNoteRefusal(const char16_t* reason);
/// The same for what the caller gave and the layer has no form for, which the caller must change.
OZM_API void ozmNoteRefusalOfInput(const char16_t* reason);
/// Whether the noted reason is one of the caller's input. It stays noted.
OZM_API bool ozmRefusalIsOfInput();
/// The noted reason, or NULL; either way the note is gone afterwards.
OZM_API const char16_t* ozmTakeRefusal();

/// Raises SIGTRAP, which ends the process unless a debugger is attached. The assertions do the
/// same and then answer 0.
OZM_API void ozmDebugBreak();
OZM_API int ozmAssertW(const char16_t* expression, const char16_t* file, int line);
OZM_API int ozmAssertA(const char* expression, const char* file, int line);

/// Writes "<text of errno> (0x<errno>)" and answers 0; stores an empty text and answers -1 when
/// size, in characters, is less than the length of that text plus 14.
OZM_API int GetLastErrorText(char16_t* buffer, uint32_t size);

namespace kelvor {

/// Runs the body of an export that uses containers or strings: no exception may leave a library.
/// Only the lack of memory is caught, so that a cancelled thread can still unwind.
template <typename Result, typename Body>
Result guardedOr(Result outOfMemory, Body&& body) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return outOfMemory;
    }
}

template <typename Body>
OZMERROR guarded(Body&& body) {
    return guardedOr(OZMERROR_OUT_OF_MEMORY, body);
}

}  // namespace kelvor
