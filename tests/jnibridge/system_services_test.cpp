/*
 * Exercises the threading services the broker offers to providers: threads, run-once control,
 * thread-specific keys, mutexes and conditions. All calls go through the function table that
 * system() returns, and mostly answer with errno-style codes. The thread test uses start and join,
 * which carry a std::function across the C interface; the others use standard threads where they
 * need a second one.
 */
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <thread>

#include "bridge_fixture.h"

namespace kelvor::test {
namespace {

class SystemServices : public BridgeTest {
protected:
    const CMPIBrokerExtFT& system() const { return *broker->xft; }

    /// The body must outlive the thread.
    void* start(std::function<void*()>& body) const {
        // newThread takes a plain function pointer with one void*, so a lambda without captures
        // turns that pointer back into the body.
        return system().newThread([](void* run) { return (*static_cast<std::function<void*()>*>(run))(); },
                                  &body, 0);
    }

    void* join(void* thread) const {
        void* result = nullptr;
        EXPECT_EQ(system().joinThread(thread, &result), 0);
        return result;
    }
};

TEST_F(SystemServices, AThreadEndsByReturningExitingOrBeingCancelled) {
    // The count is compared again at the end: threads that attached to Java must be detached
    // however they end.
    const std::string javaThreads = java("countThreads");
    std::function<void*()> returns = [&] { return &probe; };
    EXPECT_EQ(join(start(returns)), &probe);

    std::function<void*()> exits = [&] {
        CBAttachThread(broker, nullptr);
        system().exitThread(reinterpret_cast<void*>(3));
        return nullptr;
    };
    EXPECT_EQ(join(start(exits)), reinterpret_cast<void*>(3));

    // The cancellation comes while the thread is in and out of Java, and strikes only in the wait.
    void* mutex = system().newMutex(0);
    void* condition = system().newCondition(0);
    std::function<void*()> waits = [&] {
        CBAttachThread(broker, nullptr);
        // Keeps the thread busy in Java for a while, so the cancellation is likely to come in the
        // middle of it.
        for (int count = 0; count < 2000; ++count) CMRelease(newPath("C"));
        system().lockMutex(mutex);
        system().condWait(condition, mutex);
        return nullptr;
    };
    void* thread = start(waits);
    EXPECT_EQ(system().cancelThread(thread), 0);
    // The wait is never signalled, so this join returns only if the cancellation takes effect.
    EXPECT_EQ(join(thread), PTHREAD_CANCELED);
    EXPECT_EQ(system().signalCondition(condition), 0);
    EXPECT_EQ(java("countThreads"), javaThreads);
}

TEST_F(SystemServices, OnceRunsOnceAndNobodyReturnsBeforeItHas) {
    // Static, so that slowly can use it without a capture and still convert to a plain function
    // pointer.
    static std::atomic<int> runs;
    runs = 0;
    int control = 0;
    // Declared after control, so the threads are joined before control goes out of scope.
    std::vector<std::jthread> threads;
    for (int count = 0; count < 4; ++count) {
        threads.emplace_back([&] {
            const auto slowly = [] {
                // Holds the first run open while the other threads arrive. One that returned early
                // would read runs as 0.
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                ++runs;
            };
            EXPECT_EQ(system().threadOnce(&control, slowly), 1);
            EXPECT_EQ(runs, 1);
        });
    }
    EXPECT_EQ(system().threadOnce(nullptr, nullptr), 1);
}

TEST_F(SystemServices, EachKeyHasItsOwnCleanUp) {
    CMPI_THREAD_KEY_TYPE first = 0;
    CMPI_THREAD_KEY_TYPE second = 0;
    // The two clean-ups add different amounts, 1 and 10, so the total tells them apart.
    ASSERT_EQ(system().createThreadKey(&first, [](void* value) { *static_cast<int*>(value) += 1; }), 0);
    ASSERT_EQ(system().createThreadKey(&second, [](void* value) { *static_cast<int*>(value) += 10; }), 0);

    int cleaned = 0;
    std::thread([&] { system().setThreadSpecific(second, &cleaned); }).join();
    EXPECT_NE(system().setThreadSpecific(first, &cleaned), 0);
    EXPECT_EQ(system().getThreadSpecific(first), &cleaned);
    system().destroyThreadKey(first);
    system().destroyThreadKey(second);
    EXPECT_EQ(cleaned, 1);
}

TEST_F(SystemServices, AConditionLatchesOneSignalAndLosesNoneThatHasAWaiter) {
    void* mutex = system().newMutex(0);
    void* condition = system().newCondition(0);
    // The nanoseconds exceed one second on purpose: the deadline, 2.5 s after the epoch, must
    // count as long past and not as invalid.
    timespec past{1, 1'500'000'000};

    // Locked twice and unlocked once: the mutex is recursive and this thread still holds it for
    // the waits below.
    system().lockMutex(mutex);
    system().lockMutex(mutex);
    system().unlockMutex(mutex);
    // Nobody waits yet, so the two signals leave one behind. The first wait takes it and returns
    // at once, and the second times out.
    system().signalCondition(condition);
    system().signalCondition(condition);
    EXPECT_EQ(system().condWait(condition, mutex), 0);
    EXPECT_EQ(system().timedCondWait(condition, mutex, &past), ETIMEDOUT);
    EXPECT_EQ(system().condWait(condition, nullptr), EINVAL);
    EXPECT_EQ(system().signalCondition(nullptr), -1);
    {
        int waiting = 0;
        const auto wait = [&] {
            system().lockMutex(mutex);
            // Guarded by the mutex. Since condWait releases it, a count of 2 seen under the lock
            // means that both threads are waiting.
            ++waiting;
            EXPECT_EQ(system().condWait(condition, mutex), 0);
            system().unlockMutex(mutex);
        };
        const std::jthread waiters[] = {std::jthread(wait), std::jthread(wait)};
        while (waiting < 2) system().timedCondWait(condition, mutex, &past);
        // With two waiters, the signals must wake both and leave none over, so the timed wait that
        // follows finds nothing to take.
        system().signalCondition(condition);
        system().signalCondition(condition);
        EXPECT_EQ(system().timedCondWait(condition, mutex, &past), ETIMEDOUT);
        // Needed before the block ends: the waiters must get the mutex back to finish, and the
        // jthreads are joined there.
        system().unlockMutex(mutex);
    }
    system().destroyCondition(condition);
    system().destroyMutex(mutex);
}

}  // namespace
}  // namespace kelvor::test
