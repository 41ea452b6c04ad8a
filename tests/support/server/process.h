#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/files.h"

namespace kelvor::test {

/// Waits until the condition holds, or answers false after half a minute.
bool eventually(const std::function<bool()>& condition);

/// Runs the body on a thread for each of so many clients, until all have returned; what one throws fails
/// the test.
void onClients(int clients, const std::function<void(int client)>& body);

/// A program that runs beside the test, and at most as long as the thread that started it.
class Process {
public:
    /// beforeExec runs in the child, for limits and the like.
    Process(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
            const std::function<void()>& beforeExec = {});
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process();

    int id() const { return id_; }
    bool hasEnded() const;
    /// The exit status, or killedBy(signal). One that has not ended within kLongestWait fails the test
    /// with what it said, and is killed.
    int wait();
    int endWith(int signal);

    /// Standard output and standard error so far.
    std::string output() const { return readFile(outputFolder_ / "output"); }
    /// The rest of the line that starts so; nothing when the process ends without printing one.
    std::optional<std::string> waitForLine(std::string_view start) const;
    double residentMegabytes() const;
    /// The processor time that it has taken so far, in its own threads and in the system for it.
    double cpuSeconds() const;
    /// The most that was resident since the start or the last resetPeak().
    double peakResidentMegabytes() const;
    void resetPeak() const;

private:
    TempDir outputFolder_;
    std::string name_;
    int id_ = 0;
    std::optional<int> status_;
};

}  // namespace kelvor::test
