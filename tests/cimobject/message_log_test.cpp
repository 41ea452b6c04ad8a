/*
 * Writes through the message log and reads its files back by way of CapturedLog, whose numbered
 * files show where a line ended up. The tests cover the form of a line, the filtering by level,
 * the change from one file to the next and the errors that stop logging. The level and the output
 * file are shared by the whole process, so a test sets them up before it writes.
 */
#include <unistd.h>

#include <set>
#include <thread>

#include "ozmlib/system.h"
#include "support/model/builders.h"
#include "support/model/captured_log.h"
#include "support/model/shown.h"

namespace kelvor::test {
namespace {

using testing::ElementsAre;
using testing::MatchesRegex;

/// The smallest size at which a file is rotated is two bytes for each of these units.
const std::u16string kFileFull(500'000, u'x');

TEST(MessageLog, ALineCarriesTimeLevelAndThread) {
    const CapturedLog log(kLogAll);
    // The result counts characters of the message without prefix or line end: é, € and the literal
    // %s with their spaces make 7, and the number adds 10. Here %s takes narrow text and %ls takes
    // UTF-16.
    EXPECT_EQ(cimPrintMessage(kLogInternal, u"%s %ls %%s %lu", "é", u"€", UINT32_MAX), 17);
    EXPECT_THAT(
        log.text(0),
        MatchesRegex(R"([0-3][0-9]-[A-Z][a-z]{2}-[0-9]{4} [0-9:]{8}\.[0-9]{3} \(INTERNAL\) \[Thread: )" +
                     std::to_string(ozmOSGetThreadID()) + "\\] é € %s 4294967295\r\n"));
}

TEST(MessageLog, LineEndsAndClientText) {
    const CapturedLog log(kLogError);
    cimPrintMessage(kLogError, u"a\nb\r\n");
    // Text from a caller must not be used as a format, so the percent signs here and in the return
    // code below come out unchanged.
    cimPrintCIMString(kLogError, string("100%s\n"));
    isSuccessfulLogFree(kLogMemory, failure(CIM_ERR_NOT_FOUND, u"%n%ls"));
    // Success writes nothing, which the exact list of messages below confirms.
    logReturnCode(success());
    getCIMErrorStringW(21);
    real_alloc(0, 8, kAllocScanned, "caller.cpp", 12);
    EXPECT_THAT(log.messages(), ElementsAre("a", "b", "100%s", "CIM_ERR_NOT_FOUND - %n%ls",
                                            "getCIMErrorStringW: index out of range: 21l",
                                            "zero allocation request from caller.cpp, line 12"));
}

TEST(MessageLog, ALevelThatIsOffEvaluatesNothing) {
    const CapturedLog log(kLogDebug);
    cimSetErrorLevel(6);
    int evaluated = 0;
    // The macro must skip its arguments when the level is off. Otherwise the debug line would
    // print 2 instead of 1.
    CIM_LOG(kLogInternal, u"%d", ++evaluated);
    CIM_LOG(kLogDebug, u"%d", ++evaluated);
    EXPECT_EQ(cimPrintMessage(kLogOff, u"no level of a message"), 0);
    cimSetErrorLevel(kLogOff);
    EXPECT_EQ(cimPrintMessage(kLogError, u"off"), 0);
    EXPECT_THAT(log.messages(), ElementsAre("1"));
}

TEST(MessageLog, FilesCycleAndAreBegunAnew) {
    const auto openFiles = [] {
        // The iterator's own descriptor is counted too, but in both calls, so it does not affect
        // the comparison.
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {});
    };
    const CapturedLog log(kLogError, /*maxFiles=*/0);
    const auto before = openFiles();
    cimPrintMessage(kLogError, kFileFull.c_str());
    cimPrintMessage(kLogError, u"second file");
    // Brings writing back to file 0, which is emptied first, so its long line is gone while file 1
    // keeps its own.
    ASSERT_EQ(cimSetOutputFile(nullptr, 0, 0), 0);
    cimPrintMessage(kLogError, u"first file again");
    EXPECT_THAT(log.messages(0), ElementsAre("first file again"));
    EXPECT_THAT(log.messages(1), ElementsAre("second file"));
    EXPECT_EQ(openFiles(), before);
}

TEST(MessageLog, AFileThatCannotBeMadeTurnsTheLogOff) {
    cimSetErrorLevel(kLogError);
    EXPECT_EQ(cimSetOutputFile("", 0, 0), -1);
    EXPECT_EQ(cimGetErrorLevel(), kLogOff);

    const CapturedLog log(kLogError);
    // A directory that already has the name of the next file makes opening it fail. The reason is
    // written to the old file before the level goes to off.
    std::filesystem::create_directory(log.fileName(1));
    cimPrintMessage(kLogError, kFileFull.c_str());
    EXPECT_EQ(cimPrintMessage(kLogError, u"lost"), 0);
    EXPECT_EQ(cimGetErrorLevel(), kLogOff);
    EXPECT_THAT(log.messages(), ElementsAre(testing::_, "Could not rotate log! All logging will stop",
                                            "System error code: Is a directory"));
    EXPECT_EQ(cimSetOutputFile((log.baseName() + "/missing/log").c_str(), 0, 0), -3);
}

TEST(MessageLog, AFileThatSomebodyClosedIsFollowedByTheNext) {
    // POSIX hands out the lowest free descriptor, so the number freed here is the one the log's
    // file receives. Closing it again takes the file away behind the log's back.
    const int lowestFree = dup(STDERR_FILENO);
    close(lowestFree);
    const CapturedLog log(kLogError);
    ASSERT_EQ(close(lowestFree), 0);
    cimPrintMessage(kLogError, u"goes on");
    EXPECT_THAT(log.messages(1), ElementsAre("goes on"));
}

TEST(MessageLog, LinesOfManyThreadsStayWholeAcrossRotations) {
    constexpr int kThreads = 4;
    constexpr int kLines = 1000;
    const std::string filler(250, '.');
    const CapturedLog log(kLogError);
    std::multiset<std::string> expected;
    {
        std::vector<std::jthread> threads;
        for (int first = 0; first < kThreads * kLines; first += kLines) {
            // The start value is captured by copy because the loop goes on changing it while the
            // thread runs.
            threads.emplace_back([&, first] {
                for (int line = first; line < first + kLines; ++line)
                    CIM_LOG(kLogError, u"%d%s", line, filler.c_str());
            });
        }
        for (int line = 0; line < kThreads * kLines; ++line) expected.insert(std::to_string(line) + filler);
    }

    // The threads have been joined at the end of the block above, so the files are complete. The
    // message texts alone take 1,014,890 bytes, more than one file may hold, so at least one
    // rotation happens. Comparing multisets finds lost, doubled and torn lines but ignores their
    // order.
    std::multiset<std::string> written;
    for (int file = 0; file < 3; ++file) {
        const std::vector<std::string> messages = log.messages(file);
        written.insert(messages.begin(), messages.end());
        EXPECT_LT(std::filesystem::file_size(log.fileName(file)), 1'001'000U);
    }
    EXPECT_TRUE(written == expected) << written.size() << " lines";
}

}  // namespace
}  // namespace kelvor::test
