// Crashes, full disks and damaged files.
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "support/child_process.h"
#include "support/file_faults.h"
#include "test_database.h"

namespace kelvor::db {
namespace {

using test::FileFault;
using test::readFile;
using test::writeFile;
using testing::AnyOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using Keys = std::vector<uint32_t>;

// Crashes happen in child processes, so the parent learns what happened from the exit status and
// the files alone: the database, its backup and the progress marks. Tests tell a restored file
// from one opened as it is by giving the backup and the newer file different keys.
class Recovery : public DatabaseTest {
protected:
    static void removeFiles() {
        // Missing files are ignored, and for a symbolic link the link goes, not its target.
        for (const char* name : {"db", "db.backup", "progress"}) std::filesystem::remove(name);
    }

    /// Leaves the keys 1 and 2 in the backup, and a file marked open that has the key 3 too.
    void crashAfterACheckpoint() {
        ASSERT_EQ(test::inChildProcess([&] {
                      OZMDBTable* table = openWithTable();
                      insertAll(table, {1, 2});
                      ASSERT_OK(ozmdbBackupDatabaseWhileRunning(nullptr));
                      insertAll(table, {3});
                      // Writes key 3 into the file itself. The child then ends without closing,
                      // which leaves the open flag set. Later, the keys 1 and 2 mean a restore,
                      // and 1, 2 and 3 mean that the dirty file was used.
                      ASSERT_OK(storage.pages->flushAll());
                  }),
                  0);
    }

    /// Opens the database, checks that index and pages agree with the table, and closes it again.
    Keys survivors() {
        EXPECT_OK(open());
        OZMDBTable* table = openTable(u"T");
        // A missing table counts as no keys, which is how a database from before the first
        // checkpoint looks.
        const Keys keys = table ? keysIn(table) : Keys();
        for (const uint32_t key : keys) {
            Row row = rowOf(key);
            Row byId{};
            // This query fills in the identifier that the next one searches for. Getting the same
            // key back shows that the index points at the right record, and that no two records
            // share an identifier.
            EXPECT_OK(ozmdbTableQueryPK(table, &row, &row, 0));
            EXPECT_OK(ozmdbTableQueryID(table, &row.id, &byId, 0));
            EXPECT_EQ(byId.key, key);
        }
        // Closing may also renew the backup, so a test that compares the backup's bytes has to
        // allow for this call.
        EXPECT_OK(close());
        EXPECT_EQ(pageErrors(), 0U);
        return keys;
    }

    // A script from the very first start, with splits, an emptied page and two checkpoints.

    static constexpr uint32_t kFirstKeys[] = {0, 100, 10, 20, 30, 40, 50, 60, 70, 80, 90, 55, 110, 120};
    // The index is the number of marks in the progress file: nothing yet, after the backup of the
    // running database, and after the close. The last set lacks 0 to 40 in tens and has the 5.
    static inline const Keys kCheckpoints[] = {{},
                                               {0, 10, 20, 30, 40, 50, 55, 60, 70, 80, 90, 100, 110, 120},
                                               {5, 50, 55, 60, 70, 80, 90, 100, 110, 120}};

    OZMERROR runScript() {
        // The mark goes to a file because the memory of a killed child is lost. It is written
        // after the checkpoint has finished, so it can lag behind by one but not run ahead.
        const auto reached = [] { std::ofstream("progress", std::ios::app) << 'x'; };
        OZM_TRY(open());
        OZM_TRY(create(u"T", 168));
        OZMDBTable* table = openTable(u"T");
        if (!table) return OZMERROR_FAILURE;
        for (const uint32_t key : kFirstKeys) OZM_TRY(insert(table, key));
        OZM_TRY(ozmdbBackupDatabaseWhileRunning(nullptr));
        reached();
        // These are the lowest keys, so their removal empties a page at the left edge. The 5 then
        // has to find its place in the changed tree.
        for (const uint32_t key : {0, 10, 20, 30, 40}) OZM_TRY(erase(table, key));
        OZM_TRY(insert(table, 5));
        OZM_TRY(close());
        reached();
        return OZMERROR_SUCCESS;
    }

    void expectLastOrRunningCheckpoint() {
        uint32_t errors = 0;
        // A backup that is missing or not accepted passes here. One that is accepted must have no
        // errors, neither in its header nor in its pages.
        EXPECT_TRUE(!ozmdbValidateFile(u"db.backup", 0, &errors) || errors + pageErrors(u"db.backup") == 0);
        const size_t last = readFile("progress").size();
        // A kill can fall between the end of a checkpoint and its mark, so the next set is valid
        // too. With one mark, sets 1 and 2 are allowed, and with two marks the minimum keeps the
        // index at 2.
        EXPECT_THAT(survivors(), AnyOf(kCheckpoints[last], kCheckpoints[std::min<size_t>(last + 1, 2)]));
        EXPECT_FALSE(std::filesystem::exists("wbem-db.tmp"));
    }

