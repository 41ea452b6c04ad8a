// The broker's services of the operating system, over POSIX threads. The slots that wait or run a
// provider's code are no entry<>: a thread must be cancellable there, and unwinds through them.
#include <pthread.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>

#include "broker/broker.h"
#include "cimapi.h"
#include "objects/entry.h"
#include "ozmlib/module.h"
#include "ozmlib/system.h"

namespace kelvor::cmpi {
namespace {

static_assert(std::is_same_v<CMPI_THREAD_KEY_TYPE, pthread_key_t> && std::is_same_v<int, pthread_once_t>);

char* resolveFileName(const char* name) {
    std::array<char, 260> file{};
    if (!name || ozmModuleTransformNameA(name, file.data(), file.size()) != OZMERROR_SUCCESS) return nullptr;
    return strdup(file.data());
}

// ---- Threads

/// What a provider holds of a thread. The identifier of a detached thread is void once it ends, whereas
/// a number is never used again.
enum class ThreadNumber : uintptr_t {};

/// The threads that newThread started and that still run.
struct RunningThreads {
    std::mutex mutex;
    std::map<ThreadNumber, pthread_t> byNumber;
    uintptr_t lastNumber = 0;
};

/// Never destroyed, as a thread may end while the process exits.
RunningThreads& runningThreads() {
    static auto& threads = *new RunningThreads;
    return threads;
}

struct ThreadStart {
    void* (*function)(void*);
    void* parameter;  ///< May be a collector block that nothing else keeps.
    ThreadNumber number;
};

/// The thread begins and ends with the stop signals blocked, so that none is delivered to it while it
/// starts or ends, when the thread sanitizer may drop it; the provider's function runs with the mask
/// with which the process began. A thread that the provider ends early unwinds through here as well.
void* runThread(void* argument) {
    const gc::Pinned<ThreadStart> start(static_cast<ThreadStart*>(argument));
    const ScopeGuard ended([&] {
        RunningThreads& threads = runningThreads();
        const std::lock_guard lock(threads.mutex);
        threads.byNumber.erase(start->number);
    });
    ozmThreadAttach();
    const StartingSignalMask mask;
    return start->function(start->parameter);
}

/// Throws std::bad_alloc.
void* startThread(void* (*function)(void*), void* parameter) {
    RunningThreads& threads = runningThreads();
    const std::lock_guard lock(threads.mutex);
    const ThreadNumber number{++threads.lastNumber};
    gc::Pinned<ThreadStart> start = gc::makePinned<ThreadStart>(function, parameter, number);
    pthread_t& thread = threads.byNumber[number];
    const StopSignalsBlocked inherited;
    if (pthread_create(&thread, nullptr, runThread, start.get()) != 0) {
        threads.byNumber.erase(number);
        return nullptr;
    }
    disown(start);
    pthread_detach(thread);
    return reinterpret_cast<void*>(number);
}

void* newThread(void* (*function)(void*), void* parameter, int detached) {
    if (!detached) {
        CIM_LOG(kLogError, u"OZMCMPI_newThread - Can not create joined threads");
        return nullptr;
    }
    if (!function) return nullptr;
    void* thread = guardedOr<void*>(nullptr, [&] { return startThread(function, parameter); });
    if (!thread) CIM_LOG(kLogError, u"OZMCMPI_newThread - Can not allocate thread variable");
    return thread;
}

/// Every thread is detached.
int joinThread(void*, void**) {
    return EINVAL;
}

int exitThread(void* result) {
    pthread_exit(result);
}

int cancelThread(void* thread) {
    RunningThreads& threads = runningThreads();
    const std::lock_guard lock(threads.mutex);
    const auto running = threads.byNumber.find(ThreadNumber{reinterpret_cast<uintptr_t>(thread)});
    return running == threads.byNumber.end() ? ESRCH : ozmThreadCancel(running->second);
}

/// Answers as a wait that nothing ended early. Each collection interrupts the sleep with a signal.
int threadSleep(CMPIUint32 milliseconds) {
    constexpr long kNanosecondsPerSecond = 1'000'000'000;
    timespec end{};
    clock_gettime(CLOCK_MONOTONIC, &end);
    const long nanoseconds = end.tv_nsec + milliseconds * 1'000'000L;
    end = {end.tv_sec + nanoseconds / kNanosecondsPerSecond, nanoseconds % kNanosecondsPerSecond};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &end, nullptr) == EINTR) continue;
    return ETIMEDOUT;
}

