// A provider written to CMPI alone, through a running server: its memory, its empty strings, and the
// names without keys that it answers, of classes with keys and of a class without.
#include <gmock/gmock.h>

#include "support/cimxml/dmtf_data.h"
#include "support/server/running_server.h"

namespace kelvor::test {
namespace {

using testing::HasSubstr;

// Gives each test its own server with the provider loaded, and a client for the provider's
// namespace. The checks in the destructor belong to every test: whatever the provider was made to
// do, the server must still be running afterwards and must stop with status 0.
class StandardProvider : public testing::Test {
protected:
    StandardProvider() { server_.loadStandardProvider(); }

    ~StandardProvider() override {
        // This has to come before stop, after which an ended process would say nothing about a
        // crash during the test.
        EXPECT_FALSE(server_.process().hasEnded());
        EXPECT_EQ(server_.stop(), 0);
    }

    /// The VALUE of the property Text, or "null" when it has none.
    std::string textOf(std::string_view id) {
        const XmlElement answer = client_.call("GetInstance", {{"InstanceName", standardThing(id)}}).xml();
        for (const XmlElement* property : answer.findAll("PROPERTY")) {
            if ((*property)["NAME"] != "Text") continue;
            // Real text is put in quotes, so an empty string reads as two quotes and cannot be
            // taken for the bare word null, which stands for a PROPERTY without a VALUE.
            return property->children.empty() ? "null" : '"' + property->find("VALUE").text + '"';
        }
        // The answer held no property Text at all, which is kept apart from one that is there but
        // null.
        return "absent";
    }

    /// The ERROR's code and description.
    static std::string errorOf(const CimAnswer& answer) {
        // The document needs a name of its own, because the error below is a reference into it.
        const XmlElement document = XmlElement::parse(answer.body);
        const XmlElement& error = document.find("ERROR");
        // The two are joined by a space, as in "7 Unable to get Instance provider", so one
        // comparison checks both.
        return error["CODE"] + " " + error["DESCRIPTION"];
    }

