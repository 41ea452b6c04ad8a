/*
 * Loads scripted provider libraries through the adapter and checks which of their four kinds of MI
 * it accepts, calls and cleans up. Two hooks steer each case: onFactory runs inside a load and may
 * change the MI or the status that a factory answers, while serve answers the calls made to the
 * provider. The hooks record what happened, and the tests compare that with the kinds that the
 * returned handle reports. A hook or a function table has to be changed before the load or call
 * that it should affect.
 */
#include "adapter_test.h"
#include "support/files.h"

namespace kelvor::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Unlike AdapterTest, this fixture loads nothing while it is built, so a test can set its hooks
// and spoil its tables before the first factory runs.
class Loading : public testing::Test, public ScriptedProvider {
protected:
    Loading() {
        // By default only clean-ups are expected: a request with arguments other than the
        // terminating flag fails the test. This is how a call that wrongly reaches an MI is
        // noticed.
        serve = [this](const ProbeCall& request) {
            EXPECT_EQ(request.arguments, " true") << "terminating";
            cleanups.push_back(request.kind);
            return kDone;
        };
    }

    // Spells the accepted kinds in a fixed order, so that a full provider reads "IAMN" and one
    // with methods alone "M". A handle with a table but no provider gets a text of its own and so
    // cannot pass as "refused".
    static std::string kindsOf(const PPAProviderHandle& handle) {
        if (!handle.provider) return handle.ops ? "a table without a provider" : "refused";
        const auto letter = [&](auto test, const char* text) { return test(handle.provider) ? text : ""; };
        return std::string(letter(handle.ops->isInstanceProvider, "I")) +
               letter(handle.ops->isAssociationProvider, "A") + letter(handle.ops->isMethodProvider, "M") +
               letter(handle.ops->isIndicationProvider, "N");
    }

    std::vector<std::string> cleanups;
};

TEST_F(Loading, GenericFactoriesRunOnceForEachKey) {
    std::vector<std::string> factories;
    onFactory = [&](const std::string& kind, void*&, CMPIStatus*) { factories.push_back(kind); };
    const PPAProviderHandle first = load();
    EXPECT_EQ(kindsOf(first), "IAMN");
    EXPECT_EQ(factoryName, "TestProvider");
    // The same name and key must find the provider already loaded. Another key makes a second
    // provider from the same library and runs the four factories again, hence 4 + 4 = 8 below.
    EXPECT_EQ(load().provider, first.provider);
    EXPECT_THAT(factories, ElementsAre("Instance", "Association", "Method", "Indication"));

    EXPECT_NE(load(u"TestProvider", u"other key").provider, first.provider);
    EXPECT_EQ(factories.size(), 8U);
}

// A name that holds a path is refused even where it leads to the provider that loads by its plain
// name.
TEST_F(Loading, OnlyPlainNamesOfProviderLibrariesLoad) {
    const std::u16string byPath = widen(KELVOR_BINARY_DIR "/lib/providers/TestProvider");
    for (const char16_t* name :
         {u"NoSuchProvider", u"", u"cimapi", u"../lib/providers/TestProvider", byPath.c_str()})
        EXPECT_EQ(kindsOf(load(name)), "refused") << narrow(name);
    // The broker becomes known to the test when a factory runs, so a null here shows that no name
    // in the list got that far.
    EXPECT_EQ(broker, nullptr) << "a factory ran";
}

// Spoils three kinds in three ways: a table version of 90, a missing slot, and a factory that
// reports failure. The one good kind is enough for the provider to load.
TEST_F(Loading, AnInvalidMIIsNeverCalledButIsCleanedUp) {
    instanceTable.ftVersion = 90;
    indicationTable.disableIndications = nullptr;
    onFactory = [](const std::string& kind, void*&, CMPIStatus* status) {
        if (kind == "Association") status->rc = CMPI_RC_ERR_FAILED;
    };
    PPAProviderHandle handle = load();
    ASSERT_EQ(kindsOf(handle), "M");

    CIMList* list = nullptr;
    EXPECT_EQ(show(handle.ops->deleteInstance(handle.provider, testPath())),
              "1 cmpi_deleteInstance: Not an instance provider");
    EXPECT_EQ(show(handle.ops->referenceNames(handle.provider, testPath(), nullptr, nullptr, &list)),
              "1 cmpi_referenceNames: Not an association provider");
    // The refusal codes differ by function: authorizing and activating a filter answer 7,
    // deactivating one answers 1.
    EXPECT_EQ(
        handle.ops->authorizeIndicationFilter(handle.provider, nullptr, nullptr, nullptr, nullptr, nullptr)
            ->code,
        7U);
    EXPECT_EQ(
        handle.ops->activateIndicationFilter(handle.provider, nullptr, nullptr, nullptr, nullptr, 1)->code,
        7U);
    EXPECT_EQ(
        handle.ops->deactivateIndicationFilter(handle.provider, nullptr, nullptr, nullptr, nullptr, 1)->code,
        1U);
    // As the provider did load, its rejected MIs wait for the unload. In the next test no MI is
    // valid, and the clean-up comes within the load itself.
    EXPECT_THAT(cleanups, IsEmpty());

    ppa_unloadProvider(&handle);
    // A second unload of the same handle must add nothing to the list. Association is missing from
    // it because its factory reported failure.
    ppa_unloadProvider(&handle);
    EXPECT_THAT(cleanups, ElementsAre("Instance", "Method", "Indication"));
}

