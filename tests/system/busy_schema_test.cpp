// The DMTF's schema under clients that never stop asking: what they ask costs no more memory however
// they spell its names, and a small request is served in its turn between their long ones.
#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <iostream>
#include <optional>
#include <random>
#include <thread>

#include "ozmlib/collector.h"
#include "ozmlib/guards.h"
#include "support/cimxml/dmtf_data.h"
#include "support/server/running_server.h"

namespace kelvor::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

constexpr char kNamespace[] = "root/cimv2";
/// A page cache that is full once the schema is in, and so does not pass for growth.
constexpr char kSmallCache[] = "[Repository]\nMemory = 262144\n";

const xml::Parameters kEverything = {{"DeepInheritance", xml::value("TRUE")}};
const std::string kDeepEnumeration = xml::intrinsicCall("EnumerateClasses", kNamespace, kEverything);
/// One that the memo does not answer, so that the repository reads it under its lock.
const xml::Parameters kSmallRead = {{"ClassName", xml::className("CIM_ManagedElement")},
                                    {"PropertyList", "<VALUE.ARRAY><VALUE>Caption</VALUE></VALUE.ARRAY>"}};

Seconds timeOf(const std::function<void()>& body) {
    const Clock::time_point start = Clock::now();
    body();
    return Clock::now() - start;
}

class BusySchema : public testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_DMTF_DATA();
        server_.emplace(kSmallCache);
        server_->loadDmtfSchema(kNamespace);
    }

    CimClient client() const { return server_->client(kNamespace); }

    /// On the same database, with these settings too.
    void restart(std::string_view settings) {
        ASSERT_EQ(server_->stop(), 0);
        server_->start(kSmallCache + std::string(settings));
    }

    struct Cost {
        Seconds time;
        double cpuSeconds;  ///< The server's.
    };

    /// Of one deep enumeration on its own, after one that warms the server up.
    Cost costAlone() const {
        CimClient timing = client();
        timing.call("EnumerateClasses", kEverything).orThrow();
        const double before = server_->process().cpuSeconds();
        const Seconds time = timeOf([&] { timing.call("EnumerateClasses", kEverything).orThrow(); });
        return {time, server_->process().cpuSeconds() - before};
    }

    int threads() const {
        const std::string status = readFile("/proc/" + std::to_string(server_->process().id()) + "/status");
        constexpr std::string_view kThreads = "\nThreads:";
        const size_t line = status.find(kThreads);
        return line == std::string::npos ? 0 : std::stoi(status.substr(line + kThreads.size()));
    }

    std::optional<RunningServer> server_;
};

TEST_F(BusySchema, NamesInAnyCaseCostNoMoreMemory) {
    const std::string base = "CIM_ManagedSystemElement";
    const auto ofBase = [](const std::string& spelling, bool deep) {
        return xml::Parameters{{"ClassName", xml::className(spelling)},
                               {"DeepInheritance", xml::value(deep ? "TRUE" : "FALSE")}};
    };
    CimClient first = client();
    const std::string answers[] = {first.call("EnumerateClassNames", ofBase(base, false)).orThrow().body,
                                   first.call("EnumerateClassNames", ofBase(base, true)).orThrow().body};
    ASSERT_GT(answers[1].size(), answers[0].size());

    constexpr int kClients = 4;
    // On the C heap nothing is collected, and memory grows with every request.
    const int requests = gc::kCollects ? 1'000 : 100;
    const auto askInRandomCase = [&](unsigned seed) {
        onClients(kClients, [&](int number) {
            std::mt19937 random(seed * kClients + number);
            CimClient asking = client();
            for (int request = 0; request < requests / kClients && !HasFailure(); ++request) {
                std::string spelling = base;
                for (char& letter : spelling) {
                    if (random() % 2)
                        letter = static_cast<char>(std::isupper(letter) ? std::tolower(letter)
                                                                        : std::toupper(letter));
                }
                const bool deep = request % 2 == 1;
                ASSERT_EQ(asking.call("EnumerateClassNames", ofBase(spelling, deep)).body, answers[deep])
                    << spelling;
            }
        });
    };
    askInRandomCase(1);  // The collector's heap finds its size.
    const double before = server_->process().residentMegabytes();
    for (unsigned round = 2; round <= 5 && !HasFailure(); ++round) askInRandomCase(round);
    const double after = server_->process().residentMegabytes();
    std::cout << 4 * requests << " requests: " << before << " MB, then " << after << " MB" << std::endl;
    // A spelling that kept an entry of its own would cost some sixty kilobytes for the deep list of names,
    // over a hundred megabytes in all.
    if (gc::kCollects) {
        EXPECT_LT(after - before, 8);
    }
    EXPECT_EQ(server_->stop(), 0);
}

