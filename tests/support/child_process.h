#pragma once

#include <functional>

namespace kelvor::test {

/// What inChildProcess answers for a child that a signal ended.
constexpr int killedBy(int signal) {
    return 128 + signal;
}

/// Runs body in a forked process, which ends without any clean-up, and waits for it. Answers 0, or 1
/// when an expectation failed in the child, or the status with which the child ended itself.
int inChildProcess(const std::function<void()>& body);

/// Waits for a child and answers its exit status, or killedBy(signal).
int waitForChild(int processId);

}  // namespace kelvor::test
