// Time, identifiers, signal masks, sleeping, and text conversion for C callers (C++ has ozmlib/text.h).
#pragma once

#include <signal.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>

#include "ozmlib/errors.h"

/// The first nine fields mean what those of std::tm do.
struct OZMDATETIME {
    int32_t seconds;
    int32_t minutes;
    int32_t hours;
    int32_t dayOfMonth;
    int32_t month;
    int32_t year;
    int32_t dayOfWeek;
    int32_t dayOfYear;
    int32_t daylightSaving;
    uint32_t microseconds;
};

/// To local time; safe from many threads.
OZM_API OZMERROR ozmDateTimeToTM(std::time_t time, std::tm* local);
/// In UTC, to the millisecond. dayOfYear is not written, and daylightSaving says whether the local
/// zone has summer time at all.
OZM_API OZMERROR ozmDateTimeGetNow(OZMDATETIME* now);

OZM_API uint32_t ozmOSGetProcessID();
OZM_API uint32_t ozmOSGetThreadID();

/// Gives the calling thread the signal mask with which the process began, but for the collector's
/// signals, which stay unblocked, and answers the mask that the thread had before in `previous`.
OZM_API void ozmUseStartingSignalMask(sigset_t* previous);
/// Blocks the stop signals in the calling thread, and answers the mask that it had before in `previous`.
OZM_API void ozmBlockStopSignals(sigset_t* previous);

/// Both sleep whole milliseconds, and go on sleeping after a signal.
OZM_API void ozmSleepMilliseconds(uint32_t milliseconds);
OZM_API void ozmSleepMicroseconds(uint64_t microseconds);

/// Between UTF-16 and UTF-8. Length -1 converts up to and including the terminator, and size 0 only
/// measures. They answer the number of units, or 0 for malformed text, a short buffer or length 0;
/// but ozmMultiByteToWideChar takes length 0 with size 0 for length -1.
OZM_API int ozmWideCharToMultiByte(const char16_t* wide, int length, char* buffer, int size);
OZM_API int ozmMultiByteToWideChar(const char* utf8, int length, char16_t* buffer, int size);

/// Both count characters.
OZM_API uint32_t ozmMultiByteChars(const char* text);
OZM_API uint32_t ozmMultiByteBytes(const char* text);
OZM_API int ozmMultiByteCompare(const char* a, const char* b);
OZM_API int ozmMultiByteICompare(const char* a, const char* b);

namespace kelvor {

/// The signals that ask the process to stop.
inline constexpr std::array kStopSignals = {SIGINT, SIGTERM, SIGHUP};

/// Gives the calling thread a signal mask while it lives, and the one before it back.
template <void (*Use)(sigset_t*)>
class [[nodiscard]] SignalMask {
public:
    SignalMask() { Use(&previous_); }
    SignalMask(const SignalMask&) = delete;
    SignalMask& operator=(const SignalMask&) = delete;
    ~SignalMask() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

private:
    sigset_t previous_{};
};

/// Whatever runs a provider's code does so with the mask with which the process began: a process that a
/// provider starts inherits the mask of the thread that starts it, and keeps it across exec, so a stop
/// signal that the server holds back for itself would never reach it.
using StartingSignalMask = SignalMask<ozmUseStartingSignalMask>;
/// For a thread that is about to start another, which begins with its creator's mask.
using StopSignalsBlocked = SignalMask<ozmBlockStopSignals>;

// ---- Memory mapped from the system, for what is too large for the collector's heap to hold well: its
// pages cost nothing until they are written, and go back to the system as soon as they are unmapped.

/// Rounded up to whole pages, which is what every mapping takes.
OZM_API size_t roundedToPages(size_t bytes);
/// Zeroed pages for that many bytes, or NULL.
OZM_API void* mapPages(size_t bytes);
/// Of a mapping, all of it. NULL is ignored.
OZM_API void unmapPages(void* mapping, size_t bytes);
/// Moves memory mapped from the system to a larger mapping and answers where it now lies, or NULL with
/// the old mapping as it was. The kernel moves the pages and copies no byte; under the thread
/// sanitizer, which does not follow pages that move so, the bytes are copied to a new mapping instead.
OZM_API void* growMapping(void* mapping, size_t size, size_t newSize);

}  // namespace kelvor
