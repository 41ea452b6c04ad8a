// The stop signals: the server never misses one, and the processes that its providers start get theirs.
#include <gmock/gmock.h>

#include <pthread.h>

#include <csignal>
#include <cstring>
#include <sstream>
#include <vector>

#include "support/server/running_server.h"

namespace kelvor::test {
namespace {

/// A field of /proc/PID/status, or "" once the process has gone.
std::string statusField(int process, std::string_view field) {
    std::istringstream lines(readFile("/proc/" + std::to_string(process) + "/status"));
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':')
            return line.substr(line.find_first_not_of(" \t", field.size() + 1));
    }
    return "";
}

/// The signals that the calling thread blocks, as /proc shows them.
uint64_t blockedHere() {
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    uint64_t blocked = 0;
    for (int signal = 1; signal <= 64; ++signal) {
        if (sigismember(&mask, signal) == 1) blocked |= uint64_t{1} << (signal - 1);
    }
    return blocked;
}

/// Those that end a process that this one starts: under nohup, SIGHUP is ignored, and so it stays.
std::vector<int> stopSignals() {
    struct sigaction hangUp {};
    sigaction(SIGHUP, nullptr, &hangUp);
    if (hangUp.sa_handler == SIG_IGN) return {SIGINT, SIGTERM};
    return {SIGINT, SIGTERM, SIGHUP};
}

TEST(StopSignals, ReachAHelperProcessHoweverAProviderStartsIt) {
    RunningServer server;
    server.loadExample();
    CimClient client = server.client();
    const std::string methods = xml::join(xml::qualifier("Provider", "string", "TestHelperProvider"),
                                          R"(<METHOD NAME="Start" TYPE="uint32">)",
                                          R"(<PARAMETER NAME="How" TYPE="string"/></METHOD>)");
    client.define(xml::cimClass("Test_Helpers", methods)).orThrow();
    // The server began with this thread's mask, and so does every helper.
    const uint64_t begunWith = blockedHere();
    ASSERT_EQ(begunWith & (uint64_t{1} << (SIGTERM - 1)), 0U);

    for (const char* how : {"posix_spawn", "fork", "thread posix_spawn", "thread fork"}) {
        for (const int signal : stopSignals()) {
            SCOPED_TRACE(std::string(how) + ", " + sigabbrev_np(signal));
            const XmlElement answer =
                client.invoke("Start", xml::className("Test_Helpers"), xml::paramValue("How", "string", how))
                    .xml();
            const int helper = std::stoi(answer.find("RETURNVALUE").find("VALUE").text);
            ASSERT_GT(helper, 0);
            // The server does not reap it, so its number stays its own.
            const ScopeGuard killed([&] { kill(helper, SIGKILL); });
            // Until the exec, the child runs the server's code, and glibc's with every signal blocked.
            ASSERT_TRUE(eventually([&] { return statusField(helper, "Name") == "sleep"; }));
            ASSERT_EQ(std::stoull(statusField(helper, "SigBlk"), nullptr, 16), begunWith);

            kill(helper, signal);
            EXPECT_TRUE(eventually([&] {
                const std::string state = statusField(helper, "State");
                return state.empty() || state.starts_with('Z');
            }));
        }
    }
    EXPECT_EQ(server.stop(), 0);
}

TEST(StopSignals, OneThatComesAsSoonAsTheServerListensStopsIt) {
    RunningServer server;
    for (const int signal : stopSignals()) {
        for (int times = 0; times < 5; ++times) {
            EXPECT_EQ(server.stop(signal), 0) << sigabbrev_np(signal);
            server.start();
        }
    }
    EXPECT_EQ(server.stop(), 0);
}

}  // namespace
}  // namespace kelvor::test
