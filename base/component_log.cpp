/*
 * Writes prefixed text lines to log files, for callers who pass a log, pass null to mean the
 * global one, or hold a component of a log. ozmLogWrite and ozmLogWriteComponent both end in
 * writeLine, which builds the line in a Line and hands it to the file in a single write. A log
 * also records its own changes through note, which goes through ozmLogWrite and so is silent while
 * the log is disabled. A component keeps a bare pointer to its log, so it must be unregistered
 * before that log is closed.
 */
#include "ozmlib/component_log.h"

#include <array>
#include <atomic>
#include <iterator>

#include "ozmlib/file.h"
#include "ozmlib/format.h"
#include "ozmlib/memory.h"
#include "ozmlib/system.h"
#include "ozmlib/text.h"

using namespace kelvor;

struct OZMLOG {
    OZMFILE* file = nullptr;
    std::atomic<uint32_t> threshold = OZMLOG_DEBUG;
    std::atomic<uint32_t> flags =
        OZMLOG_SHOW_DATE | OZMLOG_SHOW_TIME | OZMLOG_SHOW_LEVEL | OZMLOG_SHOW_COMPONENT | OZMLOG_TO_DEBUGGER;
    std::atomic<uint32_t> enabled = 1;
    std::atomic<uint64_t> linesWritten = 0;
};

struct OZMLOGCOMPONENT {
    OZMLOG* log;
    std::array<char16_t, 32> name;
    std::array<char16_t, 260> displayName;
};

namespace {

constexpr const char16_t* kLevelNames[] = {u"DEBUG", u"INFORMATIONAL", u"NOTICE", u"WARNING",
                                           u"ERROR", u"CRITICAL",      u"ALERT",  u"EMERGENCY"};
constexpr size_t kFileNameSize = 260;
constexpr uint64_t kLinesBetweenFlushes = 5;

std::atomic<OZMLOG*> globalLog;

OZMLOG* orGlobal(OZMLOG* log) {
    return log ? log : globalLog.load();
}

/// One line, cut so that with its line end and a terminator it has at most 1024 characters.
class Line {
public:
    // The formatter gets only the room that is left and reports the length it wanted, so a larger
    // number means that the text was cut. If the cut fell inside a surrogate pair, the lone first
    // half is dropped too, so that writeTo does not have to replace it.
    void vappend(const char16_t* format, va_list arguments) {
        const size_t room = text_.size() - length_;
        const size_t wanted =
            ozmFormatWide(text_.data() + length_, room, OZMPlainText::Wide, format, arguments);
        length_ += std::min(wanted, room);
        if (wanted > room && isHighSurrogate(text_[length_ - 1])) --length_;
    }

    void append(const char16_t* format, ...) {
        va_list arguments;
        va_start(arguments, format);
        vappend(format, arguments);
        va_end(arguments);
    }

    /// In one write, so that the lines of several threads do not mix.
    OZMERROR writeTo(OZMFILE* file) const {
        // The text has at most 1024 - 3 = 1021 units, and each becomes at most 3 bytes of UTF-8.
        // With the line end that is 3063 + 2 = 3065 of the 3072 bytes, so put needs no bounds
        // check.
        std::array<char, 3 * kSize> bytes;
        uint32_t count = 0;
        const auto put = [&](char byte) { bytes[count++] = byte; };
        transcode<char>(std::u16string_view(text_.data(), length_), OnMalformed::Replace, put);
        put('\r');
        put('\n');
        return ozmFileWrite(file, bytes.data(), &count);
    }

private:
    static constexpr size_t kSize = 1024;

