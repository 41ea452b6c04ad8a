#include "broker/condition.h"

#include <utility>

#include "ozmlib/guards.h"

namespace kelvor::jni {

namespace {

/// Providers add to the nanoseconds without carrying.
timespec normalized(timespec time) {
    constexpr long kSecond = 1'000'000'000;
    const long carry = time.tv_nsec / kSecond - (time.tv_nsec % kSecond < 0 ? 1 : 0);
    return {time.tv_sec + carry, time.tv_nsec - carry * kSecond};
}

}  // namespace

int Condition::wait(pthread_mutex_t& held, const timespec* deadline) {
    std::unique_lock lock(mutex_);
    pthread_mutex_unlock(&held);
    const int result = std::exchange(latched_, false) ? 0 : awaitSignal(lock, deadline);
    lock.unlock();
    pthread_mutex_lock(&held);
    return result;
}

int Condition::awaitSignal(std::unique_lock<std::mutex>& lock, const timespec* deadline) {
    const timespec limit = deadline ? normalized(*deadline) : timespec{};
    bool woken = false;
    const auto place = waiters_.insert(waiters_.end(), &woken);
    const ScopeGuard leave([&] {
        if (!woken) waiters_.erase(place);
    });

    pthread_mutex_t* mutex = lock.mutex()->native_handle();
    int error = 0;
    while (!woken && error == 0)
        error =
            deadline ? pthread_cond_timedwait(&changed_, mutex, &limit) : pthread_cond_wait(&changed_, mutex);
    return woken ? 0 : error;
}

int Condition::signal() {
    const std::lock_guard lock(mutex_);
    if (waiters_.empty()) {
        latched_ = true;
        return 0;
    }
    *waiters_.front() = true;
    waiters_.pop_front();
    return pthread_cond_broadcast(&changed_);
}

}  // namespace kelvor::jni
