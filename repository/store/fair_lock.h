// The repository's one lock, which lets threads in in the order in which they asked for it.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <thread>

namespace kelvor::repo {

/// A recursive lock that serves its waiters first come, first served: a thread that lets go and at once
/// asks again queues behind those that already wait, so that no request waits for more holds than
/// were asked for before its own, however many clients keep asking. Only its owner takes it again
/// without waiting, and only its owner lets go.
///
/// A waiter draws a ticket and sleeps on the slot of its ticket until the holder before it lets go,
/// which wakes that slot alone. Waiting is no point of thread cancellation, as for a mutex.
class FairLock {
public:
    void lock() noexcept {
        const std::thread::id self = std::this_thread::get_id();
        if (owner_.load(std::memory_order_relaxed) == self) {
            ++depth_;
            return;
        }
        const uint64_t ticket = nextTicket_.fetch_add(1);
        std::atomic<uint32_t>& slot = slots_[ticket % kSlots].wakes;
        for (;;) {
            // Read before the turn, so that a release between the two changes it and ends the wait.
            const uint32_t wakes = slot.load();
            if (serving_.load() == ticket) break;
            slot.wait(wakes);
        }
        owner_.store(self, std::memory_order_relaxed);
        depth_ = 1;
    }

    void unlock() noexcept {
        if (--depth_ > 0) return;
        owner_.store({}, std::memory_order_relaxed);
        const uint64_t next = serving_.load(std::memory_order_relaxed) + 1;
        serving_.store(next);
        if (nextTicket_.load() == next) return;  // Whoever draws that ticket finds its turn come.
        std::atomic<uint32_t>& slot = slots_[next % kSlots].wakes;
        slot.fetch_add(1);
        slot.notify_all();  // All who share the slot look; the one whose turn it is goes on.
    }

    /// The holds of the calling thread, which must be the owner.
    uint32_t depth() const noexcept { return depth_; }

    /// The threads that hold it or wait for it, for tests and diagnostics.
    uint64_t queued() const noexcept {
        const uint64_t served = serving_.load();  // First, as it never passes the tickets drawn.
        return nextTicket_.load() - served;
    }

private:
    /// More waiters than slots share them, and wake one another to no purpose.
    static constexpr size_t kSlots = 64;

    struct Slot {
        std::atomic<uint32_t> wakes = 0;
        char padding[60];  ///< A cache line each, as each has its own waiter.
    };
    static_assert(sizeof(Slot) == 64);

    std::atomic<uint64_t> nextTicket_ = 0;
    std::atomic<uint64_t> serving_ = 0;
    std::atomic<std::thread::id> owner_;
    uint32_t depth_ = 0;  ///< The owner's alone.
    std::array<Slot, kSlots> slots_{};
};

}  // namespace kelvor::repo
