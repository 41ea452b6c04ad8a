#pragma once

#include <mutex>

namespace kelvor::jni {

/// A value of the whole process, with its lock. The value is never destroyed, as threads of Java and
/// of providers go on while the process exits.
template <typename T>
class Shared {
public:
    /// Answers action(value), run under the lock.
    auto with(auto&& action) {
        const std::lock_guard lock(mutex_);
        return action(value_);
    }

private:
    std::mutex mutex_;
    T& value_ = *new T();
};

}  // namespace kelvor::jni
