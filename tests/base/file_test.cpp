/*
 * Tests file opening, locking, copying and writing against real files in a working folder. The
 * fixture opens one fixed file with varying flags, and a null owner stands for a failed open.
 * Failures are provoked by injected faults or by a size limit; whatever would harm the test
 * process itself runs in a child.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "ozmlib.h"
#include "support/child_process.h"
#include "support/file_faults.h"
#include "support/files.h"

namespace kelvor::test {
namespace {

constexpr uint32_t kUpdate = OZMFILE_READ | OZMFILE_WRITE;

class File : public testing::Test {
protected:
    // The name is not ASCII, so each open also tests its conversion: the tests read the same file
    // back under its narrow name.
    static OwnedFile open(uint32_t flags) {
        OwnedFile file;
        ozmFileOpenW(u"é", out(file), flags);
        return file;
    }

    static OZMERROR write(const OwnedFile& file, std::string_view bytes) {
        auto count = static_cast<uint32_t>(bytes.size());
        return ozmFileWrite(file.get(), bytes.data(), &count);
    }

    static int handleOf(const OwnedFile& file) {
        int handle = -1;
        ozmFileGetOSHandle(file.get(), &handle);
        return handle;
    }

    WorkingDir folder_;
};

TEST_F(File, CreatesOnlyWhenAskedAndNeverTruncates) {
    EXPECT_EQ(open(kUpdate), nullptr);
    // The temporary owner closes the file at the end of this statement, before the next open.
    write(open(kUpdate | OZMFILE_CREATE), "first");
    const OwnedFile file = open(kUpdate | OZMFILE_CREATE);
    // A negative offset is refused, unless it is OZMFILE_END.
    EXPECT_EQ(ozmFileSeek(file.get(), -2), OZMERROR_IO_ERROR);
    ozmFileSeek(file.get(), OZMFILE_END);
    write(file, "second");
    EXPECT_EQ(readFile("é"), "firstsecond");

    char bytes[16];
    // The count carries the room in and the bytes read out: 16 becomes 6 here. The read after that
    // is at the end of the file, which is success with 0 bytes and not an error.
    uint32_t count = sizeof bytes;
    EXPECT_EQ(ozmFileReadAt(file.get(), 5, bytes, &count), 0U);
    EXPECT_EQ(std::string_view(bytes, count), "second");
    EXPECT_EQ(ozmFileRead(file.get(), bytes, &count), 0U);
    EXPECT_EQ(count, 0U);
}

TEST_F(File, ExclusiveOpensAndRangeLocksConflictWithinOneProcess) {
    OwnedFile first = open(kUpdate | OZMFILE_CREATE | OZMFILE_EXCLUSIVE);
    EXPECT_EQ(open(OZMFILE_READ), nullptr);
    // Closing comes first because in the assignment below the open runs before the old handle is
    // let go, and would meet its own exclusive lock.
    first.reset();
    first = open(kUpdate);
    const OwnedFile second = open(kUpdate);
    EXPECT_EQ(open(kUpdate | OZMFILE_EXCLUSIVE), nullptr);

    // The two numbers are a start and an end that is not included. The range from 10 to 10 is
    // therefore empty and locks nothing, which lets the second handle lock 10 to 20. Its attempt
    // from 9 fails, as byte 9 belongs to the first range.
    EXPECT_EQ(ozmFileWriteLock(handleOf(first), 0, 10), 0U);
    EXPECT_EQ(ozmFileWriteLock(handleOf(first), 10, 10), 0U);
    EXPECT_EQ(ozmFileReadLock(handleOf(second), 9, 20), OZMERROR_OS_ERROR);
    EXPECT_EQ(ozmFileReadLock(handleOf(second), 10, 20), 0U);
    EXPECT_EQ(ozmFileUnlock(handleOf(first), 0, 10), 0U);
    EXPECT_EQ(ozmFileWriteLock(handleOf(second), 0, 10), 0U);
}

TEST_F(File, OnlyReplaceOverwritesATarget) {
    writeFile("new", "new");
    writeFile("old", "old");
    EXPECT_EQ(ozmFileCopyW(u"new", u"old"), OZMERROR_OS_ERROR);
    EXPECT_EQ(ozmFileRename(u"new", u"old"), OZMERROR_OS_ERROR);
    EXPECT_EQ(readFile("old"), "old");
    EXPECT_EQ(ozmFileRename(u"new", u"newer"), 0U);
    EXPECT_EQ(ozmFileReplaceA("newer", "old"), 0U);
    EXPECT_EQ(readFile("old"), "new");
}

TEST_F(File, AFailedCopyLeavesNothing) {
    const std::string contents(600'000, 'x');
    writeFile("source", contents);
    // Makes the first file operation fail, then the second, and so on, until a copy ends before
    // its fault strikes. That copy must succeed, and it ends the loop.
    for (int n = 1;; ++n) {
        const FileFault fault({.nth = n, .effect = FileFault::Shorten});
        const OZMERROR copied = ozmFileCopyA("source", "target");
        ASSERT_EQ(copied, fault.struck() ? OZMERROR_OS_ERROR : 0);
        if (!fault.struck()) break;
        // Removing the partial target must not overwrite the error of the write.
        EXPECT_EQ(errno, ENOSPC);
        ASSERT_FALSE(std::filesystem::exists("target"));
    }
    // A plain comparison, so that a failure does not print 600,000 characters.
    EXPECT_TRUE(readFile("target") == contents);
}

TEST_F(File, AWriteThatCannotFinishFails) {
    const auto writePastTheLimit = [] {
        // Past the limit the system sends SIGXFSZ, which would end the process; once ignored, the
        // write fails instead. Only 4 of the 8 bytes fit.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4, 4};
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(static_cast<int>(write(open(kUpdate | OZMFILE_CREATE), "too long")));
    };
    EXPECT_EQ(inChildProcess(writePastTheLimit), static_cast<int>(OZMERROR_IO_ERROR));
}

TEST_F(File, ATestCanStopTheProcessAtAWrite) {
    const auto writeTwice = [] {
        const FileFault fault({.nth = 2, .effect = FileFault::Kill});
        const OwnedFile file = open(kUpdate | OZMFILE_CREATE);
        write(file, "one");
        write(file, "two");
    };
    EXPECT_EQ(inChildProcess(writeTwice), killedBy(SIGKILL));
    // The kill runs no destructors, so "one" must have left the process when its write returned.
    EXPECT_EQ(readFile("é"), "one");
}

}  // namespace
}  // namespace kelvor::test