TEST_F(BusySchema, ASmallRequestIsServedInItsTurnWhileDeepEnumerationsRun) {
    const xml::Parameters& everything = kEverything;
    const xml::Parameters& small = kSmallRead;
    CimClient bystander = client();
    const std::string smallAnswer = bystander.call("GetClass", small).orThrow().body;
    bystander.call("EnumerateClasses", everything).orThrow();
    const Seconds alone = timeOf([&] { bystander.call("EnumerateClasses", everything).orThrow(); });

    // The sanitizers make every request many times slower.
    const int enumerators = gc::kCollects ? 24 : 4;
    const int probes = gc::kCollects ? 3 : 2;
    constexpr int kMostEnumerations = 40;
    // In its turn a request waits for at most one enumeration of each client; the rest is for a busy
    // machine.
    const Seconds bound = alone * (enumerators + 1) * 3 + 2s;
    std::cout << "one deep enumeration alone: " << alone.count() << " s; a small request among "
              << enumerators << " clients that enumerate may take " << bound.count() << " s" << std::endl;
    std::atomic<int> started = 0;
    std::vector<Seconds> waits;
    {
        // Long enough for a request that waits until the enumerations end to take longer than the bound.
        const auto deadline = Clock::now() + 3 * bound;
        std::stop_source stopping;
        std::vector<std::jthread> threads;
        const ScopeGuard stopAll([&] { stopping.request_stop(); });  // All at once, before any is joined.
        for (int number = 0; number < enumerators; ++number) {
            threads.emplace_back([&, stop = stopping.get_token()] {
                CimClient enumerating = client();
                ++started;
                for (int times = 0;
                     times < kMostEnumerations && !stop.stop_requested() && Clock::now() < deadline;
                     ++times) {
                    // 503: no room for one more answer of ten megabytes just now.
                    const int status = enumerating.call("EnumerateClasses", everything).status();
                    ASSERT_TRUE(status == 200 || status == 503) << status;
                }
            });
        }
        ASSERT_TRUE(eventually([&] { return started == enumerators; }));
        for (int probe = 0; probe < probes && !HasFailure(); ++probe) {
            std::this_thread::sleep_for(alone);
            waits.push_back(timeOf([&] { EXPECT_EQ(bystander.call("GetClass", small).body, smallAnswer); }));
            std::cout << "a small request: " << waits.back().count() << " s" << std::endl;
        }
    }
    for (const Seconds waited : waits) EXPECT_LT(waited, bound);
    EXPECT_EQ(server_->stop(), 0);
}

TEST_F(BusySchema, ClientsThatLeaveBeforeTheirTurnCostNothingMore) {
    CimClient bystander = client();
    const std::string smallAnswer = bystander.call("GetClass", kSmallRead).orThrow().body;
    const auto [alone, aloneCpu] = costAlone();
    const int threadsBefore = threads();
    const double cpuBefore = server_->process().cpuSeconds();

    // They ask, and hang up while the first of them is served.
    const int leaving = gc::kCollects ? 30 : 8;
    {
        std::vector<HttpConnection> connections;
        for (int opened = 0; opened < leaving; ++opened)
            EXPECT_TRUE(connections.emplace_back(server_->port()).send(httpPost(kDeepEnumeration)));
        std::this_thread::sleep_for(std::min<Seconds>(alone / 2, 300ms));
    }
    // A small request waits for the enumeration that had begun, and for none of the others.
    const Seconds waited =
        timeOf([&] { EXPECT_EQ(bystander.call("GetClass", kSmallRead).body, smallAnswer); });
    std::cout << "one deep enumeration alone: " << alone.count() << " s; a small request after " << leaving
              << " clients that left: " << waited.count() << " s" << std::endl;
    EXPECT_LT(waited, alone * 3 + 2s);
    EXPECT_TRUE(eventually([&] { return threads() <= threadsBefore + 2; }))
        << threads() << " threads, " << threadsBefore << " before";
    // What was built for nobody: the one that had begun. Builds side by side cost more processor each
    // than one alone, on a busy machine most of all, so the bound is half of what building all would take.
    const double spent = server_->process().cpuSeconds() - cpuBefore;
    std::cout << "the server spent " << spent << " s of processor on them; one alone takes " << aloneCpu
              << " s" << std::endl;
    EXPECT_LT(spent, leaving * aloneCpu / 2);
    EXPECT_EQ(server_->stop(), 0);
}

