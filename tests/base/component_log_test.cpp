/*
 * Drives the log through its C interface and reads the file back to see which lines arrived and in
 * what form. The fixture's open prepares the file and hands out an owned log; the tests then
 * change flags, write from one or several threads, or pass arguments that must be refused.
 */
#include <gmock/gmock.h>

#include <sstream>
#include <thread>

#include "ozmlib.h"
#include "support/files.h"

namespace kelvor::test {
namespace {

using testing::ContainsRegex;
using testing::EndsWith;

class ComponentLog : public testing::Test {
protected:
    // Writes the file first because ozmLogOpen does not create one: opening "absent" gives
    // OZMERROR_OS_ERROR.
    static Owned<OZMLOG, ozmLogClose> open(std::string_view earlierLines = "") {
        writeFile("log", earlierLines);
        Owned<OZMLOG, ozmLogClose> log;
        EXPECT_EQ(ozmLogOpen(u"log", 0, out(log)), 0U);
        return log;
    }

    WorkingDir folder_;
};

TEST_F(ComponentLog, AppendsLinesWithTheChosenElements) {
    const auto log = open("earlier\r\n");
    // The component below is registered with a null log, which then means this global one. Where
    // no global log is set, the same registration is refused.
    ozmLogSetGlobalHandle(log.get());
    Owned<OZMLOGCOMPONENT, ozmLogUnregisterComponent> component;
    ASSERT_EQ(ozmLogRegisterComponent(nullptr, u"Repository", nullptr, out(component)), 0U);
    ozmLogEnable(log.get(), 0);
    // Disabling stops plain writes, yet the component's warning still reaches the file, as the
    // pattern below expects.
    EXPECT_EQ(ozmLogWrite(nullptr, OZMLOG_ERROR, u"dropped"), OZMERROR_INAPPROPRIATE_CALL);
    EXPECT_EQ(ozmLogWriteComponent(component.get(), 0, OZMLOG_WARNING, u"page %d", 7), 0U);
    EXPECT_THAT(readFile("log"),
                ContainsRegex(
                    "^earlier\r\n.* \\[\\] Opened log file\r\n.*Disabled logging\r\n"
                    "[0-9]{2}-[A-Z][a-z]{2}-[0-9]{4} [0-9:]{8} \\(WARNING\\) \\[Repository\\] page 7\r\n$"));

    ozmLogEnable(log.get(), 1);
    // The new flags already shape the line that reports them: it has the mark <0> but neither date
    // nor level.
    ozmLogSetFlags(log.get(), OZMLOG_SHOW_MARK);
    EXPECT_THAT(readFile("log"), EndsWith("\n<0> Set log flags to 0x00000010\r\n"));
}

TEST_F(ComponentLog, CutsLongLinesBetweenCharactersAndKeepsThreadsApart) {
    const auto log = open();
    ozmLogSetFlags(log.get(), 0);
    // The euro sign takes 3 bytes in UTF-8, so this text takes 3060. The 4-byte emoji after it
    // must be dropped whole, not split.
    const std::u16string fits(1020, u'€');
    const auto writeLines = [&] {
        for (int i = 0; i < 10; ++i) ozmLogWrite(log.get(), OZMLOG_DEBUG, u"%s😀 and more", fits.c_str());
    };
    {
        // The threads are joined at the end of this block, so the file is read after the last
        // write.
        const std::jthread writers[] = {std::jthread(writeLines), std::jthread(writeLines),
                                        std::jthread(writeLines)};
    }
    std::istringstream lines(readFile("log"));
    int whole = 0;
    // getline leaves the carriage return. Two lines that ran into each other would equal no
    // expected text, so 3 threads with 10 lines each must give 30.
    for (std::string line; std::getline(lines, line);) whole += line == narrow(fits) + '\r';
    EXPECT_EQ(whole, 30);
}

TEST_F(ComponentLog, RefusesWhatItCannotHold) {
    OZMLOG* unopened = nullptr;
    OZMLOGCOMPONENT* component = nullptr;
    const std::u16string tooLong(260, 'x');
    EXPECT_EQ(ozmLogOpen(u"absent", 0, &unopened), OZMERROR_OS_ERROR);
    EXPECT_EQ(ozmLogOpen(tooLong.c_str(), 0, &unopened), OZMERROR_INVALID_PARAMETER);
    EXPECT_EQ(ozmLogRegisterComponent(nullptr, u"name", nullptr, &component), OZMERROR_INAPPROPRIATE_CALL);

    const auto log = open();
    // A name of 32 characters is already too long.
    EXPECT_EQ(ozmLogRegisterComponent(log.get(), tooLong.substr(0, 32).c_str(), nullptr, &component),
              OZMERROR_INVALID_PARAMETER);
    EXPECT_EQ(ozmLogRegisterComponent(log.get(), u"name", tooLong.c_str(), &component),
              OZMERROR_INVALID_PARAMETER);
    EXPECT_EQ(ozmLogSetThreshold(log.get(), 8), OZMERROR_INVALID_PARAMETER);
    EXPECT_EQ(ozmLogWrite(log.get(), 8, u"text"), OZMERROR_INVALID_PARAMETER);
}

}  // namespace
}  // namespace kelvor::test
