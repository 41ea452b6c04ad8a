// The DMTF's schema under clients that never stop asking: what they ask costs no more memory however
// they spell its names, and a small request is served in its turn between their long ones.
#include <gmock/gmock.h>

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

Seconds timeOf(const std::function<void()>& body) {
    const Clock::time_point start = Clock::now();
    body();
    return Clock::now() - start;
}

class BusySchema : public testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_DMTF_DATA();
        // With a page cache that is full once the schema is in, and so does not pass for growth.
        server_.emplace("[Repository]\nMemory = 262144");
        server_->loadDmtfSchema(kNamespace);
    }

    CimClient client() const { return server_->client(kNamespace); }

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
    const xml::Parameters everything = {{"DeepInheritance", xml::value("TRUE")}};
    // One that the memo does not answer, so that the repository reads it under its lock.
    const xml::Parameters small = {{"ClassName", xml::className("CIM_ManagedElement")},
                                   {"PropertyList", "<VALUE.ARRAY><VALUE>Caption</VALUE></VALUE.ARRAY>"}};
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

}  // namespace
}  // namespace kelvor::test