TEST_F(Loading, ALibraryWithoutAValidMIIsRefusedAndCanBeTriedAgain) {
    // Its table pointer is null, so there is no cleanup function to call. That is why only
    // Instance, which lacks just execQuery, is cleaned up below.
    CMPIMethodMI withoutTable{};
    instanceTable.execQuery = nullptr;
    onFactory = [&](const std::string& kind, void*& mi, CMPIStatus*) {
        if (kind != "Instance") mi = kind == "Method" ? &withoutTable : nullptr;
    };
    EXPECT_EQ(kindsOf(load()), "refused");
    EXPECT_THAT(cleanups, ElementsAre("Instance"));

    onFactory = nullptr;
    // The instance table still lacks execQuery, so "AMN" and not "IAMN" is right. Loading at all
    // shows that the earlier refusal was not remembered.
    EXPECT_EQ(kindsOf(load()), "AMN");
}

// A library that loads but exports no factory of its name is the usual mistake of a provider's author,
// and the log must say which name was looked for; one whose factories fail has said why already.
TEST_F(Loading, ALibraryWithoutAFactoryOfItsNameIsRefusedWithTheNameLookedFor) {
    // The null MI makes TestProvider fail although its factories are found. Both cases are thus
    // refused, and only the log tells them apart.
    onFactory = [](const std::string&, void*& mi, CMPIStatus*) { mi = nullptr; };
    const struct {
        const char16_t* name;
        bool saysNoFactory;
    } cases[] = {{u"MisnamedProvider", true}, {u"TestProvider", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(narrow(c.name));
        // Made anew for each case, so the second search does not find lines that the first case
        // logged.
        const WorkingDir folder;
        cimSetErrorLevel(kLogError);
        ASSERT_EQ(cimSetOutputFile("omtrace.log", 0, 2), 0);
        EXPECT_EQ(kindsOf(load(c.name)), "refused");
        cimSetErrorLevel(kLogOff);
        const std::string log = messageLog();
        EXPECT_EQ(log.find("'" + narrow(c.name) + "' exports no factory") != std::string::npos,
                  c.saysNoFactory)
            << log;
        EXPECT_EQ(log.find(narrow(c.name) + "_Create_InstanceMI") != std::string::npos, c.saysNoFactory)
            << log;
    }
}

// The inner load asks for the name and key whose provider is still being made. Were it not
// refused, it would run the factories again, and they would load again without end. The outer load
// must still succeed, after one refusal for each of its four factories.
TEST_F(Loading, AFactoryThatAsksForItsOwnProviderIsRefused) {
    std::vector<std::string> inner;
    onFactory = [&](const std::string&, void*&, CMPIStatus*) { inner.push_back(kindsOf(load())); };
    EXPECT_EQ(kindsOf(load()), "IAMN");
    EXPECT_EQ(inner, std::vector<std::string>(4, "refused"));
}

TEST_F(Loading, OnlyStatusOneFailsACleanUp) {
    const PPAProviderHandle handle = load();
    serve = [](const ProbeCall&) { return CMPIStatus{CMPI_RC_NEVER_UNLOAD, nullptr}; };
    EXPECT_EQ(show(handle.ops->cleanup(handle.provider)), "0");
    // The comparison gives 1 for Method and 0 for the other kinds, so a single failing MI out of
    // four has to decide the whole answer.
    serve = [](const ProbeCall& request) { return CMPIStatus{CMPIrc(request.kind == "Method"), nullptr}; };
    EXPECT_EQ(show(handle.ops->cleanup(handle.provider)), "1 cmpi_cleanup: cleanup failed");
}

// Two providers with four MIs each make 8 clean-ups. The count would be higher if a load from
// within a clean-up started a provider that was then cleaned up too, and lower if a failed
// clean-up stopped the rest.
TEST_F(Loading, TerminateCleansUpEveryMIOnceAndLeavesABrokerThatRefuses) {
    load(u"TestProvider", u"a");
    load(u"TestProvider", u"b");
    // Made while the broker still works, so that the call after termination has a real path to
    // pass.
    CMPIObjectPath* path = CMNewObjectPath(broker, "root/test", "Thing", nullptr);
    int cleaned = 0;
    serve = [&](const ProbeCall&) {
        // Each clean-up needs both providers, of which one may be gone.
        load(u"TestProvider", u"a");
        load(u"TestProvider", u"b");
        ++cleaned;
        return CMPIStatus{CMPI_RC_ERR_FAILED, nullptr};
    };
    EXPECT_TRUE(ppa_isReady());
    ppa_terminate();
    EXPECT_EQ(cleaned, 8);
    EXPECT_FALSE(ppa_isReady());
    EXPECT_EQ(CBDeleteInstance(broker, nullptr, path).rc, CMPI_RC_ERR_INVALID_HANDLE);
}

// Calls the exports through the pointers in the table, so an entry left empty or set to the wrong
// function would show here.
TEST_F(Loading, TheTableHoldsTheExports) {
    EXPECT_EQ(table.ppa_isReady(), 1);
    EXPECT_EQ(table.ppa_getVersion(), 100);
    EXPECT_EQ(show(table.ppa_getVendor()), "Tarnwick, Inc");
    EXPECT_THAT(show(table.ppa_getDescription()),
                testing::EndsWith("This module implements CMPI version 0.51"));
}

}  // namespace
}  // namespace kelvor::test
