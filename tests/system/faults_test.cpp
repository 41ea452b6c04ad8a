// What may befall a server while it loads a schema: kill -9, a full disk, a second server.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include <atomic>
#include <fstream>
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

// The sum of the faults that the two validations count, so 0 means that neither found one. The
// file should not be in use by a change meanwhile; the callers pass the backup.
uint32_t faultsIn(const std::filesystem::path& database) {
    uint32_t inHeader = 0;
    uint32_t inPages = 0;
    const std::u16string name = widen(database.string());
    ozmdbValidateFile(name.c_str(), 0, &inHeader);
    // Keeps what the page validation prints out of the test's own output. The captured text is
    // dropped, and fetching it is what ends the capture.
    testing::internal::CaptureStdout();
    ozmdbValidatePages(name.c_str(), 0, &inPages);
    testing::internal::GetCapturedStdout();
    return inHeader + inPages;
}

/// A server that is given the DMTF's classes one by one, and what it owes for that.
class SchemaLoad {
public:
    // The filter refuses each class, so the load brings all but the classes, which resume then
    // sends one at a time. The restart puts the cache settings in force.
    explicit SchemaLoad(const char* settings) : settings_(settings) {
        server.loadDmtfSchema(kNamespace, [](const std::string&) { return false; });
        EXPECT_EQ(server.stop(), 0);
        server.start(settings_);
    }

    bool isComplete() const { return acknowledged == total; }

    /// Sends the classes that are missing. Answers the code of the first that fails, or 0.
    int resume() {
        CimClient client = server.client(kNamespace);
        // The counter is also the index of the next class to send. It grows only after an accepted
        // class, so a later call goes on with the one that failed.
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
        // A new process, so a limit that a test set on the old one no longer applies.
        server.start(settings_);
        EXPECT_EQ(faultsIn(backup()), 0U);  // After a start it is a closed copy of the database.

        CimClient client = server.client(kNamespace);
        const XmlElement listing =
            client.call("EnumerateClassNames", {{"DeepInheritance", xml::value("TRUE")}}).xml();
        const size_t listed = listing.findAll("CLASSNAME").size();
        EXPECT_GE(listed, atLeast);
        // One more than was acknowledged is right as well: a class can be stored although the
        // server died before it answered. With 120 acknowledged up to 121 may be listed, but no
        // more than there are.
        ASSERT_LE(listed, std::min(acknowledged + 1, total));
        // Asks for the first classes of the schema by name, so a listing of the right length with
        // a gap in it fails.
        for (size_t i = 0; i < listed && !testing::Test::HasFailure(); ++i) expectWhole(client, i);
        // Both counts now follow what the server really has. After a kill that can be less than
        // was acknowledged, and resume must send the lost classes again.
        backedUp = acknowledged = listed;
    }

    // How many classes make a full load: the first 300, or the whole schema in the long form.
    const size_t total = shortOrLong(size_t{300}, dmtfSchema().classes.size());
    RunningServer server;
    // Atomic because the test's thread watches it while resume counts in another.
    std::atomic<size_t> acknowledged = 0;
    // How many classes the last backup is sure to hold. It is not atomic, so while resume runs in
    // another thread it may be read only after that thread's result was fetched.
    size_t backedUp = 0;

private:
    std::filesystem::path backup() const { return server.folder() / "repository.backup"; }

    void expectWhole(CimClient& client, size_t index) {
        const XmlElement sent = XmlElement::parse(dmtfSchema().classes[index]);
        const CimAnswer answer = client.call("GetClass", {{"ClassName", xml::className(sent["NAME"])}});
        // A class is asked for after each restart, but compared in full only when the answer
        // differs from those seen before. An unchanged body needs no second comparison, and a
        // changed one gets its own.
        if (compared_.insert(answer.orThrow().body).second) expectReadBack(sent, answer.xml().find("CLASS"));
    }

    const char* settings_;
    std::set<std::string> compared_;
};

class Faults : public testing::Test {
protected:
    // A skip in SetUp keeps the body of the test from running.
    void SetUp() override { SKIP_WITHOUT_DMTF_DATA(); }

    // Both bounds can come up. The generator is not made for several threads, so only the test's
    // own thread may call this.
    size_t randomUpTo(size_t most) { return std::uniform_int_distribution<size_t>(0, most)(random_); }

    /// Some way further into the load; if asked, at the first backup from there on.
    void killDuring(SchemaLoad& load, bool atABackup) {
        // With 300 classes and 100 acknowledged the target lies between 100 and 175. It can lie
        // beyond the end; then the load finishes first and the kill meets a server that is done.
        const size_t target = load.acknowledged + randomUpTo(load.total / 4);
        // The load needs a thread of its own, so that the kill can fall into the middle of a
        // request.
        auto loading = std::async(std::launch::async, [&] { return load.resume(); });
        // Reads count towards the next backup too.
        const std::jthread reader([&] {
            CimClient client = load.server.client(kNamespace);
            while (client.call("GetQualifier", {{"QualifierName", xml::value("Key")}}).code() == 0) {
            }
        });
        // Looks every 200 microseconds, often enough to catch a copy while its temporary file
        // exists. The loop also ends when the load does.
        while (loading.wait_for(microseconds(200)) != std::future_status::ready) {
            if (load.acknowledged >= target && (!atABackup || isCopying(load))) break;
        }
        // Up to 5 ms more, so that the kills spread over the phases of a request or a copy.
        std::this_thread::sleep_for(microseconds(randomUpTo(5000)));
        EXPECT_EQ(load.server.stop(SIGKILL), killedBy(SIGKILL));
        // Either the load was over before the kill, or the request under way got no answer. Any
        // other code means that the server had refused a class.
        EXPECT_THAT(loading.get(), testing::AnyOf(0, CimAnswer::kNoAnswer));
    }

