/*
 * Runs a test body in a forked child, or waits for a child by its number, and turns the way it
 * ended into one int. inChildProcess leaves the parent's side to waitForChild, which polls through
 * waitForChildAtMost and kills the child once kLongestWait has passed. A wait that yields a status
 * also reaps the child, so its number must not be waited for again.
 */
#include "support/child_process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <thread>

namespace kelvor::test {
namespace {

int statusOf(int status) {
    return WIFSIGNALED(status) ? killedBy(WTERMSIG(status)) : WEXITSTATUS(status);
}

}  // namespace

int inChildProcess(const std::function<void()>& body) {
    // Output still buffered at the fork would be copied into the child and written twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("cannot fork");
    if (child > 0) return waitForChild(child, "a part of the test in a child process");

    // An exception must end the child here, not unwind into the rest of the parent's test.
    [&]() noexcept { body(); }();
    // _exit does not flush the streams, so the child's output would be lost without this.
    std::fflush(nullptr);
    _exit(testing::Test::HasFailure() ? 1 : 0);
}

std::optional<int> waitForChildAtMost(int processId, std::chrono::milliseconds bound) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + bound;
    // Short at first, for the many children that end at once, and never long, for those that end later.
    std::chrono::microseconds pause(20);
    for (int status = 0;;) {
        const pid_t ended = waitpid(processId, &status, WNOHANG);
        if (ended == processId) return statusOf(status);
        if (ended < 0 && errno != EINTR) throw std::runtime_error("cannot wait for a child process");
        // Tested after waitpid, so even a bound of zero looks at the child once.
        if (Clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(pause);
        pause = std::min<std::chrono::microseconds>(2 * pause, std::chrono::milliseconds(5));
    }
}

int waitForChild(int processId, std::string_view what) {
    if (const std::optional<int> status = waitForChildAtMost(processId, kLongestWait)) return *status;
    ADD_FAILURE() << what << " (process " << processId << ") has not ended within " << kLongestWait.count()
                  << " s, and is killed";
    kill(processId, SIGKILL);
    int status = 0;
    // Reaps the killed child, trying again when a signal interrupts the wait. SIGKILL is 9, so the
    // usual answer is 137.
    while (waitpid(processId, &status, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error("cannot wait for a child process");
    }
    return statusOf(status);
}

}  // namespace kelvor::test
