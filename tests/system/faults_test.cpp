// What may befall a server while it loads a schema: kill -9, a full disk, a second server.
#include <gmock/gmock.h>
#include <sys/resource.h>

#include <atomic>
#include <future>
#include <iostream>
#include <random>
#include <set>
#include <thread>

#include "cimapi/return_code.h"
#include "class_comparison.h"
#include "long_form.h"
#include "ozmdb/database.h"
#include "ozmlib/text.h"
#include "support/child_process.h"
#include "support/cimxml/dmtf_data.h"
#include "support/server/running_server.h"

namespace kelvor::test {
namespace {

using std::chrono::microseconds;
using testing::HasSubstr;

constexpr char kNamespace[] = "root/cimv2";

/// A cache that holds every change until the next backup, and one that writes them out all the time.
constexpr const char* kCaches[] = {"[Repository]\nMemory = 67108864", "[Repository]\nMemory = 262144"};

uint32_t faultsIn(const std::filesystem::path& database) {
    uint32_t inHeader = 0;
    uint32_t inPages = 0;
    const std::u16string name = widen(database.string());
    ozmdbValidateFile(name.c_str(), 0, &inHeader);
    testing::internal::CaptureStdout();
    ozmdbValidatePages(name.c_str(), 0, &inPages);
    testing::internal::GetCapturedStdout();
    return inHeader + inPages;
}

/// A server that is given the DMTF's classes one by one, and what it owes for that.
class SchemaLoad {
public:
    explicit SchemaLoad(const char* settings) : settings_(settings) {
        server.loadDmtfSchema(kNamespace, [](const std::string&) { return false; });
        EXPECT_EQ(server.stop(), 0);
        server.start(settings_);
    }

    bool isComplete() const { return acknowledged == total; }

    /// Sends the classes that are missing. Answers the code of the first that fails, or 0.
    int resume() {
        CimClient client = server.client(kNamespace);
        for (auto backupTime = last_write_time(backup()); !isComplete(); ++acknowledged) {
            const int code = client.define(dmtfSchema().classes[acknowledged]).code();
            // A backup that appears during a request holds all that was acknowledged before it.
            if (const auto now = last_write_time(backup()); std::exchange(backupTime, now) != now)
                backedUp = acknowledged;
            if (code != 0) return code;
        }
        return 0;
    }

    /// Expects a sound database with the first classes of the schema, each whole, and at least so many.
    void restartAndExpect(size_t atLeast) {
        server.start(settings_);
        EXPECT_EQ(faultsIn(backup()), 0U);  // After a start it is a closed copy of the database.

        CimClient client = server.client(kNamespace);
        const XmlElement listing =
            client.call("EnumerateClassNames", {{"DeepInheritance", xml::value("TRUE")}}).xml();
        const size_t listed = listing.findAll("CLASSNAME").size();
        EXPECT_GE(listed, atLeast);
        ASSERT_LE(listed, std::min(acknowledged + 1, total));
        for (size_t i = 0; i < listed && !testing::Test::HasFailure(); ++i) expectWhole(client, i);
        backedUp = acknowledged = listed;
    }

    const size_t total = shortOrLong(size_t{300}, dmtfSchema().classes.size());
    RunningServer server;
    std::atomic<size_t> acknowledged = 0;
    size_t backedUp = 0;

private:
    std::filesystem::path backup() const { return server.folder() / "repository.backup"; }

    void expectWhole(CimClient& client, size_t index) {
        const XmlElement sent = XmlElement::parse(dmtfSchema().classes[index]);
        const CimAnswer answer = client.call("GetClass", {{"ClassName", xml::className(sent["NAME"])}});
        if (compared_.insert(answer.orThrow().body).second) expectReadBack(sent, answer.xml().find("CLASS"));
    }

    const char* settings_;
    std::set<std::string> compared_;
};

class Faults : public testing::Test {
protected:
    void SetUp() override { SKIP_WITHOUT_DMTF_DATA(); }

    size_t randomUpTo(size_t most) { return std::uniform_int_distribution<size_t>(0, most)(random_); }

