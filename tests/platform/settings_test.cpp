/*
 * Checks how text, numbers and switches are read from an INI file, and what happens to values that
 * do not fit. The tests write settings.ini into a working folder of their own and read it back by
 * section and key. Some readers fall back to a default without a word; the stricter ones return an
 * empty result or false and print the cause, which HostOutput::take hands over and clears.
 */
#include "platform/settings.h"

#include <gmock/gmock.h>

#include "support/files.h"
#include "support/host_output.h"

namespace kelvor::test {
namespace {

using testing::HasSubstr;
using testing::MatchesRegex;

constexpr const char* kFile = "settings.ini";

TEST(Settings, FindsKeysInAnyCaseAndGivesTheDefaultForOthers) {
    const WorkingDir folder;
    const std::string longPath(900, 'p');
    // Mixes both kinds of line ends, and Path closes the file without any.
    writeFile(kFile,
              "# a comment\r\n[One]\r\nName = first ; why\r\n    Indented = yes\r\nEmpty =\r\n"
              "[Two]\nName = old\nName = new\nPath = " +
                  longPath);

    // The text from the blank and semicolon onwards is a comment and does not belong to the value.
    EXPECT_EQ(readSetting(kFile, "one", "NAME"), "first");
    EXPECT_EQ(readSetting(kFile, "One", "Indented"), "yes");
    // A key without a value counts as present, so the default is not used.
    EXPECT_EQ(readSetting(kFile, "One", "Empty", "default"), "");
    // Of two lines with the same key the later one wins.
    EXPECT_EQ(readSetting(kFile, "Two", "Name"), "new");
    EXPECT_EQ(readSetting(kFile, "Two", "Path"), longPath);
    EXPECT_EQ(readSetting(kFile, "One", "Path", "default"), "default");
    EXPECT_EQ(readSetting(kFile, "Three", "Name", "default"), "default");
}

TEST(Settings, NumbersAreClampedAndOtherTextGivesTheDefault) {
    const WorkingDir folder;
    writeFile(kFile, "[N]\nNegative = -3\nLarge = 5000000000\nWords = 64 MiB\nEmpty =\n");

    EXPECT_EQ(GetIniInt("N", "Negative", 7, kFile), -3);
    // Clamped to the nearest value of the type: -3 becomes 0 and does not wrap round to
    // 4294967293.
    EXPECT_EQ(GetIniUInt("N", "Negative", 7, kFile), 0U);
    EXPECT_EQ(GetIniInt("N", "Large", 7, kFile), INT32_MAX);
    EXPECT_EQ(GetIniLong("N", "Large", 7, kFile), 5'000'000'000);
    // "64 MiB" gives 7, not 64: a number followed by other text is no number.
    for (const char* key : {"Words", "Empty", "Missing"}) EXPECT_EQ(GetIniInt("N", key, 7, kFile), 7) << key;
    EXPECT_EQ(GetIniInt("N", "Negative", 7, "absent.ini"), 7);
}

TEST(Settings, ANumberSettingIsAWholeNumberOrItsDefaultAndAnythingElseIsRefusedByName) {
    const WorkingDir folder;
    writeFile(kFile,
              "[N]\nSixty = 60\nNegative = -1\nSigned = +5\nEmpty =\nHuge = 99999999999999999999\n"
              "Words = abc\nUnit = 64MiB\nSpaced = 64 MiB\nPoint = 1.5\nHex = 0x10\nSign = -\nGlued = 5;\n"
              "Tiny = -99999999999999999999\nSigns = +-5\n");
    // An empty optional stands for a refusal. An empty or missing value gives the default of 7,
    // and a number beyond 64 bits gives the nearest limit. "5;" is refused because a semicolon
    // without a blank before it starts no comment.
    const struct {
        const char* key;
        std::optional<int64_t> number;
    } cases[] = {
        {"Sixty", 60},
        {"Negative", -1},
        {"Signed", 5},
        {"Empty", 7},
        {"Missing", 7},
        {"Huge", INT64_MAX},
        {"Words", std::nullopt},
        {"Unit", std::nullopt},
        {"Spaced", std::nullopt},
        {"Point", std::nullopt},
        {"Hex", std::nullopt},
        {"Sign", std::nullopt},
        {"Glued", std::nullopt},
        {"Tiny", INT64_MIN},
        {"Signs", std::nullopt},
    };
    HostOutput output;
    for (const auto& [key, number] : cases) {
        SCOPED_TRACE(key);
        EXPECT_EQ(readNumberSetting<int64_t>(kFile, "N", key, 7), number);
        // The default and a clamped number pass in silence; only a refusal prints something.
        if (number) {
            EXPECT_EQ(output.take(), "");
        } else {
            EXPECT_THAT(output.take(), MatchesRegex("\\[N\\] " + std::string(key) +
                                                    " in the settings file 'settings.ini' is '[^']+', but it "
                                                    "takes a whole number"));
        }
    }

    // Within the range of the type, as GetIniInt brings it.
    EXPECT_EQ(readNumberSetting<int32_t>(kFile, "N", "Huge", 7), INT32_MAX);
    EXPECT_EQ(readNumberSetting<uint32_t>(kFile, "N", "Negative", 7), 0U);
    // The limit is that of int64_t even for an unsigned result, so no value above 2^63 - 1 can be
    // read.
    EXPECT_EQ(readNumberSetting<uint64_t>(kFile, "N", "Huge", 7), uint64_t{INT64_MAX});
    // Unlike GetIniInt, which gives its default for a file that is absent, this reader refuses.
    EXPECT_FALSE(readNumberSetting<int32_t>("absent.ini", "N", "Sixty", 7));
    EXPECT_THAT(output.take(), HasSubstr("No such file"));
}

TEST(Settings, ASwitchIsTrueOrFalseInAnyCaseAndAnythingElseIsRefusedByName) {
    const WorkingDir folder;
    // The default passed below is 2, which tells it apart from the 0 and 1 of a real switch.
    const struct {
        const char* value;
        std::optional<int> on;
    } cases[] = {
        {"TRUE", 1},
        {"true", 1},
        {"tRuE", 1},
        {"FALSE", 0},
        {"False", 0},
        {"", 2},
        {"yes", std::nullopt},
        {"1", std::nullopt},
        {"on", std::nullopt},
        {"maybe", std::nullopt},
        {"TRUE!", std::nullopt},
        {"\"TRUE\"", std::nullopt},
    };
    HostOutput output;
    for (const auto& [value, on] : cases) {
        SCOPED_TRACE(value);
        writeFile(kFile, "[Security]\nEnabled = " + std::string(value) + "\n");
        // Set to a value that no row expects, so a call that left it untouched would fail the
        // check.
        int read = -1;
        EXPECT_EQ(GetIniSwitch("Security", "Enabled", 2, &read, kFile), on.has_value());
        EXPECT_EQ(read, on.value_or(2)) << "the default stands for a value that is refused";
        EXPECT_EQ(output.take(), on ? ""
                                    : "[Security] Enabled in the settings file 'settings.ini' is '" +
                                          std::string(value) + "', but it takes TRUE or FALSE");
    }
    int read = -1;
    EXPECT_TRUE(GetIniSwitch("Security", "Absent", 0, &read, kFile));
    EXPECT_EQ(read, 0);
    // A line without an equals sign is an error with its line number, not a missing key.
    writeFile(kFile, "[Security]\nEnabled TRUE\n");
    EXPECT_FALSE(GetIniSwitch("Security", "Enabled", 0, &read, kFile));
    EXPECT_THAT(output.take(), HasSubstr("line 2"));
}

TEST(Settings, WhatCannotBeReadFailsWithItsCause) {
    const WorkingDir folder;
    HostOutput output;
    EXPECT_FALSE(readSetting(kFile, "S", "Key"));
    EXPECT_THAT(output.take(), HasSubstr("'settings.ini': No such file"));
    EXPECT_FALSE(readSetting(".", "S", "Key"));
    EXPECT_THAT(output.take(), HasSubstr("Is a directory"));

    // Taken for a missing key, such a line would leave the server open.
    writeFile(kFile, "[Security]\nEnabled TRUE\n");
    EXPECT_FALSE(readSetting(kFile, "Security", "Enabled"));
    EXPECT_THAT(output.take(), HasSubstr("line 2"));

    writeFile(kFile, "[S]\nKey = four\n");
    // The size counts the terminator: "four" needs 5 characters, and with 4 it is refused, not cut
    // short.
    EXPECT_EQ(readSetting<5>(kFile, "S", "Key"), "four");
    EXPECT_FALSE(readSetting<4>(kFile, "S", "Key"));
    EXPECT_THAT(output.take(), HasSubstr("too long"));
}

}  // namespace
}  // namespace kelvor::test
