#include "support/child_process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace kelvor::test {

int inChildProcess(const std::function<void()>& body) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("cannot fork");
    if (child > 0) return waitForChild(child);

    // An exception must end the child here, not unwind into the rest of the parent's test.
    [&]() noexcept { body(); }();
    std::fflush(nullptr);
    _exit(testing::Test::HasFailure() ? 1 : 0);
}

int waitForChild(int processId) {
    int status = 0;
    while (waitpid(processId, &status, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error("cannot wait for a child process");
    }
    return WIFSIGNALED(status) ? killedBy(WTERMSIG(status)) : WEXITSTATUS(status);
}

}  // namespace kelvor::test
