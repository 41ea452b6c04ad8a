// A provider written to CMPI alone, through a running server: its memory and the names without keys
// that it answers.
#include <gmock/gmock.h>

#include "support/files.h"
#include "support/server/running_server.h"

namespace kelvor::test {
namespace {

using testing::HasSubstr;

constexpr char kNamespace[] = "root/standard";

std::string keyProperty(std::string_view name) {
    return xml::element("PROPERTY", xml::join("NAME='", name, "' TYPE='string'"),
                        xml::qualifier("Key", "boolean", "TRUE"));
}

std::string inParameter(std::string_view name, std::string_view type) {
    return xml::element("PARAMETER", xml::join("NAME='", name, "' TYPE='", type, "'"),
                        xml::qualifier("In", "boolean", "TRUE"));
}

std::string keyReference(std::string_view name) {
    return xml::element("PROPERTY.REFERENCE", xml::join("NAME='", name, "' REFERENCECLASS='Test_Standard'"),
                        xml::qualifier("Key", "boolean", "TRUE"));
}

const std::string kServed = xml::qualifier("Provider", "string", "TestStandardProvider");
const std::string kClasses[] = {
    xml::cimClass(
        "Test_Standard",
        xml::join(kServed, keyProperty("Id"), "<PROPERTY NAME='Text' TYPE='string'/>",
                  xml::element("METHOD", "NAME='Echo' TYPE='string'", inParameter("Text", "string")),
                  xml::element("METHOD", "NAME='Churn' TYPE='uint32'", inParameter("Count", "uint32")))),
    xml::cimClass("Test_Keyless", xml::join(kServed, keyProperty("Id"))),
    xml::cimClass("Test_Link", xml::join(xml::qualifier("Association", "boolean", "TRUE"), kServed,
                                         keyReference("A"), keyReference("B"))),
};

class StandardProvider : public testing::Test {
protected:
    StandardProvider() {
        client_.createNamespace().orThrow();
        for (const std::string& element : exampleSchema()) {
            if (element.starts_with("<QUALIFIER.DECLARATION")) client_.define(element).orThrow();
        }
        for (const std::string& element : kClasses) client_.define(element).orThrow();
    }

    ~StandardProvider() override {
        EXPECT_FALSE(server_.process().hasEnded());
        EXPECT_EQ(server_.stop(), 0);
    }

    static std::string thing(std::string_view id) { return xml::instanceName("Test_Standard", "Id", id); }

    /// The ERROR's code and description.
    static std::string errorOf(const CimAnswer& answer) {
        const XmlElement document = XmlElement::parse(answer.body);
        const XmlElement& error = document.find("ERROR");
        return error["CODE"] + " " + error["DESCRIPTION"];
    }

    RunningServer server_;
    CimClient client_ = server_.client(kNamespace);
};

TEST_F(StandardProvider, AnInstanceNameWithoutKeysIsAFailureThatNamesTheProviderAndTheClass) {
    const std::string byProvider = "1 Provider 'TestStandardProvider' answered an instance name without keys";
    EXPECT_EQ(
        errorOf(client_.call("EnumerateInstanceNames", {{"ClassName", xml::className("Test_Keyless")}})),
        byProvider + " for class 'Test_Keyless'");
    EXPECT_EQ(errorOf(client_.call(
                  "CreateInstance",
                  {{"NewInstance", xml::instance("Test_Keyless", xml::property("Id", "string", "a"))}})),
              byProvider + " for class 'Test_Keyless'");
    for (const char* operation : {"AssociatorNames", "ReferenceNames"}) {
        EXPECT_EQ(errorOf(client_.call(operation, {{"ObjectName", thing("words")}})),
                  byProvider + " for class 'Test_Link'")
            << operation;
    }
    EXPECT_EQ(client_.call("EnumerateInstanceNames", {{"ClassName", xml::className("Test_Standard")}}).code(),
              0);
}

TEST_F(StandardProvider, TakesAndFreesTheBrokersMemory) {
    const XmlElement answer =
        client_.invoke("Churn", thing("words"), xml::paramValue("Count", "uint32", "100000")).xml();
    EXPECT_EQ(answer.find("RETURNVALUE").find("VALUE").text, "100000");
}

}  // namespace
}  // namespace kelvor::test