    // Must stay declared before client_, whose initializer uses it; both exist before the
    // constructor's body loads the provider.
    RunningServer server_;
    CimClient client_ = server_.client(kStandardNamespace);
};

TEST_F(StandardProvider, AnInstanceNameWithoutKeysIsAFailureThatNamesTheProviderAndTheClass) {
    // The leading 1 is the code CIM_ERR_FAILED, in the form that errorOf returns.
    const std::string byProvider = "1 Provider 'TestStandardProvider' answered an instance name without keys";
    EXPECT_EQ(
        errorOf(client_.call("EnumerateInstanceNames", {{"ClassName", xml::className("Test_Keyless")}})),
        byProvider + " for class 'Test_Keyless'");
    EXPECT_EQ(errorOf(client_.call(
                  "CreateInstance",
                  {{"NewInstance", xml::instance("Test_Keyless", xml::property("Id", "string", "a"))}})),
              byProvider + " for class 'Test_Keyless'");
    // The failure names Test_Link, the class of the faulty name, and not the class of the object
    // that was asked about.
    for (const char* operation : {"AssociatorNames", "ReferenceNames"}) {
        EXPECT_EQ(errorOf(client_.call(operation, {{"ObjectName", standardThing("words")}})),
                  byProvider + " for class 'Test_Link'")
            << operation;
    }
    // The same provider's names with keys still pass, so the refusal concerns the single answer
    // and not the provider.
    EXPECT_EQ(client_.call("EnumerateInstanceNames", {{"ClassName", xml::className("Test_Standard")}}).code(),
              0);
}

TEST_F(StandardProvider, TheOneInstanceOfAClassWithoutKeysIsNamedWithoutKeys) {
    const std::string singleton = xml::element("INSTANCENAME", "CLASSNAME='Test_Singleton'", "");
    const struct {
        std::string operation;
        xml::Parameters parameters;
        const char* name;  ///< The element that holds the name.
    } cases[] = {
        {"EnumerateInstanceNames", {{"ClassName", xml::className("Test_Singleton")}}, "IRETURNVALUE"},
        {"EnumerateInstances", {{"ClassName", xml::className("Test_Singleton")}}, "VALUE.NAMEDINSTANCE"},
        {"CreateInstance",
         {{"NewInstance", xml::instance("Test_Singleton", xml::property("Text", "string", "alone"))}},
         "IRETURNVALUE"},
        {"AssociatorNames", {{"ObjectName", singleton}}, "INSTANCEPATH"},
    };
    for (const auto& [operation, parameters, holder] : cases) {
        const CimAnswer answer = client_.call(operation, parameters);
        EXPECT_EQ(cimXmlProblems(answer.body), "") << operation;
        // Only a success holds the elements that are searched next, so a failure ends the test
        // here.
        ASSERT_EQ(answer.code(), 0) << operation << ": " << answer.body;
        const XmlElement document = answer.xml();
        // The search goes through the holder first, so that the name checked is the one in the
        // place where this operation returns it.
        const XmlElement& name = document.find(holder).find("INSTANCENAME");
        EXPECT_EQ(name["CLASSNAME"], "Test_Singleton") << operation;
        // No children means no KEYBINDING, nor a key in any other form.
        EXPECT_TRUE(name.children.empty()) << operation;
    }
    // Its association has keys, so a name of it without them is still refused.
    EXPECT_EQ(errorOf(client_.call("ReferenceNames", {{"ObjectName", singleton}})),
              "1 Provider 'TestStandardProvider' answered an instance name without keys for class "
              "'Test_SingletonLink'");
}

// What is missing is reported from the outside in: first the namespace, then the class, then the
// provider. Test_Standard in root/nowhere therefore gets code 3, although the provider serves that
// class elsewhere.
TEST_F(StandardProvider, WhatNoProviderServesIsAMissingNamespaceOrClassOrProvider) {
    const std::string key =
        xml::element("PROPERTY", "NAME='Id' TYPE='string'", xml::qualifier("Key", "boolean", "TRUE"));
    // The class exists and has a key but names no provider, so the provider is the one thing
    // missing for it.
    ASSERT_EQ(client_.define(xml::cimClass("Test_Unserved", key)).code(), 0);

    // The codes are 3 for an invalid namespace, 5 for an invalid class, 6 for not found and 7 for
    // not supported. An unknown class gives 5 to the instance operations but 6 to a method call,
    // hence the two columns.
    const struct {
        const char* nameSpace;
        const char* className;
        std::string ofInstances;
        std::string ofMethods;
    } places[] = {
        {kStandardNamespace, "Test_Unserved", "7 Unable to get Instance provider",
         "7 Unable to get Method provider"},
        {kStandardNamespace, "Test_Nowhere", "5 There is no class 'Test_Nowhere'",
         "6 There is no class 'Test_Nowhere'"},
        {"root/nowhere", "Test_Standard", "3 There is no namespace 'root/nowhere'",
         "3 There is no namespace 'root/nowhere'"},
    };
    for (const auto& [nameSpace, className, ofInstances, ofMethods] : places) {
        CimClient client = server_.client(nameSpace);
        const std::string name = xml::instanceName(className, "Id", "words");
        const std::string instance = xml::instance(className, xml::property("Id", "string", "words"));
        const xml::Parameters named = {{"InstanceName", name}};
        const xml::Parameters ofProperty = {{"InstanceName", name}, {"PropertyName", xml::value("Id")}};
        const std::pair<const char*, xml::Parameters> operations[] = {
            {"GetInstance", named},
            {"DeleteInstance", named},
            {"CreateInstance", {{"NewInstance", instance}}},
            {"ModifyInstance",
             {{"ModifiedInstance", xml::element("VALUE.NAMEDINSTANCE", "", name + instance)}}},
            {"GetProperty", ofProperty},
            {"SetProperty",
             {{"InstanceName", name}, {"PropertyName", xml::value("Id")}, {"NewValue", xml::value("x")}}},
        };
        for (const auto& [operation, parameters] : operations) {
            EXPECT_EQ(errorOf(client.call(operation, parameters)), ofInstances)
                << nameSpace << " " << operation;
        }
        // A method can be called on an instance or on a class, and both ways must give the same
        // refusal.
        EXPECT_EQ(errorOf(client.invoke("Echo", name)), ofMethods) << nameSpace;
        EXPECT_EQ(errorOf(client.invoke("Echo", xml::className(className))), ofMethods) << nameSpace;
    }
    // Where the provider is, it serves.
    EXPECT_EQ(client_.call("GetInstance", {{"InstanceName", standardThing("words")}}).code(), 0);
}

// CIM-XML lets an INSTANCENAME hold a bare KEYVALUE or VALUE.REFERENCE, without the key's name.
// Both forms are refused with code 4, an invalid parameter, by an instance operation and by a
// method call alike.
TEST_F(StandardProvider, AnInstanceNameMustNameItsKey) {
    const std::string notServed = " outside a KEYBINDING is not served: name the key in a KEYBINDING";
    const std::string value = "<KEYVALUE VALUETYPE='string'>words</KEYVALUE>";
    const std::string reference = xml::element("VALUE.REFERENCE", "", standardThing("words"));
    const std::pair<std::string, std::string> cases[] = {
        {value, "4 An INSTANCENAME that holds a KEYVALUE" + notServed},
        {reference, "4 An INSTANCENAME that holds a VALUE.REFERENCE" + notServed},
    };
    for (const auto& [key, refusal] : cases) {
        const std::string name = xml::element("INSTANCENAME", "CLASSNAME='Test_Standard'", key);
        EXPECT_EQ(errorOf(client_.call("GetInstance", {{"InstanceName", name}})), refusal);
        EXPECT_EQ(errorOf(client_.invoke("Echo", name)), refusal);
    }
    EXPECT_EQ(client_.call("GetInstance", {{"InstanceName", standardThing("words")}}).code(), 0);
}

TEST_F(StandardProvider, TakesAndFreesTheBrokersMemory) {
    const XmlElement answer =
        client_.invoke("Churn", standardThing("words"), xml::paramValue("Count", "uint32", "100000")).xml();
    // The method hands back the count that it was given; the fixture's destructor then checks that
    // the server outlived the call.
    EXPECT_EQ(answer.find("RETURNVALUE").find("VALUE").text, "100000");
}

TEST_F(StandardProvider, AnEmptyStringStaysApartFromANull) {
    EXPECT_EQ(textOf("empty"), R"("")");
    EXPECT_EQ(textOf("null"), "null");
    EXPECT_EQ(textOf("words"), R"("some words")");

    // The instance starts with "some words", and the order makes each pass a real change: first to
    // an empty VALUE, then to no VALUE at all, which is null.
    for (const auto& [given, read] : {std::pair{xml::value(""), R"("")"}, {"", "null"}}) {
        const std::string text = xml::element("PROPERTY", "NAME='Text' TYPE='string'", given);
        const std::string modified = xml::element(
            "VALUE.NAMEDINSTANCE", "", standardThing("words") + xml::instance("Test_Standard", text));
        ASSERT_EQ(client_.call("ModifyInstance", {{"ModifiedInstance", modified}}).code(), 0);
        EXPECT_EQ(textOf("words"), read);
    }

    // Joins the text of the output parameter and the quoted return value. For the input x that is
    // text:x, a space, and "x" in quotes.
    const auto echo = [&](const std::string& parameters) {
        const XmlElement answer = client_.invoke("Echo", standardThing("words"), parameters).xml();
        const XmlElement& returned = answer.find("RETURNVALUE");
        return answer.find("PARAMVALUE").find("VALUE").text + " " +
               (returned.children.empty() ? "null" : '"' + returned.find("VALUE").text + '"');
    };
    EXPECT_EQ(echo(xml::paramValue("Text", "string", "")), R"(empty "")");
    EXPECT_EQ(echo(xml::paramValue("Text", "string", "x")), R"(text:x "x")");
    // Without the parameter, the first null is a word that the provider wrote, while the second is
    // this helper's sign for a RETURNVALUE without a VALUE.
    EXPECT_EQ(echo(""), "null null");
}

}  // namespace
}  // namespace kelvor::test
