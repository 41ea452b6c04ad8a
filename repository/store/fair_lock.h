// The repository's one lock, which lets threads in in the order in which they asked for it.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "store/recursive_lock.h"

namespace kelvor::repo {

/// Lets threads in first come, first served: a thread that lets go and at once asks again queues behind
/// those that already wait, so that no request waits for more holds than were asked for before its
/// own, however many clients keep asking.
///
/// A waiter draws a ticket and sleeps on the slot of its ticket until the holder before it lets go,
/// which wakes that slot alone. Waiting is no point of thread cancellation, as for a mutex.
///
/// Each hand-over to a sleeping waiter leaves the lock idle until that waiter runs, which a mutex,
/// that lets in whoever runs, does not; the benchmark of the server shows what that costs. A spin of
/// the waiter next in line was tried: with the pause instruction, on a virtual machine whose host takes
/// the processor from a guest that spins, the lock lost nine tenths of its speed, and without it the
/// spin won nothing that showed beyond the noise of a busy machine.
class TicketTurns {
public:
    /// Whether the turn came only after a wait.
    bool acquire() noexcept {
        const uint64_t ticket = nextTicket_.fetch_add(1);
        if (serving_.load() == ticket) return false;
        waitForTurn(ticket);
        return true;
    }

    void release() noexcept {
        const uint64_t next = serving_.load(std::memory_order_relaxed) + 1;
        serving_.store(next);
        if (nextTicket_.load() == next) return;  // Whoever draws that ticket finds its turn come.
        wake(next);
    }

    /// The threads that hold it or wait for it.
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

    void waitForTurn(uint64_t ticket) noexcept {
        std::atomic<uint32_t>& slot = slots_[ticket % kSlots].wakes;
        for (;;) {
            // Read before the turn, so that a wake between the two changes it and ends the wait.
            const uint32_t wakes = slot.load();
            if (serving_.load() == ticket) return;
            slot.wait(wakes);
        }
    }

    void wake(uint64_t ticket) noexcept {
        std::atomic<uint32_t>& slot = slots_[ticket % kSlots].wakes;
        slot.fetch_add(1);
        slot.notify_all();  // All who share the slot look; the one whose ticket it is goes on.
    }

    std::atomic<uint64_t> nextTicket_ = 0;
    std::atomic<uint64_t> serving_ = 0;
    std::array<Slot, kSlots> slots_{};
};

/// The repository's lock: recursive, and first come, first served.
using FairLock = RecursiveLock<TicketTurns>;

}  // namespace kelvor::repo