    std::array<char16_t, kSize - sizeof "\r\n"> text_;
    size_t length_ = 0;
};

// The prefixes come in a fixed order and share the room with the message, so a long message loses
// its end. With only level and component shown, level 3, component NET and the message "up" give
// "(WARNING) [NET] up".
OZMERROR writeLine(OZMLOG& log, uint32_t level, const char16_t* component, const char16_t* format,
                   va_list arguments) {
    if (level >= std::size(kLevelNames)) return OZMERROR_INVALID_PARAMETER;
    std::tm now{};
    OZM_TRY(ozmDateTimeToTM(std::time(nullptr), &now));

    Line line;
    // Read once, so that a concurrent ozmLogSetFlags cannot change the layout halfway through a
    // line.
    const uint32_t flags = log.flags;
    if (flags & OZMLOG_SHOW_DATE)
        line.append(u"%02d-%S-%d ", now.tm_mday, kMonthNames[now.tm_mon], now.tm_year + 1900);
    if (flags & OZMLOG_SHOW_TIME) line.append(u"%02d:%02d:%02d ", now.tm_hour, now.tm_min, now.tm_sec);
    if (flags & OZMLOG_SHOW_LEVEL) line.append(u"(%s) ", kLevelNames[level]);
    if (flags & OZMLOG_SHOW_COMPONENT) line.append(u"[%s] ", component);
    if (flags & OZMLOG_SHOW_MARK) line.append(u"<0> ");
    line.vappend(format, arguments);

    const OZMERROR written = line.writeTo(log.file);
    if (++log.linesWritten % kLinesBetweenFlushes == 0) ozmFileFlush(log.file);
    return written;
}

/// Writes one of the log's own lines, whose loss fails nothing.
template <typename... Arguments>
void note(OZMLOG* log, const char16_t* format, Arguments... arguments) {
    ozmLogWrite(log, OZMLOG_INFORMATIONAL, format, arguments...);
}

}  // namespace

// The seek makes new lines follow what the file already holds. Until release hands the file to the
// new log, the local owner closes it on an early return.
OZMERROR ozmLogOpen(const char16_t* fileName, uint32_t, OZMLOG** log) {
    if (viewOf(fileName).size() >= kFileNameSize) return OZMERROR_INVALID_PARAMETER;
    OwnedFile file;
    OZM_TRY(ozmFileOpenW(fileName, out(file), OZMFILE_READ | OZMFILE_WRITE));
    OZM_TRY(ozmFileSeek(file.get(), OZMFILE_END));
    OZM_TRY(createHandle(log));
    (*log)->file = file.release();
    note(*log, u"Opened log file");
    return OZMERROR_SUCCESS;
}

// Enables the log first, so that the closing line reaches even a disabled log. If the file cannot
// be closed, the error is returned and the handle is kept.
OZMERROR ozmLogClose(OZMLOG* log) {
    log->enabled = 1;
    note(log, u"Closed log file");
    // The global handle is cleared only if it is this log. The exchange overwrites its first
    // argument on a mismatch, so it gets a copy and log stays intact for the calls below.
    OZMLOG* expected = log;
    globalLog.compare_exchange_strong(expected, nullptr);
    OZM_TRY(ozmFileClose(log->file));
    deleteHandle(log);
    return OZMERROR_SUCCESS;
}

OZMERROR ozmLogFlush(OZMLOG* log) {
    return ozmFileFlush(log->file);
}

OZMERROR ozmLogSetGlobalHandle(OZMLOG* log) {
    globalLog = log;
    return OZMERROR_SUCCESS;
}

OZMLOG* ozmLogGetGlobalHandle() {
    return globalLog;
}

OZMERROR ozmLogSetThreshold(OZMLOG* log, uint32_t level) {
    // Also keeps the index into kLevelNames below within its eight names.
    if (level >= std::size(kLevelNames)) return OZMERROR_INVALID_PARAMETER;
    log->threshold = level;
    note(log, u"Changed threshold to %s", kLevelNames[level]);
    return OZMERROR_SUCCESS;
}

OZMERROR ozmLogGetThreshold(OZMLOG* log, uint32_t* level) {
    *level = log->threshold;
    return OZMERROR_SUCCESS;
}

