// The DMTF's schema under clients that never stop asking: what they ask costs no more memory however
// they spell its names.
#include <gmock/gmock.h>

#include <cctype>
#include <iostream>
#include <optional>
#include <random>
#include <thread>

#include "ozmlib/collector.h"
#include "support/cimxml/dmtf_data.h"
#include "support/server/running_server.h"

namespace kelvor::test {
namespace {

constexpr char kNamespace[] = "root/cimv2";

/// Runs the body on a thread for each of so many clients, until all have returned.
void onClients(int clients, const std::function<void(int client)>& body) {
    std::vector<std::jthread> threads;
    for (int client = 0; client < clients; ++client)
        threads.emplace_back([&body, client] { EXPECT_NO_THROW(body(client)); });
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

}  // namespace
}  // namespace kelvor::test
