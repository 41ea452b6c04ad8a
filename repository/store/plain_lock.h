// A plain mutex in the place of the fair lock, which the server's benchmark weighs the fair lock
// against: the repository built with KELVOR_PLAIN_REPOSITORY_LOCK takes it.
#pragma once

#include <mutex>

#include "store/recursive_lock.h"

namespace kelvor::repo {

class MutexTurns {
public:
    bool acquire() noexcept {
        if (mutex_.try_lock()) return false;
        mutex_.lock();
        return true;
    }
    void release() noexcept { mutex_.unlock(); }

private:
    std::mutex mutex_;
};

using PlainLock = RecursiveLock<MutexTurns>;

}  // namespace kelvor::repo