// ---- Thread keys, whose clean-up functions never run

int createThreadKey(pthread_key_t* key, void (*)(void*)) {
    return pthread_key_create(key, nullptr) != 0;
}

int destroyThreadKey(pthread_key_t key) {
    return pthread_key_delete(key) != 0;
}

int setThreadSpecific(pthread_key_t key, void* value) {
    return pthread_setspecific(key, value) != 0;
}

// ---- Mutexes and conditions, which lie on the C heap

pthread_mutex_t* asMutex(void* handle) {
    return static_cast<pthread_mutex_t*>(handle);
}

pthread_cond_t* asCondition(void* handle) {
    return static_cast<pthread_cond_t*>(handle);
}

void* newMutex(int) {
    auto* mutex = new (std::nothrow) pthread_mutex_t(PTHREAD_MUTEX_INITIALIZER);
    if (!mutex) CIM_LOG(kLogError, u"OZMCMPI_newMutex - Can not create mutex");
    return mutex;
}

/// A mutex that is still locked stays, for the sake of its holder.
void destroyMutex(void* mutex) {
    if (mutex && pthread_mutex_destroy(asMutex(mutex)) == 0) delete asMutex(mutex);
}

void lockMutex(void* mutex) {
    if (mutex) pthread_mutex_lock(asMutex(mutex));
}

void unlockMutex(void* mutex) {
    if (mutex) pthread_mutex_unlock(asMutex(mutex));
}

void* newCondition(int) {
    auto* condition = new (std::nothrow) pthread_cond_t(PTHREAD_COND_INITIALIZER);
    if (!condition) CIM_LOG(kLogError, u"OZMCMPI_newCondition - Can not create condition variable");
    return condition;
}

void destroyCondition(void* condition) {
    if (condition && pthread_cond_destroy(asCondition(condition)) == 0) delete asCondition(condition);
}

int condWait(void* condition, void* mutex) {
    return condition && mutex ? pthread_cond_wait(asCondition(condition), asMutex(mutex)) : EINVAL;
}

int timedCondWait(void* condition, void* mutex, timespec* deadline) {
    if (!condition || !mutex || !deadline) return EINVAL;
    return pthread_cond_timedwait(asCondition(condition), asMutex(mutex), deadline);
}

int signalCondition(void* condition) {
    return condition ? pthread_cond_signal(asCondition(condition)) : EINVAL;
}

}  // namespace

const CMPIBrokerExtFT kExtensionTable = {
    .ftVersion = CMPIVersion100,
    .resolveFileName = resolveFileName,
    .newThread = entry<newThread>,
    .joinThread = joinThread,
    .exitThread = exitThread,
    .cancelThread = cancelThread,
    .threadSleep = threadSleep,
    .threadOnce = pthread_once,
    .createThreadKey = createThreadKey,
    .destroyThreadKey = destroyThreadKey,
    .getThreadSpecific = pthread_getspecific,
    .setThreadSpecific = setThreadSpecific,
    .newMutex = entry<newMutex>,
    .destroyMutex = destroyMutex,
    .lockMutex = lockMutex,
    .unlockMutex = unlockMutex,
    .newCondition = entry<newCondition>,
    .destroyCondition = destroyCondition,
    .condWait = condWait,
    .timedCondWait = timedCondWait,
    .signalCondition = signalCondition,
};

}  // namespace kelvor::cmpi
