// CIM-XML requests through the real object manager and repository to the example provider, and to a
// scripted one that calls back.
#include <regex>

#include "adapter_test.h"
#include "support/cimxml/cim_xml.h"
#include "support/cimxml/codec_answer.h"
#include "support/in_process/running_kelvor.h"

namespace kelvor::test {
namespace {

// Name is the key that the example's devices and fans share, so this serves both classes.
std::string instanceName(const std::string& className, const std::string& name) {
    return xml::element("INSTANCENAME", "CLASSNAME='" + className + "'",
                        xml::named("KEYBINDING", "Name", xml::element("KEYVALUE", "", name)));
}

std::string classParameter(const std::string& parameter, const std::string& className) {
    return xml::parameter(parameter, xml::className(className));
}

const std::string kCpu = instanceName("Example_Device", "cpu0");
const std::string kDisk = instanceName("Example_Device", "disk0");
const std::string kFan = instanceName("Example_Fan", "fan1");

// ScriptedProvider is a base and server a member, so the script exists before the server starts
// and outlives it. The constructor's body runs after both are ready.
class WholeRoad : public testing::Test, public ScriptedProvider {
protected:
    WholeRoad() { addExample("root/example"); }

    void addExample(const std::string& nameSpace) {
        server.createNamespace(widen(nameSpace).c_str());
        for (const std::string& element : exampleSchema()) {
            // The schema mixes class and qualifier declarations, which go in by different
            // operations. Each one is sent in the given order and must answer with an empty text,
            // which here means no error and nothing returned.
            const bool isClass = element.starts_with("<CLASS");
            EXPECT_EQ(ask(isClass ? "CreateClass" : "SetQualifier",
                          xml::parameter(isClass ? "NewClass" : "QualifierDeclaration", element), nameSpace),
                      "")
                << element;
        }
    }

    /// The error code, or the texts of the keys and values in the answer.
    std::string ask(const std::string& operation, const std::string& parameters,
                    const std::string& nameSpace = "root/example") {
        const std::string request = xml::request(operation, parameters, nameSpace);
        const std::string answer = answerOf(request.c_str(), server.handle());

        // Group 1 is an error code and group 2 the text of a key or value. Built once, as it
        // serves every request.
        static const std::regex kTelling(R"re(<ERROR CODE="(\d+)|<(?:KEYVALUE[^>]*|VALUE)>([^<]*))re");
        std::string texts;
        // Joins the matches in document order. A key fan1 followed by the value 150 gives "fan1
        // 150", and an error with code 6 gives "error 6". Group 1 decides, since group 2 may match
        // an empty text.
        for (std::sregex_iterator match(answer.begin(), answer.end(), kTelling), end; match != end; ++match)
            texts +=
                (texts.empty() ? "" : " ") + ((*match)[1].matched ? "error " + match->str(1) : match->str(2));
        return texts;
    }

    // Answers with the keys of the new instance, or with "error" and its code.
    std::string create(const std::string& className, const std::string& properties) {
        return ask("CreateInstance",
                   xml::parameter("NewInstance",
                                  xml::element("INSTANCE", "CLASSNAME='" + className + "'", properties)));
    }

    /// Runs the body inside the scripted provider, as it enumerates its class, and answers as ask does.
    std::string insideProvider(const std::function<void(const ProbeCall&)>& body) {
        // This qualifier ties the class Thing to the scripted provider, so enumerating the class
        // ends up in serve.
        const std::string provider =
            xml::element("QUALIFIER", "NAME='Provider' TYPE='string'", xml::value("TestProvider"));
        ask("CreateClass", xml::parameter("NewClass", xml::named("CLASS", "Thing", provider)));
        // If the request never got to the provider, the body's checks would be skipped without a
        // failure. This flag makes that visible.
        bool ran = false;
        serve = [&](const ProbeCall& request) {
            body(request);
            ran = true;
            return kDone;
        };
        std::string answer = ask("EnumerateInstances", classParameter("ClassName", "Thing"));
        // The script above refers to body and ran, which end with this function. It has to be
        // replaced before the return, in case the provider is called again.
        serve = [](const ProbeCall&) { return kDone; };
        EXPECT_TRUE(ran);
        return answer;
    }

