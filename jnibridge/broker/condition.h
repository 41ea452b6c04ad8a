#pragma once

#include <pthread.h>

#include <ctime>
#include <list>
#include <mutex>

namespace kelvor::jni {

/// What providers get as a condition: an event that resets itself. A signal wakes the thread that has
/// waited longest or, when none waits, lets the next wait return at once.
class Condition {
public:
    Condition() = default;
    Condition(const Condition&) = delete;
    Condition& operator=(const Condition&) = delete;
    ~Condition() { pthread_cond_destroy(&changed_); }

    /// Gives up the held mutex while it waits, until the deadline if there is one. 0 or ETIMEDOUT.
    int wait(pthread_mutex_t& held, const timespec* deadline);

    /// 0 or the system's error number.
    int signal();

private:
    int awaitSignal(std::unique_lock<std::mutex>& lock, const timespec* deadline);

    std::mutex mutex_;
    // Not a std::condition_variable, whose waits a cancelled thread cannot unwind through.
    pthread_cond_t changed_ = PTHREAD_COND_INITIALIZER;
    std::list<bool*> waiters_;  ///< Each one's flag "woken".
    bool latched_ = false;
};

}  // namespace kelvor::jni