    /// Whether the body was killed before it ended.
    static bool killedAt(int nth, const std::function<void()>& body) {
        const int status = test::inChildProcess([&] {
            const FileFault fault({.nth = nth, .effect = FileFault::Kill});
            body();
        });
        // Status 0 means that the body ended with its expectations met. Any other exit than that
        // or SIGKILL is a failure in the child, not a simulated crash.
        EXPECT_THAT(status, AnyOf(0, test::killedBy(SIGKILL)));
        return status != 0;
    }
};

TEST_F(Recovery, AKillAtAnyWriteLeavesACheckpointEvenWhenTheRestartIsKilledToo) {
    int nth = 1;
    // Each round kills the script one operation later. The loop ends when the script gets through
    // before its turn comes, and the files of that complete run are kept for the last check.
    for (; killedAt(nth, [&] { EXPECT_OK(runScript()); }) && !HasFailure(); ++nth) {
        SCOPED_TRACE(nth);
        // Kills the restart at operation 1 to 7, in turn: round 6 uses 7 and round 7 uses 1. A
        // restart with fewer operations simply ends, which is fine, so the result is ignored.
        killedAt(1 + nth % 7, [&] { EXPECT_OK(open()); });
        expectLastOrRunningCheckpoint();
        removeFiles();
    }
    // Guards against a loop that ended early and so tested almost nothing.
    EXPECT_GT(nth, 50);
    EXPECT_EQ(survivors(), kCheckpoints[2]);
}

TEST_F(Recovery, ADiskThatFillsAtAnyWriteLeavesACheckpoint) {
    for (int nth = 1; !HasFailure(); ++nth) {
        SCOPED_TRACE(nth);
        {
            // A lasting fault also hits all later writes, as a full disk does, so the clean-up
            // after the first error has to cope with it as well.
            const FileFault fault({.nth = nth, .effect = FileFault::Shorten, .lasting = true});
            const OZMERROR result = runScript();
            // Closes while the disk is still full. Its result does not matter, as the script has
            // already returned the error.
            close();
            if (!fault.struck()) break;
            EXPECT_NE(result, OZMERROR_SUCCESS);
        }
        expectLastOrRunningCheckpoint();
        removeFiles();
    }
}

TEST_F(Recovery, AnInsertThatMeetsOneFailedWriteIsWholeOrAbsentOrGivesTheDatabaseUp) {
    // The keys without 55. They are also what the backup holds, so the same result is expected
    // whether the insert is undone or the backup restored.
    const Keys before = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
    bool gaveUp = false;
    for (int nth = 1; !HasFailure(); ++nth) {
        SCOPED_TRACE(nth);
        removeFiles();
        OZMDBTable* table = openWithTable();
        insertAll(table, {0, 100, 10, 20, 30, 40, 50, 60, 70, 80, 90});
        ASSERT_OK(ozmdbBackupDatabaseWhileRunning(nullptr));
        const std::string backup = readFile("db.backup");
        {
            // One operation fails and the following ones work, so the insert has the means to undo
            // its changes.
            const FileFault fault({.nth = nth});
            const OZMERROR result = insert(table, 55);  // Splits the root.
            if (!fault.struck()) break;
            EXPECT_EQ(result, OZMERROR_IO_ERROR);
        }
        // An insert that fails halfway must have released each page it had locked.
        expectNothingHeld();
        // A failed close means that the changes could not be undone in the file. The backup must
        // then be untouched, because the next start depends on it.
        if (close() != OZMERROR_SUCCESS) {
            gaveUp = true;
            EXPECT_TRUE(readFile("db.backup") == backup);
        }
        EXPECT_EQ(survivors(), before);
    }
    // Makes sure that at least one failure took the branch above.
    EXPECT_TRUE(gaveUp);
}

TEST_F(Recovery, AFailedWriteNeverLeavesATableWithoutItsIndex) {
    for (int nth = 1; !HasFailure(); ++nth) {
        SCOPED_TRACE(nth);
        removeFiles();
        ASSERT_OK(open());
        {
            const FileFault fault({.nth = nth});
            // The result is ignored, since what counts is the state left for the next start.
            create(u"T", 168);
            if (!fault.struck()) break;
        }
        close();

        ASSERT_OK(open());
        // Creating the table again has to work whatever the first attempt left behind. The insert
        // and the lookups in survivors then need both the table and its index.
        EXPECT_OK(create(u"T", 168));
        insertAll(openTable(u"T"), {1});
        ASSERT_OK(close());
        EXPECT_THAT(survivors(), ElementsAre(1));
    }
}

TEST_F(Recovery, AFailedCopyKeepsTheOldBackupAndAnUnchangedFileIsNotCopied) {
    OZMDBTable* table = openWithTable();
    const std::string backup = readFile("db.backup");
    insertAll(table, {1});
    {
        // The rename is the last step that puts the new copy in place, so its failure leaves the
        // old backup as it was. The unfinished temporary file has to be removed.
        const FileFault fault({.only = OZMFileOperation::Rename});
        EXPECT_EQ(ozmdbBackupDatabaseWhileRunning(nullptr), OZMERROR_OS_ERROR);
    }
    EXPECT_THAT(reports, HasSubstr("could not backup database 'db' [0x02 - OZMERROR_OS_ERROR]\n"
                                   "Backup repository will be out of date!"));
    EXPECT_TRUE(readFile("db.backup") == backup);
    EXPECT_FALSE(std::filesystem::exists("wbem-db.tmp"));

    // The backup goes beside the file, wherever the process has gone since.
    std::filesystem::create_directory("elsewhere");
    // From here on relative names lead elsewhere, so the database must not look up its path again
    // from the current directory.
    std::filesystem::current_path("elsewhere");
    ASSERT_OK(ozmdbBackupDatabaseWhileRunning(nullptr));
    EXPECT_FALSE(readFile("../db.backup") == backup);

    EXPECT_THAT(keysIn(table), ElementsAre(1));
    // This fault would strike the first write, sync or rename of any kind. That it does not shows
    // that a backup without changes leaves the disk alone.
    const FileFault any({});
    EXPECT_OK(ozmdbBackupDatabaseWhileRunning(nullptr));
    EXPECT_FALSE(any.struck());
}

TEST_F(Recovery, TheStartRestoresWhatIsDirtyMissingOrCutShort) {
    ASSERT_NO_FATAL_FAILURE(crashAfterACheckpoint());
    EXPECT_THAT(survivors(), ElementsAre(1, 2));
    EXPECT_EQ(reports,
              "ozmdbvalidate: dbValidateFile() Database was shut down in a dirty state\n"
              "ozmdbchain: dbchainValidateFile() detected corrupt database\n"
              "ozmdbchain: dbchainValidateFile() restored backup database\n");

    // The five pages need 92 + 5 * 2048 = 10332 bytes, and 10240 leave room for four whole ones.
    // The other two sizes do not even hold the header, so no page count is reported for them.
    for (const size_t size : {size_t{5 * 2048}, size_t{50}, size_t{0}}) {
        std::filesystem::resize_file("db", size);
        EXPECT_THAT(survivors(), ElementsAre(1, 2));
        EXPECT_EQ(reports.find("file contains 4 pages but reports 5 pages") != std::string::npos, size > 92);
    }
    std::filesystem::remove("db");
    EXPECT_THAT(survivors(), ElementsAre(1, 2));
    // A database restored from its backup is not reported as newly created.
    EXPECT_EQ(created_, 0U);
}

TEST_F(Recovery, ADirtyFileIsOpenedOnlyWhenThereIsNoUsableBackup) {
    ASSERT_NO_FATAL_FAILURE(crashAfterACheckpoint());
    const std::string backup = readFile("db.backup");
    {
        // The first operation of the restore fails. The start must give up then and not fall back
        // to the dirty file, since the backup is still good.
        const FileFault fault({});
        EXPECT_EQ(open(), OZMERROR_IO_ERROR);
    }
    EXPECT_TRUE(readFile("db.backup") == backup);

    // One missing byte makes the backup unusable. Key 3 in the result shows that the dirty file
    // was opened instead.
    writeFile("db.backup", backup.substr(0, backup.size() - 1));
    EXPECT_THAT(survivors(), ElementsAre(1, 2, 3));
    EXPECT_THAT(reports, HasSubstr("could not restore backup database"));
}

TEST_F(Recovery, ADirtyFileOpenedAsItIsHandsOutNoIdentifierTwice) {
    // The records and their index entries reach the disk, the catalogue that counts them does not.
    ASSERT_EQ(test::inChildProcess([&] {
                  // The large cache keeps changed pages in memory, so that the loop below decides
                  // which of them reach the file.
                  ASSERT_OK(open(kLargeCache));
                  ASSERT_OK(create(u"T", 168));
                  OZMDBTable* table = openTable(u"T");
                  insertAll(table, {1, 2});
                  ASSERT_OK(ozmdbBackupDatabaseWhileRunning(nullptr));
                  insertAll(table, {3, 4});
                  for (PageImage& page : storage.pages->cache().slots()) {
                      // The start page holds the catalogue, whose copy on disk still counts the
                      // two records of the checkpoint.
                      if (page.header.number != storage.pages->startPage()) {
                          ASSERT_OK(storage.pages->flush({&page, 1}));
                      }
                  }
              }),
              0);
    // With a backup the start would restore it, and the outdated catalogue would not be met.
    std::filesystem::remove("db.backup");

    ASSERT_OK(open());
    // Going by the catalogue, key 5 would get the identifier that key 3 already has. The lookups
    // by identifier in survivors would then return the wrong key.
    insertAll(openTable(u"T"), {5, 6});
    EXPECT_OK(close());
    EXPECT_THAT(survivors(), ElementsAre(1, 2, 3, 4, 5, 6));
}

TEST_F(Recovery, AFileWhoseHeaderOrCatalogueIsDamagedIsRestoredOrRefusedWithoutABackup) {
    // A backup with the key 1, and a newer file that was closed cleanly, with the keys 1 and 2.
    OZMDBTable* table = openWithTable();
    insertAll(table, {1});
    ASSERT_OK(ozmdbBackupDatabaseWhileRunning(nullptr));
    const std::string backup = readFile("db.backup");
    insertAll(table, {2});
    ASSERT_OK(close());
    const std::string sound = readFile("db");
    const uint32_t pages = wordAt(sound, 76);
    // Page 3 must exist, or the case with start page 3 would test a page beyond the file.
    ASSERT_GT(pages, 3U);

    // Harmless files open as they are. Crashed ones are restored, or opened if there is no backup.
    // Damaged ones are restored, or refused if there is none.
    enum Damage { Harmless, Crashed, Damaged };
    const struct {
        size_t offset;
        uint32_t word;
        Damage damage;
    } cases[] = {
        {0, 0x00524D58, Damaged},   // magic "XMR"
        {4, 1, Harmless},           // the name, which nothing reads
        {68, 93, Damaged},          // header length
        {72, 4096, Damaged},        // page size
        {76, pages + 1, Damaged},   // more pages than the file has
        {76, pages - 1, Damaged},   // fewer
        {80, 0xFFFFFFFF, Damaged},  // no start page, which would give an empty database
        {80, 3, Damaged},           // a start page without the catalogue
        {80, pages, Damaged},       // one beyond the file
        {84, 2, Damaged},           // version
        {88, 1, Crashed},           // open
        {88, 2, Damaged},           // a flag that no version sets
    };
    for (const auto& [offset, word, damage] : cases) {
        SCOPED_TRACE(testing::Message() << offset << " = " << word);
        writeFile("db", sound);
        patch("db", offset, word);
        const std::string damaged = readFile("db");

        writeFile("db.backup", backup);
        // The backup lacks key 2, so the result tells which of the two files was used.
        EXPECT_EQ(survivors(), (damage == Harmless ? Keys{1, 2} : Keys{1}));
        // After a harmless change the newer file is copied over the backup, so the bytes are
        // compared in the other cases alone.
        if (damage != Harmless) {
            EXPECT_TRUE(readFile("db.backup") == backup);
        }

        std::filesystem::remove("db.backup");
        // The first half has repaired the file, so the damage has to be put back.
        writeFile("db", damaged);
        if (damage == Damaged) {
            EXPECT_EQ(open(), OZMERROR_OBJECT_INVALID);
            EXPECT_THAT(reports, HasSubstr("is damaged and has no backup"));
            // A refused start must not alter the file or copy it to a backup, where it could later
            // pass for a good one.
            EXPECT_TRUE(readFile("db") == damaged);
            EXPECT_FALSE(std::filesystem::exists("db.backup"));
        } else {
            EXPECT_EQ(survivors(), (Keys{1, 2}));
        }
    }
}

TEST_F(Recovery, AStartMakesTheCopyThatItNeedsOrFailsAndAStopThatCannotMakeItSaysSo) {
    insertAll(openWithTable(), {1});
    ASSERT_OK(close());
    const std::string file = readFile("db");
    {
        // The backup holds the same bytes: nothing to write but the header's flag.
        const FileFault fault({.only = OZMFileOperation::Rename});
        // A copy would have ended in a rename, so a fault that does not strike proves that none
        // was made.
        ASSERT_OK(open());
        EXPECT_FALSE(fault.struck());
    }
    insertAll(openTable(u"T"), {2});
    {
        const FileFault fault({.only = OZMFileOperation::Rename});
        // The stop reports the failed copy, but the file itself is complete and key 2 is in it.
        // That leaves a file newer than its backup, which the loop below starts from.
        EXPECT_EQ(close(), OZMERROR_OS_ERROR);
    }
    EXPECT_THAT(reports, HasSubstr("could not backup database [0x02 - OZMERROR_OS_ERROR]"));
    EXPECT_TRUE(readFile("db.backup") == file);

    // The file is newer than its backup now.
    for (const FileFault::Effect effect : {FileFault::Fail, FileFault::Shorten}) {
        const std::string newer = readFile("db");
        {
            const FileFault fault({.nth = 1, .effect = effect, .lasting = true});
            // The start has to make the missing copy before it changes anything. When that fails
            // it stops, and even the open flag in the file stays as it was.
            EXPECT_EQ(open(), OZMERROR_IO_ERROR);
        }
        EXPECT_THAT(reports, HasSubstr("cannot be copied to its backup, without which it takes no change"));
        EXPECT_TRUE(readFile("db") == newer);
        EXPECT_TRUE(readFile("db.backup") == file);
        EXPECT_FALSE(std::filesystem::exists("wbem-db.tmp"));
    }
    // Once writing works again, nothing is lost and the backup catches up.
    EXPECT_THAT(survivors(), ElementsAre(1, 2));
    EXPECT_FALSE(readFile("db.backup") == file);
}

TEST_F(Recovery, ASecondProcessIsRefusedAndChangesNothing) {
    insertAll(openWithTable(), {1});
    const std::string file = readFile("db");
    EXPECT_EQ(test::inChildProcess([] {
                  // The child starts with the parent's state in memory. Without the reset it would
                  // meet the check for an initialized database, which the last line of this test
                  // covers, and not the lock between processes.
                  storage = {};  // As in a process that has not opened anything.
                  uint32_t created = 0;
                  EXPECT_EQ(ozmdbInitializeStorage(u"db", 0, &created), OZMERROR_OBJECT_IN_USE);
              }),
              0);
    // The refused process must not have touched the file, not even its open flag.
    EXPECT_TRUE(readFile("db") == file);
    EXPECT_EQ(open(), OZMERROR_ALREADY_INITIALIZED);
}

TEST_F(Recovery, DamagedPagesGiveAnErrorAndAreCountedByTheCheck) {
    insertAll(openWithTable(), {1, 2, 3, 4, 5, 6, 7});  // Page 3, and page 5 as its right child.
    ASSERT_OK(close());
    const std::string sound = readFile("db");

    struct Damage {
        size_t offset;
        uint32_t word;
        bool inRootArea;  ///< Which the start checks before the pages.
    };
    const Damage damage[] = {
        {inPage(5, 40), 3},                  // a ring of pages
        {inPage(3, 36), 99},                 // a child beyond the file
        {inPage(5, 32), 4},                  // another parent
        {inPage(5, 48), 0},                  // no magic
        {inPage(5, 56), 2000},               // the item size
        {inPage(5, 64), 7},                  // the count
        {inPage(3, 76 + 40), 0xFFFF, true},  // a ring of nodes
        {inPage(5, 68), 500},                // the root
    };
    for (const auto& [offset, word, inRootArea] : damage) {
        SCOPED_TRACE(offset);
        writeFile("db", sound);
        // The backup is good in each case, so a refusal below is a choice and not a lack of
        // something to restore.
        writeFile("db.backup", sound);
        patch("db", offset, word);
        // Each change must be counted once, however many links lead to the damaged spot.
        EXPECT_EQ(pageErrors(), 1U);
        if (inRootArea) {
            // The table cannot be opened, so the file is taken for damaged.
            ASSERT_OK(open());
            EXPECT_THAT(reports, HasSubstr("restored backup database"));
            ASSERT_OK(close());
            // The restored file equals the sound one byte for byte, the cleared open flag
            // included.
            EXPECT_TRUE(readFile("db") == sound);
        } else {
            // Not even a copy that equals it is trusted.
            EXPECT_EQ(open(), OZMERROR_OBJECT_INVALID);
            EXPECT_THAT(reports, HasSubstr("has damaged pages"));
        }
        EXPECT_TRUE(readFile("db.backup") == sound);

        // Damage that comes while it runs shows when the page is used.
        writeFile("db", sound);
        // This start sees a sound file. The damage comes afterwards, so the checks at the start
        // cannot catch it.
        ASSERT_OK(open());
        patch("db", offset, word);
        // Key 8 is the largest, so the insert goes from page 3 to its right child, page 5, and
        // meets the damage in either one.
        EXPECT_EQ(insert(openTable(u"T"), 8), OZMERROR_OBJECT_INVALID);
        close();
    }
}

TEST_F(Recovery, AStopKeepsAPageDamagedUnderneathOutOfTheBackupAndTheNextStartRestoresIt) {
    insertAll(openWithTable(), {1, 2, 3, 4, 5, 6, 7});  // Page 3, and page 5 as its right child.
    ASSERT_OK(close());
    const std::string sound = readFile("db");

    struct Damage {
        const char* what;
        size_t offset;
        std::string bytes;
    };
    const Damage damage[] = {
        {"a zeroed page", inPage(5, 0), std::string(2048, '\0')},
        {"no magic", inPage(5, 48), std::string(4, '\0')},
        {"another parent", inPage(5, 32), std::string("\4\0\0\0", 4)},
    };
    for (const auto& [what, offset, bytes] : damage) {
        // A stop with nothing new to save has to find the damage as well as one that has changes
        // to write.
        for (const bool changed : {true, false}) {
            SCOPED_TRACE(testing::Message() << what << (changed ? " and a change" : ""));
            writeFile("db", sound);
            writeFile("db.backup", sound);
            ASSERT_OK(open());
            // Read after the start, so the damaged copy keeps the open flag of the running
            // database.
            std::string damaged = readFile("db");
            damaged.replace(offset, bytes.size(), bytes);
            writeFile("db", damaged);
            if (changed) {
                ASSERT_OK(create(u"U", 168));  // It reads no page of T.
            }
            ozmTakeRefusal();
            // The close fails on purpose here. Copying the file would replace the last good state
            // of page 5.
            EXPECT_EQ(close(), OZMERROR_OBJECT_INVALID);
            EXPECT_THAT(reports, HasSubstr("'db' has a damaged page, which is kept out of its backup"));
            const char16_t* reason = ozmTakeRefusal();
            EXPECT_THAT(narrow(reason ? reason : u""),
                        HasSubstr("so that the next start restores that backup"));
            EXPECT_TRUE(readFile("db.backup") == sound);
            // The flag left at 1 is what makes the next start restore the backup.
            EXPECT_EQ(wordAt(readFile("db"), 88), 1U) << "marked open";

            // The seven keys are back because the backup still has a good page 5. Table U, made
            // after that backup, is given up with the file.
            EXPECT_THAT(survivors(), ElementsAre(1, 2, 3, 4, 5, 6, 7));
            EXPECT_THAT(reports, HasSubstr("restored backup database"));
            EXPECT_TRUE(readFile("db.backup") == sound);
        }
    }
}

/// Every write, sync and rename of a stop, and of a start that restores the backup, lets a second
/// process try to start on the file, whose lock file has been removed.
TEST_F(Recovery, ASecondProcessIsRefusedAtEveryStepOfAStopOrOfARestoreWithoutTheLockFile) {
    // Static because the hook is a plain function pointer and cannot capture.
    static int steps = 0;
    static int taken = 0;
    const OZMFILEFAULTHOOK trySecond = [](OZMFileOperation) {
        // Removed before each attempt, since a lock file that is present could refuse the second
        // process by itself.
        std::filesystem::remove("db.lock");
        ++steps;
        taken += test::inChildProcess([] {
                     // The child has inherited the hook. Left in place, it would start further
                     // children from any write that the child makes.
                     ozmFileSetFaultHook(nullptr);
                     storage = {};  // As in a process that has not opened anything.
                     uint32_t created = 0;
                     // The exit code tells the parent of any outcome other than
                     // OZMERROR_OBJECT_IN_USE, a successful start among them.
                     if (ozmdbInitializeStorage(u"db", 0, &created) != OZMERROR_OBJECT_IN_USE) std::_Exit(2);
                 }) != 0;
        return OZMFileFault::None;
    };
    const std::function<void()> phases[] = {
        [&] {
            insertAll(openWithTable(), {1, 2, 3});
            // Set after the preparation, so that the steps of the stop are the ones tried and
            // counted.
            ozmFileSetFaultHook(trySecond);
            EXPECT_OK(close());
        },
        [&] {
            ASSERT_NO_FATAL_FAILURE(crashAfterACheckpoint());
            ozmFileSetFaultHook(trySecond);
            EXPECT_OK(open());
            EXPECT_THAT(reports, HasSubstr("restored backup database"));
        },
    };
    for (const std::function<void()>& phase : phases) {
        removeFiles();
        steps = taken = 0;
        phase();
        ozmFileSetFaultHook(nullptr);
        // Without enough steps the zero below would prove nothing.
        EXPECT_GT(steps, 2);
        EXPECT_EQ(taken, 0) << "of " << steps;
        // The restore phase leaves the database open, so it is closed here before its file is
        // checked. After the stop phase there is nothing left to close.
        close();
        EXPECT_EQ(pageErrors(), 0U);
        EXPECT_EQ(pageErrors(u"db.backup"), 0U);
    }
}

TEST_F(Recovery, AStartThatMeetsAFailedWriteOrSyncNamesTheFileAndTheReason) {
    insertAll(openWithTable(), {1});
    ASSERT_OK(close());
    const std::string sound = readFile("db");
    // The sound file was saved above, and the crash has to begin with an empty directory.
    removeFiles();
    ASSERT_NO_FATAL_FAILURE(crashAfterACheckpoint());
    const std::string crashed = readFile("db");
    const std::string backup = readFile("db.backup");

    struct Start {
        const char* what;
        std::function<void()> prepare;
    };
    const Start starts[] = {
        {"a new file", [] {}},
        {"a file without its backup", [&] { writeFile("db", sound); }},
        {"a crashed file",
         [&] {
             writeFile("db", crashed);
             writeFile("db.backup", backup);
         }},
    };
    for (const auto& [what, prepare] : starts) {
        for (const OZMFileOperation operation : {OZMFileOperation::Write, OZMFileOperation::Sync}) {
            int refused = 0;
            // Fails the first operation of its kind, then the second, and so on, until a start
            // gets by without meeting the fault.
            for (int nth = 1; !HasFailure(); ++nth) {
                SCOPED_TRACE(testing::Message()
                             << what << ", failure " << nth << " of "
                             << (operation == OZMFileOperation::Write ? "writes" : "syncs"));
                // Each attempt begins with the same files, because a failed start may have changed
                // them.
                removeFiles();
                prepare();
                OZMERROR result = OZMERROR_SUCCESS;
                bool struck = false;
                {
                    const FileFault fault({.nth = nth, .only = operation});
                    result = open();
                    // Read while the fault still exists, because it is gone after this block.
                    struck = fault.struck();
                }
                // A start may get over a failed operation and succeed, and then it owes no report.
                // One that fails must name the file and give the system's text for ENOSPC, the
                // error behind the injected fault.
                if (struck && result != OZMERROR_SUCCESS) {
                    ++refused;
                    EXPECT_THAT(reports, HasSubstr("'db'"));
                    EXPECT_THAT(reports, HasSubstr(std::strerror(ENOSPC)));
                }
                close();
                if (!struck) break;
            }
            // Each kind of start must be refused at least once for each operation, or the checks
            // above were not reached.
            EXPECT_GT(refused, 0) << what;
        }
    }
}

TEST_F(Recovery, ALinkStaysALinkAndOneToAMissingFileIsRefused) {
    insertAll(openWithTable(), {1});
    ASSERT_OK(close());
    const std::string sound = readFile("db");
    std::filesystem::create_directory("elsewhere");
    const auto isLink = [](const char* name) { return std::filesystem::is_symlink(name); };

    // A database on a disk that is not there: nothing is made in its place, nor restored there.
    for (const char* target : {"elsewhere/db", "nowhere/db"}) {
        // The first target lacks just the file, the second its directory too. A backup must not
        // change the answer, as restoring it would create a second database in the wrong place.
        for (const bool withBackup : {false, true}) {
            SCOPED_TRACE(testing::Message() << target << (withBackup ? ", with a backup" : ""));
            removeFiles();
            if (withBackup) writeFile("db.backup", sound);
            std::filesystem::create_symlink(target, "db");
            EXPECT_EQ(open(), OZMERROR_NOT_FOUND);
            EXPECT_THAT(reports, HasSubstr("'db' is a symbolic link to '"));
            EXPECT_THAT(reports, HasSubstr(target));
            EXPECT_TRUE(isLink("db"));
            EXPECT_FALSE(std::filesystem::exists(target));
            // The refused start neither makes a backup nor uses up the one that is there.
            EXPECT_EQ(std::filesystem::exists("db.backup"), withBackup);
            close();
        }
    }

    // The restore and the copies go where the links lead.
    removeFiles();
    ASSERT_NO_FATAL_FAILURE(crashAfterACheckpoint());
    for (const char* name : {"db", "db.backup"}) {
        // Both files move and links take their old names, so replacing a name instead of following
        // it would turn a link into a plain file.
        std::filesystem::rename(name, std::string("elsewhere/") + name);
        std::filesystem::create_symlink(std::string("elsewhere/") + name, name);
    }
    EXPECT_THAT(survivors(), ElementsAre(1, 2));
    EXPECT_THAT(reports, HasSubstr("restored backup database"));
    ASSERT_OK(open());
    insertAll(openTable(u"T"), {3});
    ASSERT_OK(ozmdbBackupDatabaseWhileRunning(nullptr));
    // Key 4 comes after the backup of the running database, so the close has to copy through the
    // link once more.
    insertAll(openTable(u"T"), {4});
    ASSERT_OK(close());
    EXPECT_TRUE(isLink("db"));
    EXPECT_TRUE(isLink("db.backup"));
    // Equal bytes at the targets show that the last copy went there.
    EXPECT_TRUE(readFile("elsewhere/db.backup") == readFile("elsewhere/db"));
    for (const char* temporary : {"wbem-db.tmp", "elsewhere/wbem-db.tmp"})
        EXPECT_FALSE(std::filesystem::exists(temporary)) << temporary;
    EXPECT_THAT(survivors(), ElementsAre(1, 2, 3, 4));
    removeFiles();
}

TEST_F(Recovery, AFailedSyncGivesTheFileUpAndTheNextStartRestoresTheBackup) {
    insertAll(openWithTable(), {1, 2, 3});
    ASSERT_OK(ozmdbBackupDatabaseWhileRunning(nullptr));
    const std::string backup = readFile("db.backup");
    insertAll(openTable(u"T"), {4, 5});
    {
        // The system may drop pages whose writing failed, and answer the next sync with success.
        const test::FileFault fault({.only = OZMFileOperation::Sync});
        EXPECT_EQ(ozmdbBackupDatabaseWhileRunning(nullptr), OZMERROR_OBJECT_INVALID);
    }
    EXPECT_THAT(reports, HasSubstr("could not be synced to the disk"));
    EXPECT_EQ(insert(openTable(u"T"), 6), OZMERROR_IO_ERROR);
    // A sync would succeed now, but that says nothing about the pages lost before. Accepting it
    // could put a broken file in place of the good backup.
    EXPECT_EQ(ozmdbBackupDatabaseWhileRunning(nullptr), OZMERROR_OBJECT_INVALID);
    EXPECT_EQ(close(), OZMERROR_OBJECT_INVALID);
    EXPECT_TRUE(readFile("db.backup") == backup);

    ASSERT_OK(open());
    EXPECT_THAT(reports, HasSubstr("restored backup database"));
    // Key 4 was inserted after the backup. Success instead of OZMERROR_ALREADY_EXISTS shows that
    // the start went back to keys 1 to 3.
    EXPECT_EQ(insert(openTable(u"T"), 4), OZMERROR_SUCCESS) << "the backup lacks what came after it";
}

TEST_F(Recovery, AnEmptyShortOrCutFileWithoutABackupIsRefusedAndLeftAsItIs) {
    // Marked open, as a crash leaves it, and cut to fewer bytes than its pages take.
    ASSERT_NO_FATAL_FAILURE(crashAfterACheckpoint());
    const std::string crashed = readFile("db");
    // The header must promise more pages than the cut files below contain, the longest of which
    // has one.
    ASSERT_GT(wordAt(crashed, 76), 2U);
    // The header takes 92 bytes and the first page ends at 92 + 2048 = 2140. One byte less leaves
    // no whole page, and the file counts as damaged. With exactly 2140 the start gets as far as
    // the pages and reports one of them.
    const struct {
        std::string bytes;
        const char* said;
    } cases[] = {
        {"", "'db' is empty and has no backup"},
        {std::string(50, 'x'), "'db' is damaged and has no backup"},
        {crashed.substr(0, 92), "'db' is damaged and has no backup"},
        {crashed.substr(0, 93), "'db' is damaged and has no backup"},
        {crashed.substr(0, 1000), "'db' is damaged and has no backup"},
        {crashed.substr(0, 2139), "'db' is damaged and has no backup"},
        {crashed.substr(0, 2140), "'db' has a damaged page"},
    };
    for (const auto& [bytes, said] : cases) {
        SCOPED_TRACE(bytes.size());
        writeFile("db", bytes);
        std::filesystem::remove("db.backup");
        EXPECT_NE(open(), OZMERROR_SUCCESS);
        EXPECT_THAT(reports, HasSubstr(said));
        // There is no backup, so a message about a failed restore would mislead.
        EXPECT_THAT(reports, Not(HasSubstr("could not restore backup")));
        // The file may be all that is left of the data, so the refused start keeps its bytes and
        // makes no backup of them.
        EXPECT_TRUE(readFile("db") == bytes);
        EXPECT_FALSE(std::filesystem::exists("db.backup"));
        close();
    }

    // A first start that died before it wrote its catalogue's page has nothing to keep.
    std::string unwritten = crashed.substr(0, 92);
    // Sets the page count to 1, low byte first. The same 92 bytes with a higher count are refused
    // above, because that count tells of pages which once held data.
    unwritten.replace(76, 4, std::string("\1\0\0\0", 4));
    writeFile("db", unwritten);
    // The start makes an empty database of it. There is no table T, so survivors returns no keys.
    EXPECT_THAT(survivors(), ElementsAre());
}

}  // namespace
}  // namespace kelvor::db
