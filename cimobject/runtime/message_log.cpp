// The level and the lines of the message log. A line is complete before the lock is taken.
#include "cimapi/message_log.h"

#include <cstdio>
#include <ctime>
#include <mutex>

#include "cimapi/conveniences.h"
#include "ozmlib/format.h"
#include "ozmlib/system.h"
#include "runtime/collector_warnings.h"
#include "runtime/log_files.h"

using namespace kelvor;

// Set at compile time, so code that logs during static initialization finds the log off rather
// than an unset level.
constinit std::atomic<int32_t> cimErrorLevel = kLogOff;

namespace {

// Indexed by level, which is why passes must turn away anything below kLogError before lineOf
// runs.
constexpr const char16_t* kLevelNames[kLogAll + 1] = {u"ERROR",    u"WARNING", u"DEBUG",
                                                      u"INTERNAL", u"MEMORY",  u"MEMORY"};

// The mutex covers the files only. The level is atomic and is read without it.
struct SharedLog {
    std::mutex mutex;
    cim::LogFiles files;
};

/// Never destroyed, as other threads may still log while the process exits.
SharedLog& sharedLog() {
    static auto* const log = new SharedLog;
    return *log;
}

bool passes(int32_t level) {
    return level >= kLogError && isLogged(level);
}

// Makes "a\nb" into "a\r\nb" and leaves "a\r\nb" alone, as the unit before the line feed is looked
// at first.
std::u16string withCarriageReturns(std::u16string_view text) {
    std::u16string converted;
    converted.reserve(text.size());
    for (const char16_t unit : text) {
        if (unit == u'\n' && !converted.ends_with(u'\r')) converted += u'\r';
        converted += unit;
    }
    return converted;
}

std::u16string lineOf(int32_t level, std::u16string_view message) {
    constexpr long kNanosecondsPerMillisecond = 1'000'000;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    ozmDateTimeToTM(now.tv_sec, &local);

    // The milliseconds are cut, not rounded: 45,900,000 ns prints as 045. The tm year counts from
    // 1900.
    std::u16string line = formatWide(
        u"%02d-%hs-%d %02d:%02d:%02d.%03d (%ls) [Thread: %lu] ", local.tm_mday, kMonthNames[local.tm_mon],
        local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec,
        static_cast<int>(now.tv_nsec / kNanosecondsPerMillisecond), kLevelNames[level], ozmOSGetThreadID());
    line += message;
    // A message that brings its own line end gets no second one.
    if (!message.ends_with(u'\n')) line += u"\r\n";
    return line;
}

enum class WhenBusy { Wait, Drop };

/// Calls makeMessage only when the level is on.
template <typename MakeMessage>
int print(int32_t level, MakeMessage&& makeMessage, WhenBusy whenBusy = WhenBusy::Wait) {
    // Comes before all formatting, so a message below the current level costs only this test.
    if (!passes(level)) return 0;
    return guardedOr(0, [&] {
        const std::u16string message = makeMessage();
        const std::u16string line = lineOf(level, message);
        SharedLog& log = sharedLog();
        // When try_to_lock fails, the lock owns nothing and tests false below, so the line is
        // dropped and the answer is 0.
        const auto lock = whenBusy == WhenBusy::Wait ? std::unique_lock(log.mutex)
                                                     : std::unique_lock(log.mutex, std::try_to_lock);
        // The lock lasts until the write is done, which keeps lines whole and rotation to one
        // thread. The count is that of the message, without the time and thread in front.
        return lock && log.files.write(line) ? static_cast<int>(message.size()) : 0;
    });
}

}  // namespace

void cimSetErrorLevel(int32_t level) {
    // Values outside the range are ignored. No lock may be taken here: LogFiles calls this while
    // the log's mutex is held, and a std::mutex cannot be locked twice by one thread.
    if (level >= kLogOff && level <= kLogAll) cimErrorLevel = level;
}

int32_t cimGetErrorLevel() {
    return cimErrorLevel;
}

int cimSetOutputFile(const char* baseName, int32_t rotateSize, uint32_t maxFiles) {
    return guardedOr(cim::LogFiles::kNoMemory, [&] {
        SharedLog& log = sharedLog();
        const std::lock_guard lock(log.mutex);
        return log.files.open(viewOf(baseName), rotateSize, maxFiles);
    });
}

int cimPrintMessage(int32_t level, const char16_t* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const ScopeGuard end([&] { va_end(arguments); });
    return cimPrintMessageVA(level, format, arguments);
}

int cimPrintMessageVA(int32_t level, const char16_t* format, va_list arguments) {
    // print calls this at most once, which matters because a va_list can be read only once. The
    // carriage returns go into the format, not into text that arrives through arguments.
    return print(level, [&] {
        return vformatWide(withCarriageReturns(viewOf(format)).c_str(), arguments, OZMPlainText::Narrow);
    });
}

int cimPrintErrorMsg(const char16_t* format, va_list arguments) {
    return cimPrintMessageVA(kLogError, format, arguments);
}

int cimPrintWarningMsg(const char16_t* format, va_list arguments) {
    return cimPrintMessageVA(kLogWarning, format, arguments);
}

int cimPrintDebugMsg(const char16_t* format, va_list arguments) {
    return cimPrintMessageVA(kLogDebug, format, arguments);
}

int cimPrintCIMString(int32_t level, const CIMString* string) {
    return print(level, [&] { return withCarriageReturns(viewOf(string)); });
}

int cimPrintRetCode(int32_t level, const ReturnCode* result) {
    // print would test the level too, but only after the text had been built from the collector's
    // memory.
    if (!passes(level)) return 0;
    const OwnedString text(getFormattedStrFromRetCode(result));
    return text ? cimPrintCIMString(level, text.get()) : 0;
}

void cim::logCollectorWarning(char* format, uintptr_t word) {
    const auto makeMessage = [&] {
        // A buffer on the stack takes no collector memory. Longer warnings are cut to 511
        // characters.
        char text[512];
        std::snprintf(text, sizeof text, format, word);  // The C library's format: "%lu" is a whole word.
        return withCarriageReturns(widen(text));
    };
    print(kLogWarning, makeMessage, WhenBusy::Drop);
}
