/*
 * Calls from the provider up into the broker, which passes them to a Java broker that records
 * them. The tests run provider code through asProvider or a probe script, check the returned
 * objects there, and then compare the record fetched with java("takeCalls"). They also cover
 * failures: exceptions turned into statuses, arguments refused before Java is reached, and calls
 * from threads or contexts that lack something.
 */
#include <thread>

#include "bridge_fixture.h"

namespace kelvor::test {
namespace {

using UpCalls = BridgeTest;

// Property lists end with a null pointer.
const char* kSize[] = {"Size", nullptr};

TEST_F(UpCalls, ReachTheJavaBrokerWithTheirArguments) {
    asProvider([&](const ProbeCall& call) {
        const CMPIContext* context = call.context;  // With LocalOnly and IncludeClassOrigin.
        const CMPIObjectPath* path = newPath("P");
        const CMPIInstance* instance = newInstance("I");
        // An empty list, recorded as [], which must stay distinct from no list at all, recorded as
        // null.
        const char* none[] = {nullptr};

        CBDeliverIndication(broker, context, "dropped", instance);
        EXPECT_EQ(shown(CBGetInstance(broker, context, path, kSize, nullptr)), R"(ns:Disk.Id="a"{Size=8})");
        EXPECT_EQ(shown(CBCreateInstance(broker, context, path, instance, nullptr)), "ns:I");
        CBModifyInstance(broker, context, path, instance, none);
        CBDeleteInstance(broker, context, path);
        // There is no such call on the Java side: it is recorded as modifyInstance with an
        // instance holding just Model and the list [Model]. CBGetProperty likewise becomes
        // getInstance with [Size].
        CBSetProperty(broker, context, path, "Model", "m", CMPI_chars);
        EXPECT_EQ(CBGetProperty(broker, context, path, "Size", nullptr).value.uint32, 8U);
        // Braced initialisers are evaluated from left to right, which fixes the order of the calls
        // in the record.
        const CMPIEnumeration* enumerations[] = {
            CBEnumInstanceNames(broker, context, path, nullptr),
            CBEnumInstances(broker, context, path, nullptr, nullptr),
            CBExecQuery(broker, context, path, "query", "WQL", nullptr),
            CBAssociators(broker, context, path, "Via", "Far", "Role", nullptr, kSize, nullptr),
            CBAssociatorNames(broker, context, path, "Via", nullptr, "Role", "FarRole", nullptr),
            CBReferences(broker, context, path, "Via", "Role", kSize, nullptr),
            CBReferenceNames(broker, context, path, "Via", "Role", nullptr),
        };
        for (const CMPIEnumeration* each : enumerations) EXPECT_TRUE(each && CMHasNext(each, nullptr));

        CMPIArgs* in = CMNewArgs(broker, nullptr);
        CMPIArgs* out = CMNewArgs(broker, nullptr);
        CMAddArg(in, "A", "a", CMPI_chars);
        // The Java broker answers -7 and puts the method's name into Echo, so the return value and
        // the output argument are both proved.
        EXPECT_EQ(CBInvokeMethod(broker, context, path, "Go", in, out, nullptr).value.sint32, -7);
        EXPECT_EQ(text(CMGetArg(out, "Echo", nullptr).value.string), "Go");
    });
    EXPECT_EQ(java("takeCalls"), R"(DeliverEvent ns:I{}
getInstance ns:P false true [Size]
createInstance ns:I{}
modifyInstance ns:I{} []
deleteInstance ns:P
modifyInstance ns:P{Model="m"} [Model]
getInstance ns:P false true [Size]
enumerateInstanceNames ns:P
enumerateInstances ns:P true false true null
execQuery ns:P query WQL
associators ns:P Via Far Role null false true [Size]
associatorNames ns:P Via null Role FarRole
references ns:P Via Role false true [Size]
referenceNames ns:P Via Role
invokeMethod ns:P Go {A="a"})");
}

TEST_F(UpCalls, AnEnumerationAndItsCloneAreReadApart) {
    asProvider([&](const ProbeCall& call) {
        const CMPIEnumeration* names = CBEnumInstanceNames(broker, call.context, call.path, nullptr);
        const CMPIData first = CMGetNext(names, nullptr);
        ASSERT_EQ(first.type, CMPI_ref);
        EXPECT_EQ(shown(first.value.ref), R"(ns:Disk.Id="a")");

        // Cloned after one item was read, so the clone continues from there: reading the original
        // to its end leaves "b" in the clone.
        CMPIEnumeration* rest = CMClone(names, nullptr);
        // The array holds what is left, not the item already read.
        EXPECT_EQ(shown(CMToArray(names, nullptr)), R"({"ns:Disk.Id=\"b\""})");
        EXPECT_FALSE(CMHasNext(names, nullptr));
        EXPECT_EQ(STATUS_OF(CMGetNext, names), "1 Enumeration dois not have any more items");
        EXPECT_TRUE(CMHasNext(rest, nullptr));
        CMRelease(rest);

        // The same reading function gives instances here, where the enumeration of names gave
        // references.
        EXPECT_EQ(CMGetNext(CBEnumInstances(broker, call.context, call.path, nullptr, nullptr), nullptr).type,
                  CMPI_instance);
    });
}

TEST_F(UpCalls, AFactoryCanMakeThemWithoutFlags) {
    setProbeScript([&](const ProbeCall& call) {
        // The factory runs while the library is loaded, so the script must be set before the load.
        // Other entries just succeed.
        if (call.entry != "genericMethod") return CMPIStatus{};
        java("takeLog");
        // The context has no flags entry. That is logged, yet the call still goes to Java.
        CBEnumInstances(call.broker, call.context, newPath("P"), nullptr, nullptr);
        EXPECT_THAT(java("takeLog"),
                    testing::EndsWith("CMPIInvocationFlags.\n2 Unable to get invocation flags."));
        // Without any context the call goes through too, but with different booleans, as the two
        // expected lines show.
        CBEnumInstances(call.broker, nullptr, newPath("P"), nullptr, nullptr);
        return CMPIStatus{};
    });
    java("load", {kProbeLibrary, "Probe"});
    EXPECT_EQ(java("takeCalls"),
              "enumerateInstances ns:P false true true null\nenumerateInstances ns:P true false true null");
}

TEST_F(UpCalls, AJavaExceptionBecomesAStatus) {
    asProvider([&](const ProbeCall& call) {
        // The class name tells the Java broker how to fail.
        const auto get = [&](const char* className) {
            return STATUS_OF(CBGetInstance, broker, call.context, newPath(className), nullptr);
        };
        EXPECT_EQ(get("Missing"), "6 javax.wbem.WBEMException: not here");
        EXPECT_EQ(get("Broken"), "1 java.lang.IllegalStateException: broken");
        // An exception without a code must not become status 0, which would read as success, so it
        // turns into 1.
        EXPECT_EQ(get("Zero"), "1 javax.wbem.WBEMException: no code");
        EXPECT_EQ(shown(CBGetInstance(broker, call.context, newPath("Null"), nullptr, nullptr)), "{}");
    });
}

TEST_F(UpCalls, BadArgumentsNeverReachJava) {
    asProvider([&](const ProbeCall& call) {
        // Called through the saved table, because the macro would dereference the null broker to
        // find it.
        EXPECT_EQ(text(broker->bft->deleteInstance(nullptr, call.context, call.path)), "60 Object is NULL.");
        EXPECT_EQ(text(CBDeleteInstance(broker, call.context, nullptr)), "60 Object is NULL.");
        EXPECT_EQ(text(CBDeliverIndication(broker, call.context, "ns", nullptr)), "60 Object is NULL.");
        EXPECT_EQ(STATUS_OF(CBInvokeMethod, broker, call.context, call.path, "Go", nullptr, nullptr),
                  "60 Object is NULL.");
        // Arguments are null here too, so the message shows that the method name is checked first.
        EXPECT_EQ(STATUS_OF(CBInvokeMethod, broker, call.context, call.path, nullptr, nullptr, nullptr),
                  "1 Method name is NULL.");
        // The byte 0xFF can't occur in UTF-8, so the role can't become a Java string.
        EXPECT_THAT(STATUS_OF(CBReferenceNames, broker, call.context, call.path, "Via", "\xFF"),
                    StartsWith("1 "));
        // A provider may not detach the thread on which Java called it.
        EXPECT_EQ(text(CBDetachThread(broker, call.context)), "1");

        // This thread was not attached to Java, so calls that need Java fail with a bare code and
        // don't crash.
        std::thread([&] {
            EXPECT_EQ(text(CBDeleteInstance(broker, call.context, call.path)), "1");
            EXPECT_EQ(STATUS_OF(CMGetKeyCount, call.path), "1");
            EXPECT_EQ(STATUS_OF(CMNewString, broker, "text"), "1");
            EXPECT_EQ(STATUS_OF(CMGetContextEntry, call.context, CMPIRole), "12");
        }).join();
    });
    EXPECT_EQ(java("takeCalls"), "");
}

TEST_F(UpCalls, OneThatLeadsBackToTheProviderLeavesTheOuterCallsObjectsAlone) {
    asProvider([&](const ProbeCall& call) {
        // The inner call runs this same script. Without this branch and its return it would call
        // itself without end.
        if (CMClassPathIsA(broker, call.path, "Nested", nullptr)) {
            CMReturnInstance(call.result, newInstance("Inner"));
            return;
        }
        // Made before the nested call and read after it: the end of the inner call must not free
        // objects that belong to the outer one.
        CMPIInstance* outer = newInstance("Outer");
        EXPECT_EQ(
            shown(CBGetInstance(broker, call.context, newPath("Nested", probe.c_str()), nullptr, nullptr)),
            "ns:Inner{}");
        EXPECT_EQ(shown(outer), "ns:Outer{}");
        CMRelease(outer);
    });
}

}  // namespace
}  // namespace kelvor::test