TEST_F(BusySchema, AReadWhoseAnswerFindsNoRoomIsRefusedBeforeItIsBuilt) {
    const size_t answerBytes = client().send(kDeepEnumeration).orThrow().body.size();
    restart("[HTTP]\nAnswerMemory = " + std::to_string(answerBytes * 5 / 2));  // Room for two.
    CimClient bystander = client();
    const std::string smallAnswer = bystander.call("GetClass", kSmallRead).orThrow().body;
    const auto [alone, aloneCpu] = costAlone();
    const double cpuBefore = server_->process().cpuSeconds();

    // Clients that take a little of their answers, and then nothing.
    constexpr int kReaderBuffer = 64 << 10;
    const int readers = gc::kCollects ? 20 : 10;
    std::vector<HttpConnection> connections;
    for (int opened = 0; opened < readers; ++opened) {
        EXPECT_TRUE(
            connections.emplace_back(server_->port(), kReaderBuffer).send(httpPost(kDeepEnumeration)));
    }
    // The answer of a small read always goes.
    std::this_thread::sleep_for(alone);
    const Seconds waited =
        timeOf([&] { EXPECT_EQ(bystander.call("GetClass", kSmallRead).body, smallAnswer); });
    EXPECT_LT(waited, alone * 3 + 2s);

    int refused = 0;
    for (HttpConnection& connection : connections) {
        const HttpMessage answer = connection.receive();
        if (answer.status() == 503) {
            ++refused;
            EXPECT_THAT(answer.head, testing::HasSubstr("Retry-After: 1\r\n"));
        } else {
            EXPECT_EQ(answer.status(), 200);
        }
    }
    EXPECT_GE(refused, readers - 2);
    EXPECT_LT(refused, readers);
    // Two were built, and none of the others: far less than half of what building them all would take.
    const double spent = server_->process().cpuSeconds() - cpuBefore;
    std::cout << "one deep enumeration alone: " << alone.count() << " s, " << aloneCpu << " s of processor; "
              << readers << " that do not read took " << spent << " s of it, and a small request after them "
              << waited.count() << " s" << std::endl;
    EXPECT_LT(spent, readers * aloneCpu / 2);
    EXPECT_EQ(server_->stop(), 0);
}

TEST_F(BusySchema, AStopWithEnumerationsWaitingEndsWithinItsTimeoutOfTheOneThatRuns) {
    constexpr Seconds kTimeout = 2s;
    restart("[Settings]\nTimeout = 2");
    const Seconds alone = costAlone().time;

    const int waiting = gc::kCollects ? 40 : 8;
    std::vector<int> statuses(static_cast<size_t>(waiting), -1);
    std::atomic<int> sent = 0;
    Seconds stopTook{};
    {
        std::vector<std::jthread> clients;
        for (int number = 0; number < waiting; ++number) {
            clients.emplace_back([&, number] {
                HttpConnection connection(server_->port());
                EXPECT_TRUE(connection.send(httpPost(kDeepEnumeration)));
                ++sent;
                statuses[static_cast<size_t>(number)] = connection.receive().status();
            });
        }
        ASSERT_TRUE(eventually([&] { return sent == waiting; }));
        std::this_thread::sleep_for(alone);
        stopTook = timeOf([&] { EXPECT_EQ(server_->stop(), 0); });
    }
    std::cout << "one deep enumeration alone: " << alone.count() << " s; the stop with " << waiting
              << " waiting: " << stopTook.count() << " s" << std::endl;
    EXPECT_LT(stopTook, kTimeout + alone * 3 + 2s);
    // Those that had not begun are told that the server stops, or find their connections closed.
    const auto served = std::count(statuses.begin(), statuses.end(), 200);
    EXPECT_LT(served, waiting / 2);
    for (const int status : statuses) EXPECT_THAT(status, testing::AnyOf(200, 503, 0));
}

}  // namespace
}  // namespace kelvor::test
