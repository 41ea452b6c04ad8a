// The repository's one lock, which lets threads in in the order in which they asked for it.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>

#include "store/recursive_lock.h"

namespace kelvor::repo {

/// Lets threads in first come, first served: a thread that lets go and at once asks again queues behind
/// those that already wait, so that no request waits for more holds than were asked for before its
/// own, however many clients keep asking.
///
/// A waiter draws a ticket and sleeps on the slot of its ticket. A hand-over to a waiter that sleeps
/// would leave the lock idle until that waiter runs, where a mutex lets in whoever runs; so the waiter
/// next in line spins for a while instead, and each release wakes, besides the new owner should it
/// sleep, the one after it, which then has the new owner's hold to wake and spin in. Most holds are
/// longer than a wake and shorter than the spin. Waiting is no point of thread cancellation, as for a
/// mutex.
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
        // Whoever draws a ticket later finds its turn come, or its place next in line, and spins.
        const uint64_t drawn = nextTicket_.load();
        if (drawn > next) wake(next);
        if (drawn > next + 1) wake(next + 1);
    }

    /// The threads that hold it or wait for it.
    uint64_t queued() const noexcept {
        const uint64_t served = serving_.load();  // First, as it never passes the tickets drawn.
        return nextTicket_.load() - served;
    }

private:
    /// More waiters than slots share them, and wake one another to no purpose.
    static constexpr size_t kSlots = 64;
    /// Longer than most holds, and short against a request.
    static constexpr std::chrono::microseconds kSpinTime{50};

    struct Slot {
        std::atomic<uint32_t> wakes = 0;
        char padding[60];  ///< A cache line each, as each has its own waiter.
    };
    static_assert(sizeof(Slot) == 64);

    void waitForTurn(uint64_t ticket) noexcept {
        std::atomic<uint32_t>& slot = slots_[ticket % kSlots].wakes;
        for (;;) {
            const uint64_t served = serving_.load();
            if (served == ticket || (ticket - served == 1 && spinForTurn(ticket))) return;
            // Read before the turn, so that a wake between the two changes it and ends the wait.
            const uint32_t wakes = slot.load();
            if (serving_.load() == ticket) return;
            slot.wait(wakes);
        }
    }

    /// True when the turn came within the spin.
    bool spinForTurn(uint64_t ticket) const noexcept {
        using Clock = std::chrono::steady_clock;
        constexpr int kSpinsBetweenClocks = 64;
        const Clock::time_point end = Clock::now() + kSpinTime;
        do {
            for (int spin = 0; spin < kSpinsBetweenClocks; ++spin) {
                if (serving_.load(std::memory_order_acquire) == ticket) return true;
                pause();
            }
        } while (Clock::now() < end);
        return false;
    }

    static void pause() noexcept {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#elif defined(__aarch64__)
        asm volatile("yield");
#endif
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