    // The name is optional, as a path to a whole class has no key. The namespace may be null,
    // which one test uses.
    CMPIObjectPath* examplePath(const char* className, const char* name = nullptr,
                                const char* nameSpace = "root/example") const {
        CMPIObjectPath* path = CMNewObjectPath(broker, nameSpace, className, nullptr);
        if (name) CMAddKey(path, "Name", name, CMPI_chars);
        return path;
    }

    CMPIInstance* newInstanceAt(const CMPIObjectPath* path) const {
        return CMNewInstance(broker, path, nullptr);
    }

    RunningKelvor server{{.settings = "[Internal]\nLibrary = cmpihost"}};  // It takes the adapter over.
    CMPIStatus status = kDone;
};

TEST_F(WholeRoad, TheExampleAnswersOnlyWhatIsAskedFor) {
    const std::string watts =
        xml::parameter("PropertyList", xml::element("VALUE.ARRAY", "", xml::value("WATTS")));
    const std::string cpu = xml::parameter("ObjectName", kCpu);
    const std::string fan = xml::parameter("ObjectName", kFan);
    // The numbered end of each line is explained by the cooling links: fan0 cools cpu0, and fan1
    // cools cpu0 and gpu0. cpu0 stands at the Device end, so asking for it in the role Fan finds
    // nothing. Class and property names match in any case, and a class includes its subclasses, so
    // the devices include the fans. cpu0 exists but isn't a fan, hence error 6.
    const std::tuple<const char*, std::string, const char*> cases[] = {
        {"EnumerateInstanceNames", classParameter("ClassName", "example_device"),
         "cpu0 gpu0 disk0 fan0 fan1"},
        {"EnumerateInstances", classParameter("ClassName", "Example_Fan") + watts, "fan0 5 fan1 150"},
        {"GetInstance", xml::parameter("InstanceName", kFan), "fan1 Rack blower 150 true 4800"},
        {"GetInstance", xml::parameter("InstanceName", instanceName("Example_Fan", "cpu0")), "error 6"},
        {"AssociatorNames", cpu, "fan0 fan1"},
        {"AssociatorNames", cpu + xml::parameter("Role", xml::value("Fan")), ""},
        {"AssociatorNames", fan + xml::parameter("ResultRole", xml::value("Device")), "cpu0 gpu0"},
        {"AssociatorNames", fan + classParameter("ResultClass", "Example_Fan"), ""},
        {"Associators", cpu + watts, "fan0 5 fan1 150"},
        {"ReferenceNames", fan, "fan1 cpu0 fan1 gpu0"},
        {"ReferenceNames", fan + xml::parameter("Role", xml::value("Device")), ""},
        {"ExecQuery",
         xml::parameter("QueryLanguage", xml::value("CQL")) +
             xml::parameter("Query", xml::value("SELECT * FROM Example_Device WHERE Watts > 'x'")),
         "error 15"},
    };
    for (const auto& [operation, parameters, expected] : cases)
        EXPECT_EQ(ask(operation, parameters), expected) << operation << parameters;
}

TEST_F(WholeRoad, TheExampleRefusesBadValuesAndKeepsTheOldOnes) {
    const auto set = [&](const std::string& name, const std::string& value) {
        return ask("SetProperty", xml::parameter("InstanceName", kDisk) +
                                      xml::parameter("PropertyName", xml::value(name)) +
                                      xml::parameter("NewValue", xml::value(value)));
    };
    // The largest uint32 is accepted. The first bad value below is one more than that, which must
    // be refused and not wrap round to 0.
    EXPECT_EQ(set("Watts", "4294967295"), "");
    EXPECT_EQ(set("Enabled", "false"), "");
    for (const char* bad : {"4294967296", "-1", "7 watts"}) EXPECT_EQ(set("Watts", bad), "error 4") << bad;
    EXPECT_EQ(set("Enabled", "perhaps"), "error 4");
    EXPECT_EQ(set("Model", std::string(500, 'x')), "error 4");
    // The key identifies the instance and can't be changed.
    EXPECT_EQ(set("Name", "renamed"), "error 4");
    // Shows the last values that were accepted, so none of the refused ones got through.
    EXPECT_EQ(ask("GetInstance", xml::parameter("InstanceName", kDisk)),
              "disk0 Solid-state disk 4294967295 false");

    EXPECT_EQ(create("Example_Device", xml::property("Watts", "uint32", "1")), "error 4");
    // cpu0 is a device and not a fan, yet the name is taken: it must be unique across both
    // classes.
    EXPECT_EQ(create("Example_Fan", xml::property("Name", "string", "cpu0")), "error 11");
}

TEST_F(WholeRoad, AnExampleCoolingNeedsBothEndsAndGoesWithEither) {
    // Answers with the two keys of the new link, fan first, or with the error.
    const auto cool = [&](const std::string& fan, const std::string& device) {
        return create(
            "Example_Cools",
            xml::named("PROPERTY.REFERENCE", "Fan", xml::element("VALUE.REFERENCE", "", fan)) +
                xml::named("PROPERTY.REFERENCE", "Device", xml::element("VALUE.REFERENCE", "", device)));
    };
    const auto coolings = [&] {
        return ask("EnumerateInstanceNames", classParameter("ClassName", "Example_Cools"));
    };
    EXPECT_EQ(cool(kFan, kDisk), "fan1 disk0");
    EXPECT_EQ(cool(kFan, kDisk), "error 11");
    // Both ends must exist and be of the right kind: cpu0 isn't a fan, and the next device doesn't
    // exist.
    EXPECT_EQ(cool(kCpu, kDisk), "error 4");
    EXPECT_EQ(cool(kFan, instanceName("Example_Device", "absent")), "error 4");

    // Takes along both links to cpu0. What remains is the existing fan1 to gpu0 and the new fan1
    // to disk0, and these go with fan1.
    EXPECT_EQ(ask("DeleteInstance", xml::parameter("InstanceName", kCpu)), "");
    EXPECT_EQ(coolings(), "fan1 gpu0 fan1 disk0");
    EXPECT_EQ(ask("DeleteInstance", xml::parameter("InstanceName", kFan)), "");
    EXPECT_EQ(coolings(), "");
}

TEST_F(WholeRoad, OneProviderUsesAnotherThroughUpCalls) {
    insideProvider([&](const ProbeCall& request) {
        const CMPIContext* context = request.context;
        CMPIObjectPath* cools = examplePath("Example_Cools");
        CMPIEnumeration* instances = CBEnumInstances(broker, context, cools, nullptr, &status);
        // Leaves this lambda and not the test, so insideProvider still finishes its own steps.
        ASSERT_TRUE(instances) << show(status);
        int found = 0;
        // Deletes each instance while the enumeration is still being read. The loop must reach all
        // three links regardless.
        for (; CMHasNext(instances, nullptr); ++found) {
            const CMPIData next = CMGetNext(instances, nullptr);
            const CMPIObjectPath* name = CMGetObjectPath(next.value.inst, nullptr);
            EXPECT_TRUE(CBGetInstance(broker, context, name, nullptr, nullptr)) << show(name);
            EXPECT_EQ(CBDeleteInstance(broker, context, name).rc, CMPI_RC_OK);
            // The second deletion proves that the first one took effect.
            EXPECT_EQ(show(CBDeleteInstance(broker, context, name)), "6 CIM_ERR_NOT_FOUND");
        }
        EXPECT_EQ(found, 3);

        // No indication service runs, and the method that raises one succeeds all the same.
        CMPIObjectPath* gpu = examplePath("Example_Device", "gpu0");
        EXPECT_EQ(CBDeliverIndication(broker, context, "root/example", newInstanceAt(gpu)).rc,
                  CMPI_RC_ERR_NOT_SUPPORTED);
        CMPIArgs* arguments = CMNewArgs(broker, nullptr);
        // The arguments are still empty, so the method misses "Enabled" and refuses. The next call
        // passes it as the text "TRUE", which the boolean property then reflects.
        CBInvokeMethod(broker, context, gpu, "SetEnabled", arguments, arguments, &status);
        EXPECT_EQ(status.rc, CMPI_RC_ERR_INVALID_PARAMETER);
        CMAddArg(arguments, "Enabled", "TRUE", CMPI_chars);
        EXPECT_EQ(CBInvokeMethod(broker, context, gpu, "SetEnabled", arguments, arguments, nullptr).type,
                  CMPI_uint32);
        EXPECT_TRUE(CBGetProperty(broker, context, gpu, "Enabled", nullptr).value.boolean);

        EXPECT_TRUE(CMClassPathIsA(broker, examplePath("Example_Fan"), "Example_Device", nullptr));
        // A false result has two meanings, and the status tells them apart: OK when the class
        // isn't a subclass, a failure when the class asked about doesn't exist.
        EXPECT_FALSE(CMClassPathIsA(broker, gpu, "Example_Fan", &status));
        EXPECT_EQ(status.rc, CMPI_RC_OK);
        EXPECT_FALSE(CMClassPathIsA(broker, gpu, "NoSuchClass", &status));
        EXPECT_EQ(status.rc, CMPI_RC_ERR_FAILED);
    });
}

TEST_F(WholeRoad, AClonedExpressionIsEvaluatedInTheNamespaceOfEachInstance) {
    // The second namespace gets the same classes, so the filter can find Example_Device in either.
    addExample("root/other");
    insideProvider([&](const ProbeCall&) {
        CMPISelectExp* made =
            CMNewSelectExp(broker, "SELECT * FROM Example_Device WHERE Watts > 9", "CQL", nullptr, nullptr);
        CMPISelectExp* filter = CMClone(made, nullptr);
        // The original goes before the first evaluation, so the clone can't depend on it.
        EXPECT_EQ(show(CMRelease(made)), "0");
        // Gives "match", or else the status. "0" therefore means that the instance was evaluated
        // and didn't match, and any other text is an error.
        const auto evaluate = [&](const char* nameSpace, uint32_t watts) {
            CMPIInstance* fan = newInstanceAt(examplePath("Example_Fan", "f", nameSpace));
            CMSetProperty(fan, "Watts", &watts, CMPI_uint32);
            return CMEvaluateSelExp(filter, fan, &status) ? "match" : show(status);
        };
        // One filter is used across namespaces, each taken from the instance's path. With the
        // condition Watts > 9, 10 matches and 9 doesn't. The fan matches a query on devices
        // because it is a subclass. An unknown namespace fails when the class is looked up, and a
        // null one gives 60.
        EXPECT_EQ(evaluate("root/example", 10), "match");
        EXPECT_EQ(evaluate("root/other", 10), "match");
        EXPECT_EQ(evaluate("root/other", 9), "0");
        EXPECT_EQ(evaluate("root/absent", 10),
                  "3 GetClass of 'Example_Device': the namespace does not exist");
        EXPECT_EQ(evaluate(nullptr, 10), "60 Instance namespace is NULL");
    });
}

TEST_F(WholeRoad, AStringArrayFilledWithCharsReachesTheClient) {
    const std::string answer = insideProvider([&](const ProbeCall& request) {
        // Declared for strings but filled with chars, which must be converted before the answer is
        // written. The non-ASCII texts, one of them outside the 16-bit range, show whether the
        // encoding holds up to the client.
        CMPIArray* array = CMNewArray(broker, 2, CMPI_string, nullptr);
        CMSetArrayElementAt(array, 0, "grün", CMPI_chars);
        CMSetArrayElementAt(array, 1, "😀", CMPI_chars);
        CMPIInstance* instance = newInstanceAt(examplePath("Thing", "key"));
        CMSetProperty(instance, "Texts", &array, CMPI_stringA);
        CMReturnInstance(request.result, instance);
    });
    // The key comes first, then the two elements in order.
    EXPECT_EQ(answer, "key grün 😀");
}

}  // namespace
}  // namespace kelvor::test
