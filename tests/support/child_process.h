#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string_view>

namespace kelvor::test {

/// The longest that the harness waits for a process to end or for a server to take or give bytes; past
/// it the test fails, saying what it waited for, and goes on to its end, which stops what it started.
inline constexpr std::chrono::seconds kLongestWait{120};

/// What inChildProcess answers for a child that a signal ended.
constexpr int killedBy(int signal) {
    return 128 + signal;
}

/// Runs body in a forked process, which ends without any clean-up, and waits for it. Answers 0, or 1
/// when an expectation failed in the child, or the status with which the child ended itself.
int inChildProcess(const std::function<void()>& body);

/// Waits at most so long for a child: its exit status, or killedBy(signal); nothing while it runs.
std::optional<int> waitForChildAtMost(int processId, std::chrono::milliseconds bound);

/// Waits for a child and answers its exit status, or killedBy(signal). A child that has not ended
/// within kLongestWait fails the test, named as what, and is killed.
int waitForChild(int processId, std::string_view what = "a child process");

}  // namespace kelvor::test