    /// Some way further into the load; if asked, at the first backup from there on.
    void killDuring(SchemaLoad& load, bool atABackup) {
        const size_t target = load.acknowledged + randomUpTo(load.total / 4);
        auto loading = std::async(std::launch::async, [&] { return load.resume(); });
        // Reads count towards the next backup too.
        const std::jthread reader([&] {
            CimClient client = load.server.client(kNamespace);
            while (client.call("GetQualifier", {{"QualifierName", xml::value("Key")}}).code() == 0) {
            }
        });
        while (loading.wait_for(microseconds(200)) != std::future_status::ready) {
            if (load.acknowledged >= target && (!atABackup || isCopying(load))) break;
        }
        std::this_thread::sleep_for(microseconds(randomUpTo(5000)));
        EXPECT_EQ(load.server.stop(SIGKILL), killedBy(SIGKILL));
        EXPECT_THAT(loading.get(), testing::AnyOf(0, CimAnswer::kNoAnswer));
    }

    /// About when it restores the backup.
    void killAStart(const SchemaLoad& load) {
        const Process killedAtTheEnd({kKelvord, "kelvor.ini"}, load.server.folder().path());
        std::this_thread::sleep_for(microseconds(randomUpTo(50'000)));
    }

    static bool isCopying(const SchemaLoad& load) {
        return exists(load.server.folder() / "wbem-repository.tmp");
    }

    /// No file of the server can grow beyond that size.
    static void limitFiles(const SchemaLoad& load, rlim_t bytes) {
        const rlimit limit = {bytes, RLIM_INFINITY};
        ASSERT_EQ(prlimit(load.server.process().id(), RLIMIT_FSIZE, &limit, nullptr), 0);
    }

    void fillDiskDuring(SchemaLoad& load) {
        constexpr size_t kBytesPerClass = 2000;  // Most need several times as many.
        const size_t room = randomUpTo((load.total - load.acknowledged) * kBytesPerClass);
        limitFiles(load, file_size(load.server.folder() / "repository") + kReservedAhead + room);
        EXPECT_EQ(load.resume(), CIM_ERR_FAILED);
    }

    /// More than the server holds on the disk beyond the end of its file.
    static constexpr size_t kReservedAhead = 256 << 10;

private:
    std::mt19937 random_{std::random_device()()};
};

TEST_F(Faults, AKilledServerStartsAgainWithAllThatItsLastBackupHeld) {
    std::optional<SchemaLoad> load;
    int loads = 0;
    int duringCopies = 0;
    const int kills = shortOrLong(4, 200);
    for (int kill = 0; kill < kills && !HasFailure(); ++kill) {
        if (!load) load.emplace(kCaches[loads++ % 2]);
        killDuring(*load, kill % 2 == 0);
        duringCopies += isCopying(*load);
        const bool wasComplete = load->isComplete();
        if (kill % 3 == 0) killAStart(*load);
        load->restartAndExpect(load->backedUp);
        if (wasComplete) load.reset();
    }
    std::cout << kills << " kills in " << loads << " loads, " << duringCopies
              << " while a backup was written\n";
}

TEST_F(Faults, AFullDiskRefusesClassesAndLosesNoneThatWereAccepted) {
    for (int run = 0; run < shortOrLong(2, 20) && !HasFailure(); ++run) {
        SchemaLoad load(kCaches[run % 2]);
        fillDiskDuring(load);
        EXPECT_EQ(load.server.stop(), 0);
        load.restartAndExpect(load.acknowledged);

        fillDiskDuring(load);
        limitFiles(load, RLIM_INFINITY);
        EXPECT_EQ(load.resume(), 0) << "it goes on once there is room";
        EXPECT_EQ(load.server.stop(), 0);
        load.restartAndExpect(load.total);
    }
}

TEST_F(Faults, AStopThatCannotWriteSaysSoAndTheBackupStands) {
    SchemaLoad load(kCaches[0]);
    ASSERT_EQ(load.resume(), 0);
    limitFiles(load, 4096);
    EXPECT_EQ(load.server.stop(), 1);
    EXPECT_THAT(load.server.process().output(), HasSubstr("the database was not closed cleanly"));
    load.restartAndExpect(load.backedUp);
}

TEST_F(Faults, ASecondServerIsRefusedAndHarmsNothing) {
    SchemaLoad load(kCaches[1]);
    auto loading = std::async(std::launch::async, [&] { return load.resume(); });
    do {
        Process second({kKelvord, "kelvor.ini"}, load.server.folder().path());
        EXPECT_EQ(second.wait(), 1);
        EXPECT_THAT(second.output(), HasSubstr("in use by another process"));
    } while (loading.wait_for(microseconds(0)) != std::future_status::ready);
    EXPECT_EQ(loading.get(), 0);
    EXPECT_EQ(load.server.stop(), 0);
    load.restartAndExpect(load.total);
}

}  // namespace
}  // namespace kelvor::test
