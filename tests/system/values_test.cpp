// Values that a client stores in the repository, read back over HTTP: "" and [] are values, null is
// their absence, and a null element keeps its place or is refused.
#include <gmock/gmock.h>

#include "cimapi/return_code.h"
#include "support/cimxml/dmtf_data.h"
#include "support/server/running_server.h"

namespace kelvor::test {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

/// The value elements that an element holds, as text: "x" for a VALUE, null for VALUE.NULL, [...] for
/// VALUE.ARRAY; none when it holds none.
std::string valuesIn(const XmlElement& holder) {
    // Each item is appended with a leading space, and the last line cuts the first one off. The
    // nested call does the same inside the brackets: a VALUE.ARRAY holding VALUE.NULL and VALUE
    // "b" gives `null "b"` inside and `[null "b"]` outside.
    std::string text;
    for (const XmlElement& child : holder.children) {
        if (child.name == "VALUE") text += " \"" + child.text + '"';
        if (child.name == "VALUE.NULL") text += " null";
        if (child.name == "VALUE.ARRAY") text += " [" + valuesIn(child) + "]";
    }
    // The empty case must be tested first, because substr(1) on an empty string throws
    // std::out_of_range. Returning empty text here, not "none", lets an array without elements
    // read as "[]".
    return text.empty() ? text : text.substr(1);
}

// An empty VALUE yields two quote characters and an empty array yields "[]", so the text is empty
// only when the holder has no value element as a direct child. That keeps "none" distinct from
// both.
std::string valueOf(const XmlElement& holder) {
    const std::string text = valuesIn(holder);
    return text.empty() ? "none" : text;
}

// The body is checked only where the DMTF data is at hand. A problem is recorded without ending
// the test, so the caller still gets the parsed answer to compare.
XmlElement answerOf(const CimAnswer& answer) {
    if (haveDmtfData()) {
        EXPECT_EQ(cimXmlProblems(answer.body), "");
    }
    return answer.xml();
}

// Looks at direct children only, whatever their element name, and takes the first match. The
// result refers into the parent, so the parent must be a variable that outlives it, not a
// temporary. A missing name throws, which fails the running test.
const XmlElement& named(const XmlElement& parent, std::string_view name) {
    for (const XmlElement& child : parent.children) {
        if (child["NAME"] == name) return child;
    }
    throw std::runtime_error("no member " + std::string(name));
}

std::string declaration(std::string_view name, std::string_view type, std::string_view content) {
    // ISARRAY follows from how the content begins, so content must start with its value element.
    // Empty content counts as a scalar, which is how 'Unmarked' is declared.
    const bool isArray = content.starts_with("<VALUE.ARRAY");
    return xml::element(
        "QUALIFIER.DECLARATION",
        xml::join("NAME='", name, "' TYPE='", type, "' ISARRAY='", isArray ? "true" : "false", "'"),
        xml::join("<SCOPE CLASS='true' PROPERTY='true'/>", content));
}

// The content goes between the tags as it is, so it may be a value array, qualifiers or nothing.
// No ARRAYSIZE is sent, which is why the tests expect none back.
std::string arrayProperty(std::string_view name, std::string_view type, std::string_view content) {
    return xml::element("PROPERTY.ARRAY", xml::join("NAME='", name, "' TYPE='", type, "'"), content);
}

// A CIM datetime has exactly 25 characters; the last four are the offset from UTC in minutes, so
// +060 is one hour ahead.
constexpr std::string_view kMoment = "20260101120000.000000+060";

// Qualifier types are stored and read first, because the property 'Noted' further down carries two
// of them. Then one class holding all the properties is stored and read twice, with a restart of
// the server in between.
TEST(StoredValues, ComeBackAsTheyWereSent) {
    RunningServer server;
    server.loadExample();
    CimClient client = server.client();

    // The content column is sent and the back column is what valueOf must make of the answer.
    // `""`, "[]" and "none" are three different outcomes.
    const struct {
        std::string name, type, content, back;
    } declarations[] = {
        {"Note", "string", "<VALUE></VALUE>", R"("")"},
        {"Marks", "string", "<VALUE.ARRAY></VALUE.ARRAY>", "[]"},
        {"Unmarked", "string", "", "none"},
        {"Levels", "uint8", "<VALUE.ARRAY><VALUE>1</VALUE></VALUE.ARRAY>", R"(["1"])"},
    };
    for (const auto& [name, type, content, back] : declarations) {
        client.define(declaration(name, type, content)).orThrow();
        // The found element is kept in a variable of its own, since the parsed answer is a
        // temporary that ends with this statement.
        const XmlElement read = answerOf(client.call("GetQualifier", {{"QualifierName", xml::value(name)}}))
                                    .find("QUALIFIER.DECLARATION");
        EXPECT_EQ(valueOf(read), back) << name;
        // An array declared without elements must not come back as one with a fixed size.
        EXPECT_EQ(read["ARRAYSIZE"], "") << name;
    }

    // The value of 'Noted' is "none" although its qualifiers hold values: valuesIn looks only at
    // value elements directly under the property. Those qualifiers are compared separately, after
    // the loop over this table.
    const struct {
        std::string name, element, back;
    } properties[] = {
        {"Text", xml::element("PROPERTY", "NAME='Text' TYPE='string'", "<VALUE></VALUE>"), R"("")"},
        {"NoText", xml::element("PROPERTY", "NAME='NoText' TYPE='string'", ""), "none"},
        {"Names", arrayProperty("Names", "string", "<VALUE.ARRAY></VALUE.ARRAY>"), "[]"},
        {"NoNames", arrayProperty("NoNames", "string", ""), "none"},
        {"Sizes", arrayProperty("Sizes", "uint8", "<VALUE.ARRAY><VALUE>7</VALUE></VALUE.ARRAY>"), R"(["7"])"},
        {"Texts",
         arrayProperty("Texts", "string", "<VALUE.ARRAY><VALUE></VALUE><VALUE>b</VALUE></VALUE.ARRAY>"),
         R"(["" "b"])"},
        {"Moments",
         arrayProperty("Moments", "datetime",
                       xml::join("<VALUE.ARRAY><VALUE.NULL/><VALUE>", kMoment, "</VALUE></VALUE.ARRAY>")),
         xml::join(R"([null ")", kMoment, "\"]")},
        {"Noted",
         xml::element("PROPERTY", "NAME='Noted' TYPE='uint32'",
                      xml::join(xml::qualifier("Note", "string", ""),
                                R"(<QUALIFIER NAME="Marks" TYPE="string"><VALUE.ARRAY/></QUALIFIER>)")),
         "none"},
    };
    std::string members;
    // All properties go into a single class, so one definition and one GetClass per pass cover the
    // whole table.
    for (const auto& property : properties) members += property.element;
    client.define(xml::cimClass("Test_Values", members)).orThrow();

