#include "platform/settings.h"

#include <gmock/gmock.h>

#include "support/files.h"
#include "support/host_output.h"

namespace kelvor::test {
namespace {

using testing::HasSubstr;

constexpr const char* kFile = "settings.ini";

TEST(Settings, FindsKeysInAnyCaseAndGivesTheDefaultForOthers) {
    const WorkingDir folder;
    const std::string longPath(900, 'p');
    writeFile(kFile,
              "# a comment\r\n[One]\r\nName = first ; why\r\n    Indented = yes\r\nEmpty =\r\n"
              "[Two]\nName = old\nName = new\nPath = " +
                  longPath);

    EXPECT_EQ(readSetting(kFile, "one", "NAME"), "first");
    EXPECT_EQ(readSetting(kFile, "One", "Indented"), "yes");
    EXPECT_EQ(readSetting(kFile, "One", "Empty", "default"), "");
    EXPECT_EQ(readSetting(kFile, "Two", "Name"), "new");
    EXPECT_EQ(readSetting(kFile, "Two", "Path"), longPath);
    EXPECT_EQ(readSetting(kFile, "One", "Path", "default"), "default");
    EXPECT_EQ(readSetting(kFile, "Three", "Name", "default"), "default");
}

TEST(Settings, NumbersAreClampedAndOtherTextGivesTheDefault) {
    const WorkingDir folder;
    writeFile(kFile, "[N]\nNegative = -3\nLarge = 5000000000\nWords = 64 MiB\nEmpty =\n");

    EXPECT_EQ(GetIniInt("N", "Negative", 7, kFile), -3);
    EXPECT_EQ(GetIniUInt("N", "Negative", 7, kFile), 0U);
    EXPECT_EQ(GetIniInt("N", "Large", 7, kFile), INT32_MAX);
    EXPECT_EQ(GetIniLong("N", "Large", 7, kFile), 5'000'000'000);
    for (const char* key : {"Words", "Empty", "Missing"}) EXPECT_EQ(GetIniInt("N", key, 7, kFile), 7) << key;
    EXPECT_EQ(GetIniInt("N", "Negative", 7, "absent.ini"), 7);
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
    EXPECT_EQ(readSetting<5>(kFile, "S", "Key"), "four");
    EXPECT_FALSE(readSetting<4>(kFile, "S", "Key"));
    EXPECT_THAT(output.take(), HasSubstr("too long"));
}

}  // namespace
}  // namespace kelvor::test
