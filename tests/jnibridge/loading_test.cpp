#include <dlfcn.h>

#include "bridge_fixture.h"

namespace kelvor::test {
namespace {

using Loading = BridgeTest;

TEST_F(Loading, PrefersTheGenericFactoryAndReportsTheKinds) {
    std::string factories;
    setProbeScript([&](const ProbeCall& call) {
        factories += call.entry + ' ';
        return CMPIStatus{};
    });
    EXPECT_EQ(java("capabilities", {java("load", {kProbeLibrary, "Probe"})}), "15");
    EXPECT_EQ(factories, "genericInstance namedAssociation genericMethod namedIndication ");

    const std::string other = java("load", {kProbeLibrary, "AProviderWithALongerName"});
    EXPECT_EQ(java("capabilities", {other}), "3");
    EXPECT_THAT(
        java("takeLog"),
        HasSubstr("3 ozmModuleGetSymbol: Unable to find 'AProviderWithALongerName_Create_IndicationMI'."));
    EXPECT_THAT(java("request", {other, "doRefNames"}), StartsWith("WBEMException 7"));
    EXPECT_THAT(java("request", {other, "doActivateFilter"}), StartsWith("WBEMException 7"));
}

TEST_F(Loading, AFailedLoadCleansUpEachInterfaceOnceAndThenThrows) {
    const struct {
        const char* name;
        const char* thrown;
        int cleanUps;
    } kCases[] = {
        {"Old", "Method Provider 'Old'returned invalid MIFT", 2},
        {"Incomplete", "Method Provider 'Incomplete'returned invalid MIFT", 2},
        {"Void", "Method Provider 'Void'returned invalid MIFT", 1},
        {"Probe", "Association provider 'Probe' init failed", 1},
    };
    for (const auto& each : kCases) {
        int cleanUps = 0;
        setProbeScript([&](const ProbeCall& call) {
            if (call.entry != "cleanup")
                return CMPIStatus{call.entry == "namedAssociation" ? CMPI_RC_ERR_NOT_FOUND : CMPI_RC_OK};
            ++cleanUps;
            EXPECT_EQ(call.arguments, " true");
            CMLogMessage(call.broker, CMPI_SEV_INFO, "id", "leaving", nullptr);
            return CMPIStatus{CMPI_RC_ERR_FAILED};
        });
        const GlobalRefCount references;
        EXPECT_EQ(java("load", {kProbeLibrary, each.name}),
                  std::string("Exception: CMPI PPA: ") + each.thrown);
        EXPECT_EQ(cleanUps, each.cleanUps) << each.name;
        EXPECT_EQ(references.live, 0);
        EXPECT_THAT(java("takeLog"), testing::EndsWith("): leaving\n1 Provider failed to cleanup properly!"));
    }
}

TEST_F(Loading, RefusesWhatIsNoProvider) {
    EXPECT_EQ(java("load", {"/no/such.so", "Probe"}), "0");
    EXPECT_THAT(java("takeLog"),
                StartsWith("1 Unable to load '/no/such.so', system error message: /no/such.so"));
    EXPECT_EQ(java("load", {"libm.so.6", "Probe"}), "Exception: Provider doesn't have a factory function.");

    EXPECT_EQ(java("loadWithout", {kProbeLibrary, "0"}),
              "Exception: Unable to convert library name to chars");
    EXPECT_EQ(java("load", {kProbeLibrary + '\0', "Probe"}),
              "Exception: Unable to convert library name to chars");
    EXPECT_EQ(java("loadWithout", {kProbeLibrary, "1"}), "Exception: Unable to convert class name to chars");
    EXPECT_EQ(java("loadWithout", {kProbeLibrary, "2"}),
              "Exception: createCMPIProvider: Could not get global reference to KELVOR Handle");

    EXPECT_EQ(java("capabilities", {"4096"}),
              "WBEMException 1: getProviderCapabilities: provider handle is bad: 0x1000");
}

/// Has the machine look for another name in place of the missing one.
template <auto LookUp, typename... Arguments>
auto lacking(const char* missing) {
    static std::string_view hidden;
    hidden = missing;
    return [](JNIEnv* env, Arguments... before, const char* name, auto... after) {
        return (JniOverride::real->*LookUp)(env, before..., name == hidden ? "absent" : name, after...);
    };
}

TEST_F(Loading, NamesWhatTheJavaSideLacks) {
    using Jni = JNINativeInterface_;
    {
        JniOverride jni;
        jni.functions.GetStaticMethodID = lacking<&Jni::GetStaticMethodID, jclass>("createChar16");
        EXPECT_EQ(java("initialize"),
                  "Exception: Failed to get static method 'createChar16' from class: "
                  "com/tarnwick/wbem/ppa/cmpi/CMPIValue");
        jni.functions.GetMethodID = lacking<&Jni::GetMethodID, jclass>("close");
        EXPECT_EQ(java("initialize"),
                  "Exception: Failed to get method close in class: "
                  "com/tarnwick/wbem/ppa/cmpi/CMPIProviderIterator");
        jni.functions.FindClass = lacking<&Jni::FindClass>("javax/cim/CIMClass");
        EXPECT_EQ(java("initialize"), "Exception: Failed to get class javax/cim/CIMClass");
    }
    EXPECT_EQ(java("initialize"), "null");
}

// The machine never unloads the bridge, whose class references keep its class loader alive.
TEST_F(Loading, UnloadingDeletesTheReferencesThatAreLeft) {
    void* bridge = dlopen(KELVOR_BINARY_DIR "/lib/jnicmpi.so", RTLD_NOW | RTLD_NOLOAD);
    JavaVM* machine = nullptr;
    javaEnv().GetJavaVM(&machine);
    const auto reload = [&] {
        reinterpret_cast<decltype(&JNI_OnUnload)>(dlsym(bridge, "JNI_OnUnload"))(machine, nullptr);
        EXPECT_EQ(STATUS_OF(CMNewArgs, broker), "1");
        EXPECT_EQ(reinterpret_cast<decltype(&JNI_OnLoad)>(dlsym(bridge, "JNI_OnLoad"))(machine, nullptr),
                  0x00010004);
    };
    reload();  // Drops what other tests have left.
    java("initialize");
    {
        const GlobalRefCount references;
        asProvider([](const ProbeCall& call) { CMClone(call.path, nullptr); });
        EXPECT_EQ(references.live, 1);
        reload();
        EXPECT_EQ(references.live, -1) << "the clone and the shared context";
    }
    EXPECT_EQ(java("initialize"), "null");
}

}  // namespace
}  // namespace kelvor::test
