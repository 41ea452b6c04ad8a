// The response decoders against the answers of a standard server, and against broken ones.
#include "client/response_decoders.h"
#include "exchange.h"

namespace kelvor::test {
namespace {

using namespace cimxml;

const std::string kHeader = "HTTP/1.1 200 OK\r\nCIMOperation: MethodResponse\r\n\r\n";

std::string response(const std::string& content, const std::string& element = "IMETHODRESPONSE") {
    return kHeader + xml::message(xml::element("SIMPLERSP", "", xml::named(element, "Any", content)));
}

std::string returning(const std::string& results) {
    return response(xml::element("IRETURNVALUE", "", results));
}

/// The status, and what the variable holds afterwards.
template <typename T, typename... Ignored>
std::string outcome(ReturnCode* (*decode)(const char*, T**, Ignored...), const std::string& text,
                    T* variable = nullptr) {
    const std::string status = textOf(decode(text.c_str(), &variable, Ignored()...));
    return status + ": " + textOf(variable);
}

CIMList* listWithOneInstance() {
    CIMList* list = newCIMInstanceList();
    appendToList(list, newInstance(newString("Old"), nullptr, nullptr));
    return list;
}

const std::string kHosted =
    xml::element("NAMESPACEPATH", "", "<HOST>far</HOST>" + xml::localNamespacePath("root/a/b"));
const std::string kNamed = xml::element("VALUE.NAMEDINSTANCE", "", kThingName + instance("Thing"));

TEST(ClientResponses, ObjectsComeWithTheirPaths) {
    const std::string link = instanceName("Link", xml::named("KEYBINDING", "R", reference(kThingName)) +
                                                      key("At", "datetime", "20260101120000.000000+000"));
    const std::string linkText =
        "Link(R=REFERENCE Thing(Id=UINT32 7), At=DATETIME 20260101120000.000000+000)";
    const std::string far = xml::element("INSTANCEPATH", "", kHosted + link);
    const std::string local =
        xml::element("LOCALINSTANCEPATH", "", xml::localNamespacePath("x/y") + kThingName);

    EXPECT_EQ(outcome(CIMXMLdecode_references,
                      returning(xml::element("VALUE.OBJECTWITHPATH", "", far + instance("Link")) +
                                xml::element("VALUE.OBJECTWITHLOCALPATH", "", local + instance("Thing"))),
                      listWithOneInstance()),
              "0: [Old{}, //far/root/a/b:" + linkText + "{}, x/y:Thing(Id=UINT32 7){}]");
    EXPECT_EQ(outcome(CIMXMLdecode_referenceNames, returning(xml::element("OBJECTPATH", "", far))),
              "0: [//far/root/a/b:" + linkText + "]");
    EXPECT_EQ(outcome(CIMXMLdecode_associators,
                      returning(xml::element(
                          "VALUE.OBJECTWITHPATH", "",
                          xml::element("CLASSPATH", "", kHosted + className("C")) + "<CLASS NAME='C'/>"))),
              "0: [class //far/root/a/b:C{}]");
    EXPECT_EQ(outcome(CIMXMLdecode_enumerateClassNames, returning(className("A") + className("B"))),
              "0: [A, B]");
}

TEST(ClientResponses, AMethodGivesItsValueAndEachOutput) {
    const auto decodeMethod = [](const std::string& content) {
        CIMList* outputs = newCIMPropertyList();
        CIMValue* result = newCIMValueEmpty();
        const std::string status =
            textOf(CIMXMLdecode_invokeMethod(response(content, "METHODRESPONSE").c_str(), &outputs, &result));
        return status + ": " + textOf(result) + " " + textOf(outputs);
    };
    const std::string references =
        xml::element("VALUE.REFARRAY", "", reference(className("A")) + reference(className("B")));
    EXPECT_EQ(
        decodeMethod(xml::element("RETURNVALUE", "PARAMTYPE='uint32'", xml::value("5")) +
                     xml::element("PARAMVALUE", "NAME='Refs' PARAMTYPE='reference'", references) +
                     xml::element("PARAMVALUE", "NAME='Text' EmbeddedObject='object'",
                                  xml::value(xml::escaped(instance("D")))) +
                     xml::named("PARAMVALUE", "Bare", instance("E"))),
        "0: UINT32 5 [Refs=REFERENCE_ARRAY [REFERENCE A, REFERENCE B], Text=OBJECT D{}, Bare=OBJECT E{}]");
    EXPECT_EQ(decodeMethod(""), "0: - -");
    EXPECT_EQ(decodeMethod("<ERROR CODE='17'/>"), "17: - -");
}

TEST(ClientResponses, NoResultsAreASuccessOnlyWhereTheyCanBe) {
    for (const std::string& nothing : {response(""), returning("")}) {
        EXPECT_EQ(textOf(CIMXMLdecode_deleteClass(nothing.c_str())), "0");
        EXPECT_EQ(outcome(CIMXMLdecode_enumerateInstances, nothing, listWithOneInstance()), "0: [Old{}]");
        EXPECT_EQ(outcome(CIMXMLdecode_enumerateQualifiers, nothing), "0: []");
        EXPECT_EQ(outcome(CIMXMLdecode_getProperty, nothing), "0: STRING null");
        EXPECT_EQ(outcome(CIMXMLdecode_getQualifier, nothing), "1 GetQualifier failed: -");
        EXPECT_EQ(outcome(CIMXMLdecode_createInstance, nothing), "1 CreateInstance failed: -");
    }
    EXPECT_EQ(outcome(CIMXMLdecode_getClass, returning(instance("C"))), "1 GetClass failed: -");
    EXPECT_EQ(outcome(CIMXMLdecode_enumerateQualifiers, returning(instance("C"))),
              "1 EnumerateQualifiers failed: -");
}

TEST(ClientResponses, AFailureLeavesNoHalfFilledList) {
    const std::string whole = returning(kNamed + kNamed);
    const std::string undecodable =
        "1 CIMXML decoding error at element MULTIRSP, line [0-9]+, column [0-9]+\\.: \\[Old\\{\\}\\]";
    const std::string unusable = "1 EnumerateInstances failed: \\[Old\\{\\}\\]";
    const std::string mismatched = "1 EnumerateInstance failed: \\[Old\\{\\}\\]";
    const std::pair<std::string, std::string> cases[] = {
        {response("<ERROR CODE='6' DESCRIPTION='no METHODCALL'>" + instance("CIM_Error") + "</ERROR>"),
         "6 no METHODCALL: -"},
        {response("<ERROR CODE='99'/>"), "1: -"},
        {response("<ERROR CODE='0'/>"), "1: -"},
        {response("<ERROR CODE='CIM_ERR_NOT_FOUND'/>"), "1: -"},
        {returning(kNamed + instance("C", property("uint8", xml::value("x")))),
         "4 The value 'x' does not fit the type uint8 of property 'P'\\.: \\[Old\\{\\}\\]"},
        {whole.substr(0, whole.rfind("<INSTANCE ")), unusable},
        {whole.substr(kHeader.size()), unusable},
        {"\r\n\r\n" + whole.substr(kHeader.size()), unusable},
        {kHeader, unusable},
        {kHeader + xml::request("EnumerateInstances"), unusable},
        {kHeader + "<html/>",
         "1 cimxmlParseMessage failed - Message does not contain operation type.: .*Old.*"},
        {kHeader + xml::message(xml::element("MULTIRSP", "", "<IMETHODRESPONSE/>")), undecodable},
        {returning(kNamed + "<CLASS NAME='C'/>"), mismatched},
        {returning(kNamed + instance("C")), mismatched},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_THAT(outcome(CIMXMLdecode_enumerateInstances, text, listWithOneInstance()),
                    testing::MatchesRegex(expected))
            << text;
    }
    EXPECT_EQ(textOf(CIMXMLdecode_setProperty(nullptr)), "1 SetProperty failed");
}

}  // namespace
}  // namespace kelvor::test
