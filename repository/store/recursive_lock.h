// What makes a lock of the repository recursive, whichever way it lets threads in.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

namespace kelvor::repo {

/// Only its owner takes it again without waiting, and only its owner lets go. Turns is the lock that
/// it takes for an outermost hold: acquire() answers whether it had to wait, and release() lets go.
template <typename Turns>
class RecursiveLock {
public:
    void lock() noexcept {
        const std::thread::id self = std::this_thread::get_id();
        if (owner_.load(std::memory_order_relaxed) == self) {
            ++depth_;
            return;
        }
        const bool waited = turns_.acquire();
        owner_.store(self, std::memory_order_relaxed);
        depth_ = 1;
        waited_ = waited;
    }

    void unlock() noexcept {
        if (--depth_ > 0) return;
        owner_.store({}, std::memory_order_relaxed);
        turns_.release();
    }

    /// The holds of the calling thread, which must be the owner.
    uint32_t depth() const noexcept { return depth_; }
    /// Whether the owner had to wait for its outermost hold.
    bool waited() const noexcept { return waited_; }

    /// The threads that hold it or wait for it, for tests and diagnostics.
    uint64_t queued() const noexcept requires requires(const Turns& turns) { turns.queued(); }
    { return turns_.queued(); }

private:
    Turns turns_;
    std::atomic<std::thread::id> owner_;
    uint32_t depth_ = 0;   ///< The owner's alone.
    bool waited_ = false;  ///< The owner's alone.
};

}  // namespace kelvor::repo
