// The broker's threads, keys, mutexes and conditions. They work on any thread, attached or not.
// exitThread and cancellation unwind through these functions, so none may be noexcept.
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <thread>

#include "broker/condition.h"
#include "broker/tables.h"
#include "cmpibroker.h"
#include "ozmlib/guards.h"
#include "runtime/java_log.h"
#include "runtime/shared.h"
#include "runtime/thread_memory.h"

namespace kelvor::jni {

namespace {

/// Not tracked, so that the caller may use free as well as cmpiFree.
char* resolveFileName(const char* name) {
    char* fileName = nullptr;
    if (name && hasThreadMemoryList() && asprintf(&fileName, "%s.so", name) >= 0) return fileName;
    logCharMessage(kLogFailure, name ? "resolveFileName: Couldn't allocate a buffer for string."
                                     : "resolveFileName: Parameter is NULL.");
    return nullptr;
}

// ---- Threads

void* newThread(void* (*start)(void*), void* parameter, int detached) {
    pthread_t thread{};
    if (!start || pthread_create(&thread, nullptr, start, parameter) != 0) return nullptr;
    if (detached) pthread_detach(thread);
    return reinterpret_cast<void*>(thread);
}

int joinThread(void* thread, void** result) {
    return thread ? pthread_join(reinterpret_cast<pthread_t>(thread), result) : ESRCH;
}

int exitThread(void* result) {
    pthread_exit(result);
}

int cancelThread(void* thread) {
    return thread ? pthread_cancel(reinterpret_cast<pthread_t>(thread)) : ESRCH;
}

int threadSleep(CMPIUint32 milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    return 0;
}

/// Runs each function once. Other threads that ask meanwhile wait until it has returned.
class OnceControls {
public:
    void run(int* control, void (*function)()) {
        std::unique_lock lock(mutex_);
        if (*control != 0) {
            const NoCancellation waiting;
            finished_.wait(lock, [&] { return !runsElsewhere(control); });
            return;
        }
        running_[control] = std::this_thread::get_id();
        *control = 1;
        lock.unlock();
        const ScopeGuard finish([&] {
            lock.lock();
            running_.erase(control);
            finished_.notify_all();
        });
        function();
    }

private:
    bool runsElsewhere(int* control) const {
        const auto found = running_.find(control);
        return found != running_.end() && found->second != std::this_thread::get_id();
    }

    std::mutex mutex_;
    std::condition_variable finished_;
    std::map<int*, std::thread::id> running_;
};

int threadOnce(int* control, void (*function)()) {
    static auto& controls = *new OnceControls;
    if (control && function) {
        controls.run(control, function);
    } else {
        logCharMessage(kLogFailure, formatted("pthread_once: Invalid parameters, control: %p, func: %p",
                                              control, reinterpret_cast<void*>(function)));
    }
    return 1;
}

// ---- Keys. A clean-up runs only in destroyThreadKey, and only for the calling thread's value.

using CleanUp = void (*)(void*);
Shared<std::map<pthread_key_t, CleanUp>> cleanUps;

int createThreadKey(pthread_key_t* key, CleanUp cleanUp) {
    if (!key || pthread_key_create(key, nullptr) != 0) return 1;
    cleanUps.with([&](auto& all) { all[*key] = cleanUp; });
    return 0;
}

int destroyThreadKey(pthread_key_t key) {
    const auto entry = cleanUps.with([&](auto& all) { return all.extract(key); });
    if (entry.empty()) return EINVAL;  // It may be a key of the virtual machine's.
    void* value = pthread_getspecific(key);
    if (value && entry.mapped()) entry.mapped()(value);
    return pthread_key_delete(key);
}

int setThreadSpecific(pthread_key_t key, void* value) {
    return pthread_setspecific(key, value) == 0;
}

// ---- Mutexes

void* newMutex(int) {
    auto* mutex = new (std::nothrow) pthread_mutex_t(PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP);
    if (!mutex)
        logCharMessage(kLogFailure, formatted("OZMCMPI_newMutex - Can not create mutex: %d.", ENOMEM));
    return mutex;
}

template <int (*Operation)(pthread_mutex_t*)>
void onMutex(void* mutex) {
    if (mutex) Operation(static_cast<pthread_mutex_t*>(mutex));
}

void destroyMutex(void* mutex) {
    onMutex<pthread_mutex_destroy>(mutex);
    delete static_cast<pthread_mutex_t*>(mutex);
}

// ---- Conditions

void* newCondition(int) {
    auto* condition = new (std::nothrow) Condition;
    if (!condition)
        logCharMessage(kLogFailure,
                       formatted("OZMCMPI_newCondition - Can not create Condition variable: %d.", ENOMEM));
    return condition;
}

void destroyCondition(void* condition) {
    delete static_cast<Condition*>(condition);
}

int timedCondWait(void* condition, void* mutex, timespec* deadline) {
    if (condition && mutex)
        return static_cast<Condition*>(condition)->wait(*static_cast<pthread_mutex_t*>(mutex), deadline);
    logCharMessage(kLogFailure, formatted("OZMCMPI_timedCondWait: Parameter is NULL, cond: %p, mutex: %p",
                                          condition, mutex));
    return EINVAL;
}

int condWait(void* condition, void* mutex) {
    return timedCondWait(condition, mutex, nullptr);
}

int signalCondition(void* condition) {
    if (!condition) return -1;
    const int error = static_cast<Condition*>(condition)->signal();
    if (error != 0)
        logCharMessage(kLogFailure, formatted("OZMCMPI_signalCondition: failed to set event: %d.", error));
    return error != 0;
}

}  // namespace

constinit const CMPIBrokerExtFT kSystemTable{
    .ftVersion = CMPIVersion200,
    .resolveFileName = resolveFileName,
    .newThread = newThread,
    .joinThread = joinThread,
    .exitThread = exitThread,
    .cancelThread = cancelThread,
    .threadSleep = threadSleep,
    .threadOnce = threadOnce,
    .createThreadKey = createThreadKey,
    .destroyThreadKey = destroyThreadKey,
    .getThreadSpecific = pthread_getspecific,
    .setThreadSpecific = setThreadSpecific,
    .newMutex = newMutex,
    .destroyMutex = destroyMutex,
    .lockMutex = onMutex<pthread_mutex_lock>,
    .unlockMutex = onMutex<pthread_mutex_unlock>,
    .newCondition = newCondition,
    .destroyCondition = destroyCondition,
    .condWait = condWait,
    .timedCondWait = timedCondWait,
    .signalCondition = signalCondition,
};

}  // namespace kelvor::jni
