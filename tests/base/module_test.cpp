/*
 * Drives the module and resource loaders through their C interface, checking both the returned
 * codes and the messages that reach the host output. HostOutput is set up before the calls whose
 * messages are checked. Owning handles take successful results through out(), while a raw pointer
 * serves where loading has to fail and must stay null.
 */
#include <gmock/gmock.h>

#include "ozmlib.h"
#include "support/files.h"
#include "support/host_output.h"

namespace kelvor::test {
namespace {

using testing::HasSubstr;

TEST(Module, LoadsByBaseNameOrPathAndBindsSymbols) {
    HostOutput output;
    OwnedModule module;
    EXPECT_EQ(ozmModuleLoadW(u"ozmlib", 0, out(module)), 0U);
    EXPECT_TRUE(std::filesystem::equivalent(ozmModuleGetDirectory(), KELVOR_BINARY_DIR "/lib"));

    ASSERT_EQ(ozmModuleLoadA(testModule("plain_module").c_str(), 0, out(module)), 0U);
    int (*function)() = nullptr;
    ASSERT_EQ(bindSymbol(module.get(), "answer", function), 0U);
    // The failed lookup must leave the pointer bound above untouched, since it is called at the
    // end.
    EXPECT_EQ(bindSymbol(module.get(), "question", function), OZMERROR_NOT_FOUND);
    EXPECT_THAT(output.take(), HasSubstr("could not load symbol 'question'"));
    module.reset();
    EXPECT_EQ(function(), 42) << "the code stays mapped";
}

TEST(Module, AnAbsentFileIsSilentButAnAbsentDependencyIsNot) {
    HostOutput output;
    OZMMODULE* module = nullptr;
    EXPECT_EQ(ozmModuleLoadA("no_such_module", 0, &module), OZMERROR_NOT_FOUND);
    EXPECT_EQ(ozmModuleLoadA("/no/such/module", 0, &module), OZMERROR_NOT_FOUND);
    EXPECT_EQ(output.take(), "");
    // This module does exist; what cannot be found is a library it needs, so the code differs from
    // that of an absent file.
    EXPECT_EQ(ozmModuleLoadA(testModule("dependent_module").c_str(), 0, &module), OZMERROR_OS_ERROR);
    EXPECT_THAT(output.take(), AllOf(HasSubstr("ozmModuleLoadA() could not load module"),
                                     HasSubstr("unreachable_dependency")));
    EXPECT_EQ(module, nullptr);
}

TEST(Module, NamesMustFit) {
    char name[7] = "";
    // "abc.so" takes 6 characters and a terminator, so a size of 6 is one short and 7 fits
    // exactly.
    EXPECT_EQ(ozmModuleTransformNameA("abc", name, 6), OZMERROR_BUFFER_TOO_SMALL);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(ozmModuleTransformNameA("abc", name, 7), 0U);
    EXPECT_STREQ(name, "abc.so");

    Owned<OZMI18NRESOURCES, ozmI18NFreeResources> resources;
    EXPECT_EQ(ozmI18NLoadResources(std::u16string(260, 'x').c_str(), out(resources)),
              OZMERROR_INVALID_PARAMETER);
    ASSERT_EQ(ozmI18NLoadResources(u"texts", out(resources)), 0U);
    char16_t text[8];
    EXPECT_EQ(ozmI18NGetString(resources.get(), nullptr, 1, text, 8), OZMERROR_NOT_FOUND);
}

}  // namespace
}  // namespace kelvor::test