    /// About when it restores the backup.
    void killAStart(const SchemaLoad& load) {
        // A start in the same folder that lasts no longer than this scope, up to 50 ms. The next
        // start has to cope with whatever it left half done.
        const Process killedAtTheEnd({kKelvord, "kelvor.ini"}, load.server.folder().path());
        std::this_thread::sleep_for(microseconds(randomUpTo(50'000)));
    }

    // Judged by the temporary file that a copy is written to. After a kill the file stays behind,
    // so this still tells then that the kill hit a copy.
    static bool isCopying(const SchemaLoad& load) {
        return exists(load.server.folder() / "wbem-repository.tmp");
    }

    /// No file of the server can grow beyond that size.
    static void limitFiles(const SchemaLoad& load, rlim_t bytes) {
        // Only the soft limit is set. The hard one stays unlimited, so that a test can lift the
        // limit again while the server runs.
        const rlimit limit = {bytes, RLIM_INFINITY};
        ASSERT_EQ(prlimit(load.server.process().id(), RLIMIT_FSIZE, &limit, nullptr), 0);
    }

    void fillDiskDuring(SchemaLoad& load) {
        constexpr size_t kBytesPerClass = 2000;  // Most need several times as many.
        // At most 2000 bytes for each class that is missing: 300 of them give up to 600,000 bytes.
        // That is less than they need, so the load must run into the limit, at a place that
        // differs from run to run.
        const size_t room = randomUpTo((load.total - load.acknowledged) * kBytesPerClass);
        // Counted from the file's present size, so a second call, after a restart, leaves room
        // anew.
        limitFiles(load, file_size(load.server.folder() / "repository") + kReservedAhead + room);
        EXPECT_EQ(load.resume(), CIM_ERR_FAILED);
    }

    /// More than the server holds on the disk beyond the end of its file.
    static constexpr size_t kReservedAhead = 256 << 10;

private:
    // Seeded anew in each run, so the moments of the faults differ and a failure need not come
    // back with the next run.
    std::mt19937 random_{std::random_device()()};
};

TEST_F(Faults, AKilledServerStartsAgainWithAllThatItsLastBackupHeld) {
    // One load lives through several kills and goes on after each, until it is complete and the
    // next iteration makes a new one.
    std::optional<SchemaLoad> load;
    int loads = 0;
    int duringCopies = 0;
    const int kills = shortOrLong(4, 200);
    for (int kill = 0; kill < kills && !HasFailure(); ++kill) {
        // The loads alternate between the large cache and the small one, beginning with the large.
        if (!load) load.emplace(kCaches[loads++ % 2]);
        killDuring(*load, kill % 2 == 0);
        // Must be asked before the next start, while the folder is as the kill left it.
        duringCopies += isCopying(*load);
        // Must be asked before restartAndExpect, which sets the count to what survived. If all 300
        // were acknowledged and the kill cost ten, the load would no longer look complete.
        const bool wasComplete = load->isComplete();
        if (kill % 3 == 0) killAStart(*load);
        // After a kill only the last backup is owed. Changes acknowledged since then may be lost,
        // but what is there must be whole.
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
        // The limit still holds during this stop, which must be clean although a class was just
        // refused.
        EXPECT_EQ(load.server.stop(), 0);
        // After a clean stop all that was acknowledged is owed, not only what the last backup
        // held.
        load.restartAndExpect(load.acknowledged);

        fillDiskDuring(load);
        // Gives the running server room again. The load must then finish without a restart.
        limitFiles(load, RLIM_INFINITY);
        EXPECT_EQ(load.resume(), 0) << "it goes on once there is room";
        EXPECT_EQ(load.server.stop(), 0);
        load.restartAndExpect(load.total);
    }
}

TEST_F(Faults, AStopThatCannotWriteSaysSoAndTheBackupStands) {
    // The large cache holds changes back until a backup, so the stop has something left to write.
    SchemaLoad load(kCaches[0]);
    ASSERT_EQ(load.resume(), 0);
    // Far below the size of the file by now, so that the writes of the stop fail.
    limitFiles(load, 4096);
    EXPECT_EQ(load.server.stop(), 1);
    EXPECT_THAT(load.server.process().output(), HasSubstr("the database was not closed cleanly"));
    // The part that was backed up is the least that must be there; more is allowed.
    load.restartAndExpect(load.backedUp);
}

TEST_F(Faults, ASecondServerIsRefusedAndHarmsNothing) {
    SchemaLoad load(kCaches[1]);
    auto loading = std::async(std::launch::async, [&] { return load.resume(); });
    // Tries at least once and then as long as the load lasts, so second servers meet the first one
    // in the midst of its changes.
    do {
        Process second({kKelvord, "kelvor.ini"}, load.server.folder().path());
        EXPECT_EQ(second.wait(), 1);
        EXPECT_THAT(second.output(), HasSubstr("in use by another process"));
    } while (loading.wait_for(microseconds(0)) != std::future_status::ready);
    // No request of the first server may have failed on account of the others.
    EXPECT_EQ(loading.get(), 0);
    EXPECT_EQ(load.server.stop(), 0);
    load.restartAndExpect(load.total);
}

TEST(OneFolder, ASecondServerIsRefusedWhenTheLockFileIsGoneAndTheFirstLosesNothing) {
    RunningServer server;
    server.loadExample();
    // The assertion also makes sure that the file was there. Without it the second server has to
    // notice the first in some other way.
    ASSERT_TRUE(std::filesystem::remove(server.folder() / "repository.lock"));
    Process second({kKelvord, "kelvor.ini"}, server.folder().path());
    // A server that did start would run on, and the wait below would not return, so it is killed
    // first.
    if (second.waitForLine("listening on")) ADD_FAILURE() << "it started with " << second.endWith(SIGKILL);
    EXPECT_EQ(second.wait(), 1);
    EXPECT_THAT(second.output(), HasSubstr("in use by another process"));

    // The first server must still take a change, and the restart shows that this change and the
    // earlier classes were stored.
    ASSERT_EQ(server.client().define(xml::cimClass("After_The_Second", "")).code(), 0);
    EXPECT_EQ(server.stop(), 0);
    server.start();
    for (const char* name : {"Example_Device", "After_The_Second"}) {
        EXPECT_EQ(server.client().call("GetClass", {{"ClassName", xml::className(name)}}).code(), 0) << name;
    }
}

TEST(OneFolder, ASecondServerDuringTheFirstOnesStopIsRefusedOrStartsAfterItWhenTheLockFileIsGone) {
    RunningServer server;
    server.loadExample();
    std::mt19937 random(std::random_device{}());
    const int rounds = shortOrLong(10, 100);
    int refused = 0;
    for (int round = 0; round < rounds && !testing::Test::HasFailure(); ++round) {
        SCOPED_TRACE(round);
        // The stop has a copy to write.
        const std::string name = "Round_" + std::to_string(round);
        ASSERT_EQ(server.client().define(xml::cimClass(name, "")).code(), 0);
        // Removed in each round, since the server that starts at the end of a round brings the
        // file back.
        ASSERT_TRUE(std::filesystem::remove(server.folder() / "repository.lock"));
        // The second is started up to 10 ms before the signal, so that its start meets the first one's
        // stop in some rounds, or up to 5 ms after it.
        const int offset = std::uniform_int_distribution(-10'000, 5'000)(random);
        std::optional<Process> second;
        if (offset < 0)
            second.emplace(std::vector<std::string>{kKelvord, "kelvor.ini"}, server.folder().path());
        std::this_thread::sleep_for(microseconds(std::max(-offset, 0)));
        // A bare signal, because the second server has to start while the first is still ending.
        // The test waits for that end further down.
        ASSERT_EQ(kill(server.process().id(), SIGTERM), 0);
        std::this_thread::sleep_for(microseconds(std::max(offset, 0)));
        if (!second) second.emplace(std::vector<std::string>{kKelvord, "kelvor.ini"}, server.folder().path());
        // Either outcome is right, depending on who was faster. What matters is that the first
        // stop is clean and that the second server runs properly or refuses properly.
        const bool started = second->waitForLine("listening on").has_value();
        EXPECT_EQ(server.waitForEnd(), 0);
        if (started) {
            // It has the database now and must be gone before the first server is started again.
            EXPECT_EQ(second->endWith(SIGTERM), 0);
        } else {
            EXPECT_EQ(second->wait(), 1);
            EXPECT_THAT(second->output(), HasSubstr("in use by another process"));
            ++refused;
        }
        server.start();
        // Asks for the classes of all rounds so far, since a late write by one of the two servers
        // could also undo an older change.
        for (int each = 0; each <= round; ++each) {
            const std::string stored = "Round_" + std::to_string(each);
            EXPECT_EQ(server.client().call("GetClass", {{"ClassName", xml::className(stored)}}).code(), 0)
                << stored;
        }
    }
    std::cout << refused << " of " << rounds << " second servers refused\n";
}

TEST(DamagedFile, AServerWhoseStartPageIsLostStartsFromItsBackupOrNotAtAll) {
    RunningServer server;
    server.loadExample();
    ASSERT_EQ(server.stop(), 0);
    const std::filesystem::path file = server.folder() / "repository";
    // Overwrites four bytes near the start of the file and answers the damaged content, for a
    // later comparison.
    const auto loseStartPage = [&] {
        std::string bytes = readFile(file);
        bytes.replace(80, 4, "\xFF\xFF\xFF\xFF");
        writeFile(file, bytes);
        return bytes;
    };

    // First with the backup in place: the start must succeed and the example must be there.
    loseStartPage();
    server.start();
    EXPECT_EQ(server.client().call("GetClass", {{"ClassName", xml::className("Example_Device")}}).code(), 0);
    ASSERT_EQ(server.stop(), 0);

    std::filesystem::remove(server.folder() / "repository.backup");
    // The damage is done again, because the start above put a sound file in place of the damaged
    // one.
    const std::string damaged = loseStartPage();
    Process started({kKelvord, "kelvor.ini"}, server.folder().path());
    if (started.waitForLine("listening on")) ADD_FAILURE() << "it started with " << started.endWith(SIGKILL);
    EXPECT_EQ(started.wait(), 1);
    EXPECT_THAT(started.output(), HasSubstr("'repository' is damaged and has no backup"));
    // Compared inside EXPECT_TRUE, so that a failure does not print the whole binary file. The
    // refused start must not have touched it.
    EXPECT_TRUE(readFile(file) == damaged);
    // Nor may the damaged file have been copied to where its backup belongs.
    EXPECT_FALSE(exists(server.folder() / "repository.backup"));
}

/// A start that is to fail in that folder: its exit status and what it said.
std::pair<int, std::string> failedStartIn(const std::filesystem::path& folder) {
    Process started({kKelvord, "kelvor.ini"}, folder);
    if (started.waitForLine("listening on")) {
        ADD_FAILURE() << "it started";
        started.endWith(SIGKILL);
    }
    // Waits for the end before the output is read, so that the text is complete.
    const int status = started.wait();
    return {status, started.output()};
}

TEST(DamagedFile, ACatalogueThatNamesAnUnknownTableIsRestoredFromItsBackupOrRefused) {
    RunningServer server;
    server.loadExample();
    const auto classNames = [&] {
        return server.client()
            .call("EnumerateClassNames", {{"DeepInheritance", xml::value("TRUE")}})
            .orThrow()
            .body;
    };
    // The listing before the damage, with which the one after the restore must agree exactly.
    const std::string listed = classNames();
    ASSERT_EQ(server.stop(), 0);
    const std::filesystem::path file = server.folder() / "repository";
    const std::filesystem::path backup = server.folder() / "repository.backup";
    std::string damaged = readFile(file);
    const std::u16string name = u"Hierarchy";
    // The name is sought as the bytes of its UTF-16 form, two for each of the nine characters, so
    // 18 in all.
    const size_t at = damaged.find(std::string(reinterpret_cast<const char*>(name.data()), name.size() * 2));
    ASSERT_NE(at, std::string::npos);
    // On a little-endian machine the low byte comes first, so flipping its lowest bit turns H,
    // 0x48, into I, 0x49. The length stays the same, and only the name is wrong.
    damaged[at] ^= 1;  // Iierarchy

    writeFile(file, damaged);
    server.start();
    EXPECT_THAT(server.process().output(), HasSubstr("restored backup database"));
    EXPECT_EQ(classNames(), listed);
    ASSERT_EQ(server.stop(), 0);

    // The restore replaced the damaged file, so the same bytes are written again, this time
    // without a backup to turn to.
    writeFile(file, damaged);
    std::filesystem::remove(backup);
    const auto [status, output] = failedStartIn(server.folder().path());
    EXPECT_EQ(status, 1);
    EXPECT_THAT(output, HasSubstr("'repository' is damaged and has no backup"));
    EXPECT_TRUE(readFile(file) == damaged);
    EXPECT_FALSE(exists(backup));
}

TEST(DamagedFile, AnEmptyFileWithoutABackupIsRefusedAndLeftAsItIs) {
    RunningServer server;
    ASSERT_EQ(server.stop(), 0);
    const std::filesystem::path file = server.folder() / "repository";
    // Both files are taken away in effect: the database has no bytes and the backup is removed, so
    // there is nothing to start from.
    std::filesystem::resize_file(file, 0);
    std::filesystem::remove(server.folder() / "repository.backup");
    const auto [status, output] = failedStartIn(server.folder().path());
    EXPECT_EQ(status, 1);
    EXPECT_THAT(output, HasSubstr("'repository' is empty and has no backup"));
    // With no backup there is nothing to restore, so the message must not speak of a failed
    // restore.
    EXPECT_THAT(output, testing::Not(HasSubstr("could not restore backup")));
    // A new database must not have been made in its place.
    EXPECT_EQ(std::filesystem::file_size(file), 0U);
}

TEST(DamagedFile, APageDamagedUnderARunningServerStaysOutOfTheBackupAndChangesWaitForARestart) {
    RunningServer server;
    server.loadExample();
    ASSERT_EQ(server.stop(), 0);
    server.start();
    const std::filesystem::path file = server.folder() / "repository";
    // The backup as it is before the damage. It must stay the same, byte for byte, until the
    // restart.
    const std::string backup = readFile(server.folder() / "repository.backup");
    CimClient client = server.client();
    const auto readsGoOn = [&] {
        CimClient reader = server.client();
        return reader.call("GetQualifier", {{"QualifierName", xml::value("Key")}}).code() == 0 &&
               reader.call("GetClass", {{"ClassName", xml::className("Example_Device")}}).code() == 0;
    };
    // Checked before the damage as well, so that a later failure can be put down to it.
    ASSERT_TRUE(readsGoOn());
    ASSERT_EQ(client.define(xml::cimClass("Before_The_Damage", "")).code(), 0);
    {
        // The last page of the file, zeroed behind the server's back.
        std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
        // The mode neither truncates nor replaces the file, so the server's open file sees the
        // change. The block closes the stream, which makes sure that the bytes are written before
        // the calls go on.
        bytes.seekp(static_cast<std::streamoff>(std::filesystem::file_size(file) - 2048));
        bytes.write(std::string(2048, '\0').data(), 2048);
    }
    const std::string line = "has a damaged page, which is kept out of its backup";
    // The damage is noticed when a periodic copy is due, and calls that only read count towards
    // that. The bound keeps the test from running forever if the line does not come.
    for (int i = 0; i < 6000 && server.process().output().find(line) == std::string::npos; ++i)
        ASSERT_EQ(client.call("GetQualifier", {{"QualifierName", xml::value("Key")}}).code(), 0);
    ASSERT_THAT(server.process().output(), HasSubstr(line));

    // Twice, since the refusal must last and not be spent on the first change.
    for (int i = 0; i < 2; ++i) {
        const CimAnswer refused = client.define(xml::cimClass("After_The_Damage", ""));
        EXPECT_EQ(refused.code(), CIM_ERR_FAILED);
        EXPECT_THAT(refused.body, HasSubstr("DESCRIPTION=\"the database file cannot be trusted"));
    }
    EXPECT_TRUE(readsGoOn());
    EXPECT_TRUE(readFile(server.folder() / "repository.backup") == backup);
    // The stop reports by its exit status that the file was not left in order; the backup must
    // still be the old one.
    EXPECT_EQ(server.stop(), 1);
    EXPECT_THAT(server.process().output(), HasSubstr("so that the next start restores its backup"));
    EXPECT_TRUE(readFile(server.folder() / "repository.backup") == backup);

    // The restored server takes changes again, which the damaged one refused.
    server.start();
    EXPECT_THAT(server.process().output(), HasSubstr("restored backup database"));
    EXPECT_TRUE(readsGoOn());
    EXPECT_EQ(server.client().define(xml::cimClass("After_The_Restart", "")).code(), 0);
}

TEST(DamagedFile, APageDamagedUnderARunningServerKeepsTheBackupThroughAChangeAndAStopAndIsRestored) {
    RunningServer server;
    server.loadExample();
    ASSERT_EQ(server.stop(), 0);
    const std::filesystem::path file = server.folder() / "repository";
    const std::filesystem::path backup = server.folder() / "repository.backup";
    // A page in the middle of the file, which a new qualifier type does not read.
    const size_t page = 92 + (std::filesystem::file_size(file) - 92) / 2048 / 2 * 2048;
    const struct {
        const char* what;
        size_t offset;
        std::string bytes;  ///< Put there, or else one bit flipped.
        bool changed;
    } damage[] = {
        {"a zeroed page", page, std::string(2048, '\0'), true},
        {"a flipped bit of a page's number", page + 8, "", true},
        {"a flipped bit of a page's number, and no change", page + 8, "", false},
    };
    // Every round begins with the file that the one before restored, and its last check makes sure
    // that it is sound.
    for (const auto& [what, offset, bytes, changed] : damage) {
        SCOPED_TRACE(what);
        server.start();
        const std::string sound = readFile(backup);
        // The bytes before 92 are left out, since they can differ between a database in use and
        // its closed copy.
        ASSERT_TRUE(readFile(file).substr(92) == sound.substr(92))
            << "the pages of the file are in the backup";
        {
            std::string damaged = readFile(file);
            if (bytes.empty()) {
                damaged[offset] ^= 1;
            } else {
                damaged.replace(offset, bytes.size(), bytes);
            }
            // Opened for reading too, so that the file is not truncated. The bytes go into the
            // same file that the server has open, and the stream is closed at the end of the
            // block.
            std::fstream written(file, std::ios::in | std::ios::out | std::ios::binary);
            written.write(damaged.data(), static_cast<std::streamsize>(damaged.size()));
        }
        // With a change the stop has something to write beside the damaged page; without one it
        // must find the damage all the same.
        if (changed) {
            const std::string declaration =
                xml::element("QUALIFIER.DECLARATION", "NAME='Late' TYPE='string'", "");
            ASSERT_EQ(server.client().define(declaration).code(), 0);
        }
        EXPECT_EQ(server.stop(), 1);
        EXPECT_THAT(server.process().output(), HasSubstr("'repository' has a damaged page, which is kept out "
                                                         "of its backup"));
        EXPECT_THAT(server.process().output(), HasSubstr("so that the next start restores that backup"));
        // The backup must hold neither the damage nor the qualifier type that was added after it.
        EXPECT_TRUE(readFile(backup) == sound);

        server.start();
        EXPECT_THAT(server.process().output(), HasSubstr("restored backup database"));
        EXPECT_EQ(server.client().call("GetClass", {{"ClassName", xml::className("Example_Device")}}).code(),
                  0);
        EXPECT_EQ(server.stop(), 0);
        // The whole file this time, its first 92 bytes included, so the restore and the clean stop
        // lead back to the state before the damage.
        EXPECT_TRUE(readFile(file) == sound);
    }
}

TEST(DamagedFile, ACrashedFileCutShorterThanAPageWithoutABackupIsRefusedAndLeftAsItIs) {
    RunningServer server;
    server.loadExample();
    // Killed and not stopped, so that the file stays marked as open, which the check of byte 88
    // confirms.
    ASSERT_EQ(server.stop(SIGKILL), killedBy(SIGKILL));
    const std::filesystem::path file = server.folder() / "repository";
    const std::string crashed = readFile(file);
    ASSERT_NE(crashed[88] & 1, 0) << "marked open";
    std::filesystem::remove(server.folder() / "repository.backup");
    // The first page ends at 92 + 2048 = 2140. The sizes are thus no page at all, one byte of it,
    // about half, all but its last byte, and exactly one.
    for (const size_t size : {92, 93, 1000, 2139, 2140}) {
        SCOPED_TRACE(size);
        const std::string cut = crashed.substr(0, size);
        // Cut from the kept content each time, so that no size depends on what an earlier start
        // did.
        writeFile(file, cut);
        const auto [status, output] = failedStartIn(server.folder().path());
        EXPECT_EQ(status, 1);
        EXPECT_THAT(output, HasSubstr("'repository'"));
        EXPECT_THAT(output, testing::Not(HasSubstr("could not restore backup")));
        EXPECT_TRUE(readFile(file) == cut);
        EXPECT_FALSE(exists(server.folder() / "repository.backup"));
    }
}

TEST(DamagedFile, ALinkToAMissingDatabaseIsRefusedAndALinkToOneStaysALink) {
    RunningServer server;
    server.loadExample();
    ASSERT_EQ(server.stop(), 0);
    const std::filesystem::path folder = server.folder().path();
    std::filesystem::create_directory(folder / "disk");
    // Both files move to another folder and leave links in their places, as when the data lies on
    // a disk of its own.
    for (const char* name : {"repository", "repository.backup"}) {
        std::filesystem::rename(folder / name, folder / "disk" / name);
        std::filesystem::create_symlink(folder / "disk" / name, folder / name);
    }

    // A crash, a restore through the links, and a stop.
    server.start();
    ASSERT_EQ(server.client().define(xml::cimClass("Linked", "")).code(), 0);
    ASSERT_EQ(server.stop(SIGKILL), killedBy(SIGKILL));
    server.start();
    EXPECT_THAT(server.process().output(), HasSubstr("restored backup database"));
    // The same class is taken a second time, which shows that the restore went back to a backup
    // from before the first.
    ASSERT_EQ(server.client().define(xml::cimClass("Linked", "")).code(), 0);
    EXPECT_EQ(server.stop(), 0);
    for (const char* name : {"repository", "repository.backup"}) {
        // A restore and a stop replace files. They must replace the targets, not turn the links
        // into plain files.
        EXPECT_TRUE(std::filesystem::is_symlink(folder / name)) << name;
    }
    EXPECT_TRUE(readFile(folder / "disk/repository") == readFile(folder / "disk/repository.backup"));

    // The disk is gone.
    std::filesystem::rename(folder / "disk", folder / "unmounted");
    // An empty folder in its place, as a mount point looks when nothing is mounted. The links now
    // lead nowhere.
    std::filesystem::create_directory(folder / "disk");
    // The backup's link is removed in the second round only, so the order of the two values
    // matters.
    for (const bool withBackup : {true, false}) {
        SCOPED_TRACE(withBackup ? "with a backup" : "without one");
        if (!withBackup) std::filesystem::remove(folder / "repository.backup");
        const auto [status, output] = failedStartIn(folder);
        EXPECT_EQ(status, 1);
        EXPECT_THAT(output, HasSubstr("'repository' is a symbolic link to '" +
                                      (folder / "disk/repository").string() + "', which does not exist"));
        EXPECT_TRUE(std::filesystem::is_symlink(folder / "repository"));
        // Nothing may be created through the link, or an empty database would hide the real one's
        // absence.
        EXPECT_TRUE(std::filesystem::is_empty(folder / "disk"));
    }

    // Removes a folder only if it is empty, so this would fail if a start had left something
    // there.
    std::filesystem::remove(folder / "disk");
    std::filesystem::rename(folder / "unmounted", folder / "disk");
    // The backup's link is gone by now, so the server starts from the database itself.
    server.start();
    EXPECT_EQ(server.client().call("GetClass", {{"ClassName", xml::className("Linked")}}).code(), 0);
}

/// A file system of its own under the server's folder, for as long as it lives, of which a filler takes
/// as much as a test wants.
class SmallDisk {
public:
    // 16 MiB, small enough to be filled quickly.
    static constexpr size_t kSize = 16 << 20;

    explicit SmallDisk(const std::filesystem::path& folder) : folder_(folder) {
        const std::string options = "size=" + std::to_string(kSize);
        // Mounting needs privileges that a test run may lack. The reason is kept and not thrown,
        // so that the fixture can skip the test.
        if (mount("kelvor-test", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
            error_ = std::strerror(errno);
    }
    // A copy would unmount the same folder a second time.
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    ~SmallDisk() {
        // Only what was mounted is unmounted. MNT_DETACH takes it out of the tree even while a
        // server still has files open on it.
        if (error_.empty()) umount2(folder_.c_str(), MNT_DETACH);
    }

    /// Empty once it is mounted.
    const std::string& error() const { return error_; }

    /// Takes all room but so many bytes.
    void leave(size_t room) {
        struct statvfs status {};
        ASSERT_EQ(statvfs(folder_.c_str(), &status), 0);
        const off_t free = static_cast<off_t>(status.f_bavail * status.f_frsize);
        // Opened without truncation: a filler from an earlier call keeps its size and is adjusted.
        const int filler = open((folder_ / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(filler, 0);
        struct stat held {};
        fstat(filler, &held);
        // What the filler holds counts as available too. With a filler of 4 MiB, 6 MiB free and 1
        // MiB to leave, it must have 9 MiB and grows by 5; to leave 8 MiB it is cut to 2.
        const off_t wanted = held.st_size + free - static_cast<off_t>(room);
        if (wanted < held.st_size) {
            ASSERT_EQ(ftruncate(filler, std::max<off_t>(wanted, 0)), 0);
        } else if (wanted > held.st_size) {
            // Really takes the blocks, whereas growing the file with ftruncate would leave a hole
            // that uses no room.
            ASSERT_EQ(fallocate(filler, 0, held.st_size, wanted - held.st_size), 0) << std::strerror(errno);
        }
        close(filler);
    }
    // Does nothing if there is no filler.
    void makeRoom() { std::filesystem::remove(folder_ / "filler"); }

private:
    std::filesystem::path folder_;
    std::string error_;
};

/// A server whose folder is a SmallDisk, with the example's namespace and classes.
class FullDisk : public testing::Test {
protected:
    void SetUp() override {
        // The mount hides what the folder held, so the first server has to end before it. The next
        // start then finds an empty disk.
        EXPECT_EQ(server_.stop(), 0);
        disk_.emplace(server_.folder().path());
        if (!disk_->error().empty()) GTEST_SKIP() << "cannot mount a tmpfs: " << disk_->error();
        server_.start();
        server_.loadExample();
    }

    CimClient client() const { return server_.client(); }
    const std::filesystem::path& folder() const { return server_.folder().path(); }
    size_t databaseSize() const { return std::filesystem::file_size(folder() / "repository"); }
    /// What the file takes on the disk, which is more than its size while the server holds pages back.
    size_t databaseBlocks() const {
        struct stat status {};
        stat((folder() / "repository").c_str(), &status);
        // st_blocks counts units of 512 bytes, whatever the block size of the file system.
        return static_cast<size_t>(status.st_blocks) * 512;
    }

    /// A class of some 4 KiB, most of it in the blocks of a long value.
    CimAnswer define(const std::string& name) {
        return client().define(xml::cimClass(name, xml::property("Text", "string", std::string(4000, 't'))));
    }
    bool isStored(const std::string& name) {
        // Any error counts as not stored, not only that of a missing class.
        return client().call("GetClass", {{"ClassName", xml::className(name)}}).code() == 0;
    }

    /// Reads until the repository has tried a periodic copy, which comes after some 5000 calls.
    void readUntil(const std::function<bool()>& tried) {
        // Up to 6000 reads, some more than a periodic copy takes to come. A failed ASSERT leaves
        // only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
        CimClient reader = client();
        for (int i = 0; i < 6000 && !tried(); ++i) {
            ASSERT_EQ(reader.call("GetQualifier", {{"QualifierName", xml::value("Key")}}).code(), 0);
        }
        ASSERT_TRUE(tried());
    }
    void readUntilSaid(std::string_view line) {
        readUntil([&] { return server_.process().output().find(line) != std::string::npos; });
    }

    /// A start that is to fail: its exit status and what it said.
    std::pair<int, std::string> failedStart() {
        // A server that starts against expectation is killed, so that the wait for its end
        // returns.
        Process started({kKelvord, "kelvor.ini"}, folder());
        if (started.waitForLine("listening on")) {
            ADD_FAILURE() << "it started";
            started.endWith(SIGKILL);
        }
        const int status = started.wait();
        return {status, started.output()};
    }

    // Declared before the disk and so destroyed after it: the disk is detached while the server
    // may still be running in it.
    RunningServer server_;
    std::optional<SmallDisk> disk_;
};

TEST_F(FullDisk, AStartFailsWithoutRoomForTheCopyThatItNeedsAndNeedsNoneAfterACleanStop) {
    ASSERT_EQ(server_.stop(), 0);
    // No room at all: a start that tried to write a copy would fail, so this one must see that it
    // needs none.
    disk_->leave(0);
    server_.start();  // The backup holds the same bytes.
    EXPECT_TRUE(isStored("Example_Device"));
    EXPECT_EQ(server_.stop(), 0);

    std::filesystem::remove(folder() / "repository.backup");
    // After the backup is removed, since that frees room. Half the size of the database is then
    // too little for the new backup that the start has to write.
    disk_->leave(databaseSize() / 2);
    const std::string file = readFile(folder() / "repository");
    const auto [status, output] = failedStart();
    EXPECT_EQ(status, 1);
    EXPECT_THAT(output, HasSubstr("cannot be copied to its backup, without which it takes no change"));
    EXPECT_TRUE(readFile(folder() / "repository") == file);
    // The copy that did not fit must not stay behind and take up the little room there is.
    EXPECT_FALSE(exists(folder() / "wbem-repository.tmp"));

    disk_->makeRoom();
    server_.start();
    EXPECT_TRUE(isStored("Example_Device"));
    EXPECT_TRUE(exists(folder() / "repository.backup"));
}

TEST_F(FullDisk, AReadOnlyFolderOrFileIsRefusedWithTheFileAndTheReason) {
    ASSERT_EQ(server_.stop(), 0);
    const std::filesystem::path file = folder() / "repository";
    const std::string stored = readFile(file);
    struct ReadOnly {
        const char* what;
        std::filesystem::path mountPoint;
    };
    for (const ReadOnly& readOnly : {ReadOnly{"folder", folder()}, ReadOnly{"file", file}}) {
        SCOPED_TRACE(readOnly.what);
        const char* at = readOnly.mountPoint.c_str();
        const bool isFile = readOnly.mountPoint == file;
        if (isFile) {
            // A single file can be made read-only by a mount only if it is a mount point, so it is
            // first bound onto itself.
            ASSERT_EQ(mount(at, at, nullptr, MS_BIND, nullptr), 0) << std::strerror(errno);
        }
        // With MS_BIND the remount changes this one mount of the file; without it, the whole small
        // disk.
        const unsigned long remount = MS_REMOUNT | (isFile ? MS_BIND : 0);
        ASSERT_EQ(mount(nullptr, at, nullptr, remount | MS_RDONLY, nullptr), 0) << std::strerror(errno);
        const auto [status, output] = failedStart();
        EXPECT_EQ(status, 1);
        EXPECT_THAT(output, HasSubstr("'repository'"));
        EXPECT_THAT(output, HasSubstr("Read-only file system"));
        if (isFile) {
            // Each round takes back its own change, so that the second does not fail on account of
            // the first and the start at the end can write.
            ASSERT_EQ(umount2(at, MNT_DETACH), 0) << std::strerror(errno);
        } else {
            ASSERT_EQ(mount(nullptr, at, nullptr, MS_REMOUNT, nullptr), 0) << std::strerror(errno);
        }
        EXPECT_TRUE(readFile(file) == stored);
    }
    server_.start();
    EXPECT_TRUE(isStored("Example_Device"));
}

TEST_F(FullDisk, AStopThatCannotWriteTheBackupExitsWithOneAndLosesNothing) {
    // Gives the stop a change that the backup lacks, so that it has a copy to write.
    ASSERT_EQ(define("Late").code(), 0);
    disk_->leave(0);
    EXPECT_EQ(server_.stop(), 1);
    EXPECT_THAT(server_.process().output(), HasSubstr("could not backup database"));
    EXPECT_THAT(server_.process().output(),
                HasSubstr("the database file was closed cleanly, but its backup could not be written"));

    disk_->makeRoom();
    // The class must come from the database file, since the backup with it could not be written.
    server_.start();
    EXPECT_TRUE(isStored("Late"));
}

TEST_F(FullDisk, AFailedPeriodicCopyRefusesChangesWithTheReasonUntilThereIsRoomAndReadsGoOn) {
    const auto declaration = [](const char* name) {
        return xml::element("QUALIFIER.DECLARATION", xml::join("NAME='", name, "' TYPE='string'"), "");
    };
    // Defined while there is room, so that its deletion can be tried later when changes are
    // refused.
    ASSERT_EQ(client().define(declaration("Unused")).code(), 0);
    ASSERT_EQ(define("Accepted").code(), 0);
    disk_->leave(0);
    // What fits in the room that the file holds in reserve is taken, and the rest refused.
    int refused = 0;
    // How many fit depends on the reserve, so the loop goes on to the first refusal. 200 classes
    // of 4000 characters and more come to over 800,000 bytes.
    for (int i = 0; i < 200 && refused == 0; ++i) {
        const CimAnswer answer = define("Filling" + std::to_string(i));
        if (answer.code() == 0) continue;
        refused = answer.code();
        EXPECT_THAT(answer.body, HasSubstr("DESCRIPTION=\"the disk has no room for the database to grow\""));
    }
    EXPECT_EQ(refused, CIM_ERR_FAILED);

    // The reason for a refusal changes here: before it was the lack of room to grow, from now on
    // it is the copy that failed.
    ASSERT_NO_FATAL_FAILURE(readUntilSaid("no change is taken until it can be"));
    const CimAnswer answer = client().define(xml::cimClass("Small", ""));
    EXPECT_EQ(answer.code(), CIM_ERR_FAILED);
    // The body is searched as it was sent, where the apostrophe is written as an entity.
    EXPECT_THAT(answer.body, HasSubstr("DESCRIPTION=\"the database&apos;s backup could not be written"));
    EXPECT_TRUE(isStored("Accepted"));
    // Qualifier types are refused for that reason too, and no class is blamed.
    for (const CimAnswer& declarationRefused :
         {client().define(declaration("Late")),
          client().call("DeleteQualifier", {{"QualifierName", xml::value("Unused")}})}) {
        EXPECT_EQ(declarationRefused.code(), CIM_ERR_FAILED);
        EXPECT_THAT(declarationRefused.body,
                    HasSubstr("DESCRIPTION=\"the database&apos;s backup could not be written"));
    }

    disk_->makeRoom();
    // Room is enough: the same server takes the class that it refused before, without a restart.
    EXPECT_EQ(client().define(xml::cimClass("Small", "")).code(), 0);
    EXPECT_THAT(server_.process().output(), HasSubstr("the backup is written, and changes are taken again"));
    EXPECT_EQ(server_.stop(), 0);
}

TEST_F(FullDisk, AKillAfterAFailedCopyLosesNoChangeThatCameAfterItAndTheStartAfterItNeedsRoom) {
    // A file that the disk can grow, but not copy.
    for (int i = 0; databaseBlocks() < (1 << 20); ++i)
        ASSERT_EQ(define("Large" + std::to_string(i)).code(), 0);
    const std::filesystem::path backup = folder() / "repository.backup";
    const auto lastBackup = last_write_time(backup);
    ASSERT_EQ(define("Backed_Up").code(), 0);
    // Once the backup has a new time, it was written after Backed_Up was accepted and so must hold
    // it.
    ASSERT_NO_FATAL_FAILURE(readUntil([&] { return last_write_time(backup) != lastBackup; }));
    // Measured in blocks, since the file can take more on the disk than its size says.
    disk_->leave(databaseBlocks() / 2);

    ASSERT_EQ(define("Before_The_Copy").code(), 0);  // Only a crash before the next copy can cost it.
    ASSERT_NO_FATAL_FAILURE(readUntilSaid("no change is taken until it can be"));
    // Refusing is what keeps the promise: a change accepted now would be in no backup and lost
    // with the kill.
    EXPECT_EQ(define("After_The_Copy").code(), CIM_ERR_FAILED);
    EXPECT_EQ(server_.stop(SIGKILL), killedBy(SIGKILL));

    // The backup takes the place of the file by way of a copy.
    const auto [status, output] = failedStart();
    EXPECT_EQ(status, 1);
    EXPECT_THAT(output, HasSubstr("is not used, and neither is its backup"));

    disk_->makeRoom();
    server_.start();
    // What the last good backup held must be back: the example, the large classes and the one
    // defined just before it. Before_The_Copy is not asked for, as either outcome is allowed.
    for (const char* name : {"Example_Device", "Large0", "Backed_Up"}) EXPECT_TRUE(isStored(name)) << name;
    EXPECT_FALSE(isStored("After_The_Copy"));
    EXPECT_EQ(client().call("GetQualifier", {{"QualifierName", xml::value("Key")}}).code(), 0);
}

}  // namespace
}  // namespace kelvor::test