// The line about disabling must go out before the flag is cleared, and the one about enabling
// after it is set, as note writes nothing to a disabled log.
OZMERROR ozmLogEnable(OZMLOG* log, uint32_t enable) {
    if (!enable) note(log, u"Disabled logging");
    log->enabled = enable;
    if (enable) note(log, u"Enabled logging");
    return OZMERROR_SUCCESS;
}

OZMERROR ozmLogIsEnabled(OZMLOG* log, uint32_t* enabled) {
    *enabled = log->enabled;
    return OZMERROR_SUCCESS;
}

OZMERROR ozmLogSetFlags(OZMLOG* log, uint32_t flags) {
    log->flags = flags;
    note(log, u"Set log flags to 0x%08X", flags);
    return OZMERROR_SUCCESS;
}

OZMERROR ozmLogGetFlags(OZMLOG* log, uint32_t* flags) {
    *flags = log->flags;
    return OZMERROR_SUCCESS;
}

OZMERROR ozmLogWrite(OZMLOG* log, uint32_t level, const char16_t* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const OZMERROR written = ozmLogWriteVAList(log, level, format, arguments);
    va_end(arguments);
    return written;
}

// With neither a log nor a global one, or with the log disabled, nothing is written and the caller
// gets OZMERROR_INAPPROPRIATE_CALL. These lines have no component name, so OZMLOG_SHOW_COMPONENT
// gives them an empty "[] ".
OZMERROR ozmLogWriteVAList(OZMLOG* log, uint32_t level, const char16_t* format, va_list arguments) {
    log = orGlobal(log);
    if (!log || !log->enabled) return OZMERROR_INAPPROPRIATE_CALL;
    return writeLine(*log, level, u"", format, arguments);
}

OZMERROR ozmLogWriteComponent(OZMLOGCOMPONENT* component, uint32_t, uint32_t level, const char16_t* format,
                              ...) {
    if (!component) return OZMERROR_INAPPROPRIATE_CALL;
    va_list arguments;
    va_start(arguments, format);
    const OZMERROR written = writeLine(*component->log, level, component->name.data(), format, arguments);
    va_end(arguments);
    return written;
}

// A null log is resolved to the global one here, once, so a later change of the global log does
// not move the component. Both names are copied and must fit with their terminators: at most 31
// units for the name and 259 for the display name.
OZMERROR ozmLogRegisterComponent(OZMLOG* log, const char16_t* name, const char16_t* displayName,
                                 OZMLOGCOMPONENT** component) {
    OZMLOGCOMPONENT registered{orGlobal(log)};
    if (!registered.log) return OZMERROR_INAPPROPRIATE_CALL;
    if (!copyTerminated(viewOf(name), registered.name) ||
        !copyTerminated(viewOf(displayName ? displayName : name), registered.displayName)) {
        return OZMERROR_INVALID_PARAMETER;
    }
    OZM_TRY(createHandle(component, registered));
    note(registered.log, u"Registered component '%s'", registered.name.data());
    return OZMERROR_SUCCESS;
}

OZMERROR ozmLogRegisterSubcomponent(OZMLOG* log, const char16_t* name, const char16_t* displayName,
                                    OZMLOGCOMPONENT* parent, OZMLOGCOMPONENT** component) {
    return parent ? OZMERROR_FAILURE : ozmLogRegisterComponent(log, name, displayName, component);
}

OZMERROR ozmLogUnregisterComponent(OZMLOGCOMPONENT* component) {
    if (!component) return OZMERROR_INAPPROPRIATE_CALL;
    // Must precede deleteHandle, as it still reads the component's log and name.
    note(component->log, u"Unregistered component '%s'", component->name.data());
    deleteHandle(component);
    return OZMERROR_SUCCESS;
}

OZMERROR ozmLogSetLanguage(uint32_t) {
    return OZMERROR_NOT_IMPLEMENTED;
}
OZMERROR ozmLogWriteMessage(OZMLOG*, uint32_t, uint32_t, ...) {
    return OZMERROR_NOT_IMPLEMENTED;
}
