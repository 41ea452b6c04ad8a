// The process and its threads: their identifiers, their signal masks, their last error, the debugger's
// breakpoint.
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "ozmlib/collector.h"
#include "ozmlib/format.h"
#include "ozmlib/system.h"

namespace {

/// Kept because every handle records them. 0 until asked for.
thread_local uint32_t processId = 0;
thread_local uint32_t threadId = 0;

[[gnu::constructor]] void forgetIdsAfterFork() {
    pthread_atfork(nullptr, nullptr, [] { processId = threadId = 0; });
}

/// The mask of the thread that loaded this library, which every program of ours links: the mask with
/// which the process began.
sigset_t startingMask;

[[gnu::constructor]] void rememberStartingMask() {
    pthread_sigmask(SIG_BLOCK, nullptr, &startingMask);
}

}  // namespace

void ozmUseStartingSignalMask(sigset_t* previous) {
    sigset_t mask = startingMask;
    for (const int signal : kelvor::gc::lifecycle::stopAndRestartSignals()) sigdelset(&mask, signal);
    pthread_sigmask(SIG_SETMASK, &mask, previous);
}

void ozmBlockStopSignals(sigset_t* previous) {
    sigset_t blocked;
    sigemptyset(&blocked);
    for (const int signal : kelvor::kStopSignals) sigaddset(&blocked, signal);
    pthread_sigmask(SIG_BLOCK, &blocked, previous);
}

uint32_t ozmOSGetProcessID() {
    if (processId == 0) processId = getpid();
    return processId;
}

uint32_t ozmOSGetThreadID() {
    if (threadId == 0) threadId = gettid();
    return threadId;
}

void ozmDebugBreak() {
    std::raise(SIGTRAP);
}

int GetLastErrorText(char16_t* buffer, uint32_t size) {
    constexpr size_t kSuffixRoom = 14;
    const int code = errno;
    char room[256];
    const char* text = strerror_r(code, room, sizeof room);
    if (size < std::strlen(text) + kSuffixRoom) {
        if (size > 0) buffer[0] = 0;
        return -1;
    }
    ozmswprintf(buffer, size, u"%S (0x%x)", text, code);
    return 0;
}
