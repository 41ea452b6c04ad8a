#include "support/server/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <sstream>
#include <thread>

#include "support/child_process.h"

namespace kelvor::test {

bool eventually(const std::function<bool()>& condition) {
    using namespace std::chrono;
    for (const auto deadline = steady_clock::now() + 30s; !condition(); std::this_thread::sleep_for(2ms)) {
        if (steady_clock::now() > deadline) return false;
    }
    return true;
}

void onClients(int clients, const std::function<void(int client)>& body) {
    std::vector<std::jthread> threads;
    for (int client = 0; client < clients; ++client)
        threads.emplace_back([&body, client] { EXPECT_NO_THROW(body(client)); });
}

Process::Process(const std::vector<std::string>& arguments, const std::filesystem::path& folder,
                 const std::function<void()>& beforeExec)
    : name_(arguments.empty() ? "" : std::filesystem::path(arguments.front()).filename().string()) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const std::filesystem::path outputFile = outputFolder_ / "output";

    id_ = fork();
    if (id_ < 0) throw std::runtime_error("cannot fork");
    if (id_ > 0) return;

    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int output = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (dup2(output, STDOUT_FILENO) >= 0 && dup2(output, STDERR_FILENO) >= 0 && chdir(folder.c_str()) == 0) {
        if (beforeExec) beforeExec();
        execvp(argv[0], argv.data());
    }
    _exit(127);
}

Process::~Process() {
    endWith(SIGKILL);
}

bool Process::hasEnded() const {
    siginfo_t ended{};
    return status_ || (waitid(P_PID, id_, &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == id_);
}

int Process::wait() {
    if (status_) return *status_;
    status_ = waitForChildAtMost(id_, kLongestWait);
    if (!status_) {
        ADD_FAILURE() << name_ << " (process " << id_ << ") has not ended within " << kLongestWait.count()
                      << " s, and is killed; it said:\n"
                      << output();
        kill(id_, SIGKILL);
        status_ = waitForChild(id_, name_);
    }
    return *status_;
}

int Process::endWith(int signal) {
    if (!status_) kill(id_, signal);
    return wait();
}

std::optional<std::string> Process::waitForLine(std::string_view start) const {
    std::optional<std::string> rest;
    eventually([&] {
        const bool ended = hasEnded();
        std::istringstream lines(output());
        for (std::string line; !rest && std::getline(lines, line) && !lines.eof();) {
            if (line.starts_with(start)) rest = line.substr(start.size());
        }
        return rest || ended;
    });
    return rest;
}

double Process::residentMegabytes() const {
    double totalPages = 0;
    double residentPages = 0;
    std::istringstream(readFile("/proc/" + std::to_string(id_) + "/statm")) >> totalPages >> residentPages;
    return residentPages * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

double Process::cpuSeconds() const {
    // The fields after the command, which stands in parentheses and may hold blanks.
    const std::string status = readFile("/proc/" + std::to_string(id_) + "/stat");
    std::istringstream fields(status.substr(status.rfind(')') + 1));
    std::string skipped;
    for (int field = 3; field < 14; ++field) fields >> skipped;
    double user = 0;
    double system = 0;
    fields >> user >> system;
    return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double Process::peakResidentMegabytes() const {
    std::istringstream lines(readFile("/proc/" + std::to_string(id_) + "/status"));
    for (std::string line; std::getline(lines, line);) {
        constexpr std::string_view kPeak = "VmHWM:";
        if (line.starts_with(kPeak)) return std::stod(line.substr(kPeak.size())) * 1024 / 1e6;  // In kB.
    }
    throw std::runtime_error("no VmHWM for process " + std::to_string(id_));
}

void Process::resetPeak() const {
    writeFile("/proc/" + std::to_string(id_) + "/clear_refs", "5");
}

}  // namespace kelvor::test