    // Once from the database as it was written, once as a restart reads it.
    for (const bool restarted : {false, true}) {
        SCOPED_TRACE(restarted ? "after a restart" : "as stored");
        const XmlElement read =
            answerOf(client.call("GetClass", {{"ClassName", xml::className("Test_Values")}})).find("CLASS");
        for (const auto& [name, element, back] : properties) {
            const XmlElement& property = named(read, name);
            EXPECT_EQ(valueOf(property), back) << name;
            EXPECT_EQ(property["ARRAYSIZE"], "") << name;
        }
        const XmlElement& noted = named(read, "Noted");
        EXPECT_EQ(valueOf(named(noted, "Note")), R"("")");
        EXPECT_EQ(valueOf(named(noted, "Marks")), "[]");
        // The second pass ends here; stopping and starting again would add nothing to compare.
        if (restarted) break;
        // A failed stop ends the test at once, so the server is not started over a run that did
        // not finish properly. The client is then taken anew from the started server.
        ASSERT_EQ(server.stop(), 0);
        server.start();
        client = server.client();
    }
}

// Sends definitions whose arrays the repository cannot keep, and checks the error code, the place
// named in the description and the reason given. The qualifier types used by the cases are defined
// first with orThrow, so a failing setup cannot pass for a refusal.
TEST(StoredValues, AnArrayWithoutStoredFormIsRefused) {
    const RunningServer server;
    server.loadExample();
    CimClient client = server.client();
    client.define(declaration("Marks", "string", "<VALUE.ARRAY></VALUE.ARRAY>")).orThrow();
    // 'Notes' is written out by hand because declaration() gives the scopes CLASS and PROPERTY,
    // while this qualifier is put on a parameter.
    client
        .define(xml::element("QUALIFIER.DECLARATION", "NAME='Notes' TYPE='string' ISARRAY='true'",
                             "<SCOPE PARAMETER='true'/><VALUE.ARRAY></VALUE.ARRAY>"))
        .orThrow();

    // "1" is a valid string, uint8 and uint32 alike, so in these cases the null is what gets
    // refused. The boolean case sends a lone null instead, as "1" is no boolean. The letters hold
    // no null, so there the type char16 is the cause.
    const std::string withNull = "<VALUE.ARRAY><VALUE>1</VALUE><VALUE.NULL/></VALUE.ARRAY>";
    const std::string letters = "<VALUE.ARRAY><VALUE>a</VALUE><VALUE>b</VALUE></VALUE.ARRAY>";
    const std::string nullElement = "null element in the array value of ";
    const std::string noElements = "elements of the array value of ";
    const std::string nullWhy = "it keeps null elements only in arrays of datetime values";
    const std::string lettersWhy = "it keeps no elements of char16 or reference arrays";
    const std::string inClass = "CreateClass of 'Test_Refused': the repository cannot store the ";
    const std::string inDeclaration = "SetQualifierType of 'Counts': the repository cannot store the ";
    const std::string parameter =
        xml::element("METHOD", "NAME='Mark' TYPE='uint32'",
                     xml::element("PARAMETER.ARRAY", "NAME='Which' TYPE='string'",
                                  xml::element("QUALIFIER", "NAME='Notes' TYPE='string'", withNull)));
    // The said column must open the description and the why column may stand anywhere in it. The
    // colon after "qualifier 'Marks':" pins down that no owner follows when the qualifier sits on
    // the class itself.
    const struct {
        std::string element, said, why;
    } cases[] = {
        {xml::cimClass("Test_Refused", arrayProperty("Texts", "string", withNull)),
         inClass + nullElement + "property 'Texts'", nullWhy},
        {xml::cimClass("Test_Refused", arrayProperty("Numbers", "uint32", withNull)),
         inClass + nullElement + "property 'Numbers'", nullWhy},
        {xml::cimClass("Test_Refused",
                       arrayProperty("Truths", "boolean", "<VALUE.ARRAY><VALUE.NULL/></VALUE.ARRAY>")),
         inClass + nullElement + "property 'Truths'", nullWhy},
        {xml::cimClass("Test_Refused", xml::element("QUALIFIER", "NAME='Marks' TYPE='string'", withNull)),
         inClass + nullElement + "qualifier 'Marks':", nullWhy},
        {xml::cimClass("Test_Refused",
                       arrayProperty("Texts", "string",
                                     xml::element("QUALIFIER", "NAME='Marks' TYPE='string'", withNull))),
         inClass + nullElement + "qualifier 'Marks' of property 'Texts'", nullWhy},
        {xml::cimClass("Test_Refused", parameter),
         inClass + nullElement + "qualifier 'Notes' of parameter 'Which' of method 'Mark'", nullWhy},
        {declaration("Counts", "uint8", withNull), inDeclaration + nullElement + "qualifier type 'Counts'",
         nullWhy},
        {xml::cimClass("Test_Refused", arrayProperty("Letters", "char16", letters)),
         inClass + noElements + "property 'Letters'", lettersWhy},
        {declaration("Counts", "char16", letters), inDeclaration + noElements + "qualifier type 'Counts'",
         lettersWhy},
    };
    for (const auto& [element, said, why] : cases) {
        // No orThrow here, since an error is the expected answer.
        const CimAnswer answer = client.define(element);
        EXPECT_EQ(answer.code(), CIM_ERR_INVALID_PARAMETER) << element;
        EXPECT_THAT(XmlElement::parse(answer.body).find("ERROR")["DESCRIPTION"],
                    AllOf(StartsWith(said), HasSubstr(why)));
    }
    // Nothing of what was refused was stored.
    EXPECT_EQ(client.call("GetClass", {{"ClassName", xml::className("Test_Refused")}}).code(),
              CIM_ERR_NOT_FOUND);
    // The cases reuse the names 'Test_Refused' and 'Counts', so these two lookups cover them all.
    EXPECT_EQ(client.call("GetQualifier", {{"QualifierName", xml::value("Counts")}}).code(),
              CIM_ERR_NOT_FOUND);
}

}  // namespace
}  // namespace kelvor::test
