/*
 * Names error codes, passes messages to replaceable output functions, and remembers why an
 * operation was refused. The output functions are shared by all threads, while the refusal is held
 * per thread. A refusal stays until it is taken or a newer one overwrites it, so it should be
 * classified with ozmRefusalIsOfInput before ozmTakeRefusal clears it.
 */
#include "ozmlib/errors.h"

#include <atomic>
#include <iterator>
#include <utility>

namespace {

// Indexed by the numeric error code, so the order must follow the enumeration.
constexpr const char16_t* kErrorNames[] = {
    u"OZMERROR_SUCCESS",
    u"OZMERROR_FAILURE",
    u"OZMERROR_OS_ERROR",
    u"OZMERROR_NOT_INITIALIZED",
    u"OZMERROR_NOT_SUPPORTED",
    u"OZMERROR_INVALID_PARAMETER",
    u"OZMERROR_INAPPROPRIATE_CALL",
    u"OZMERROR_OUT_OF_MEMORY",
    u"OZMERROR_CORRUPT_MEMORY",
    u"OZMERROR_ALREADY_INITIALIZED",
    u"OZMERROR_TIMEOUT_OCCURRED",
    u"OZMERROR_OBJECT_EMPTY",
    u"OZMERROR_OBJECT_FULL",
    u"OZMERROR_AT_BEGINNING",
    u"OZMERROR_AT_END",
    u"OZMERROR_NOT_IN_RANGE",
    u"OZMERROR_NOT_FOUND",
    u"OZMERROR_ALREADY_EXISTS",
    u"OZMERROR_OBJECT_IN_USE",
    u"OZMERROR_BUFFER_TOO_SMALL",
    u"OZMERROR_NOT_IMPLEMENTED",
    u"OZMERROR_NOT_CONFIGURED",
    u"OZMERROR_ACTION_CANCELLED",
    u"OZMERROR_TYPE_MISMATCH",
    u"OZMERROR_INVALID_FORMAT",
    u"OZMERROR_NOT_AUTHORIZED",
    u"OZMERROR_INVALID_CREDENTIALS",
    u"OZMERROR_OBJECT_INVALID",
    u"OZMERROR_OBJECT_TOO_BIG",
    u"OZMERROR_ACTION_IN_PROGRESS",
    u"OZMERROR_IO_ERROR",
    u"OZMERROR_INVALID_MEMORY",
    u"OZMERROR_INVALID_HANDLE",
};
// Catches a missing or an extra name, but not two names that have changed places.
static_assert(std::size(kErrorNames) == OZMERROR_INVALID_HANDLE + 1);

std::atomic<OZMOUTPUTFUNC> errorOutput;
std::atomic<OZMOUTPUTFUNC> warningOutput;
std::atomic<OZMOUTPUTFUNC> debugOutput;

// The atomic pointer is loaded once, into the parameter, so the test and the call see the same
// function even if another thread replaces it in between. With no function set, the message is
// dropped.
void report(OZMOUTPUTFUNC output, const char16_t* format, va_list arguments) {
    if (output) output(format, arguments);
}

}  // namespace

const char16_t* ozmErrorGetString(OZMERROR code) {
    // As an unsigned 16-bit index, -1 becomes 65535 and fails the range test, so it yields null
    // instead of reading before the table.
    const auto index = static_cast<uint16_t>(code);
    return index < std::size(kErrorNames) ? kErrorNames[index] : nullptr;
}

OZMERROR ozmErrorSetLanguage(uint32_t) {
    return OZMERROR_SUCCESS;
}
OZMERROR ozmErrorFreeResources() {
    return OZMERROR_SUCCESS;
}
OZMERROR ozmLibraryInitialize() {
    return ozmErrorSetLanguage(0);
}
OZMERROR ozmLibraryDeinitialize() {
    return ozmErrorFreeResources();
}

// These are three separate stores: a message sent meanwhile by another thread may meet a mix of
// old and new functions. A null pointer silences its channel.
void ozmSetOutputFuncs(OZMOUTPUTFUNC errorFunc, OZMOUTPUTFUNC warningFunc, OZMOUTPUTFUNC debugFunc) {
    errorOutput = errorFunc;
    warningOutput = warningFunc;
    debugOutput = debugFunc;
}

void ozmError(const char16_t* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    report(errorOutput, format, arguments);
    va_end(arguments);
}

void ozmWarning(const char16_t* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    report(warningOutput, format, arguments);
    va_end(arguments);
}

void ozmDebug(const char16_t* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    report(debugOutput, format, arguments);
    va_end(arguments);
}

namespace {
thread_local const char16_t* refusal = nullptr;  // Static texts only, which the collector need not see.
thread_local bool refusalOfInput = false;
}  // namespace

// The pointer is kept without copying the text, so the reason must stay valid until it is taken.
// The flag is reset as well, or it would carry over from an earlier refusal of input.
void ozmNoteRefusal(const char16_t* reason) {
    refusal = reason;
    refusalOfInput = false;
}

void ozmNoteRefusalOfInput(const char16_t* reason) {
    refusal = reason;
    refusalOfInput = true;
}

bool ozmRefusalIsOfInput() {
    return refusal && refusalOfInput;
}

// Returns the reason once; a second call gives null until another refusal is noted.
const char16_t* ozmTakeRefusal() {
    refusalOfInput = false;
    return std::exchange(refusal, nullptr);
}

int ozmAssertW(const char16_t*, const char16_t*, int) {
    ozmDebugBreak();
    return 0;
}

int ozmAssertA(const char*, const char*, int) {
    ozmDebugBreak();
    return 0;
}
