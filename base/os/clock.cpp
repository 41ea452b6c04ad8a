/*
 * Converts and reads the wall clock, and sleeps in whole milliseconds.
 */
#include <chrono>
#include <ctime>
#include <thread>

#include "ozmlib/system.h"

OZMERROR ozmDateTimeToTM(std::time_t time, std::tm* local) {
    return localtime_r(&time, local) ? OZMERROR_SUCCESS : OZMERROR_OS_ERROR;
}

OZMERROR ozmDateTimeGetNow(OZMDATETIME* now) {
    timespec clock{};
    clock_gettime(CLOCK_REALTIME, &clock);
    std::tm utc{};
    gmtime_r(&clock.tv_sec, &utc);
    // Sets the global `daylight` that is read below; gmtime_r need not do so.
    tzset();

    now->seconds = utc.tm_sec;
    now->minutes = utc.tm_min;
    now->hours = utc.tm_hour;
    now->dayOfMonth = utc.tm_mday;
    now->month = utc.tm_mon;
    now->year = utc.tm_year;
    now->dayOfWeek = utc.tm_wday;
    now->daylightSaving = daylight;
    // Cut to whole milliseconds: 123,456,789 ns gives 123,000.
    now->microseconds = static_cast<uint32_t>(clock.tv_nsec / 1'000'000 * 1000);
    return OZMERROR_SUCCESS;
}

void ozmSleepMilliseconds(uint32_t milliseconds) {
    ozmSleepMicroseconds(uint64_t{milliseconds} * 1000);
}

void ozmSleepMicroseconds(uint64_t microseconds) {
    // Below one millisecond the sleep underneath is of length zero, so the thread only yields;
    // 1500 microseconds sleep for 1 ms.
    if (microseconds < 1000) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(microseconds / 1000));
}
