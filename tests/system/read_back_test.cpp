// What a strict client writes over HTTP, and what it reads back: one exchange for each thing that it
// relies on, in the order in which a client would meet them.
#include <gmock/gmock.h>

#include <algorithm>

#include "cimapi/return_code.h"
#include "support/cimxml/dmtf_data.h"
#include "support/server/running_server.h"

namespace kelvor::test {
namespace {

using testing::HasSubstr;

/// A subclass of the example's device whose properties are marked by the attribute EmbeddedObject alone.
const std::string kHolder =
    xml::element("CLASS", "NAME='Example_Holder' SUPERCLASS='Example_Device'",
                 "<PROPERTY NAME='Doc' TYPE='string' EmbeddedObject='object'/>"
                 "<PROPERTY.ARRAY NAME='Parts' TYPE='string' EmbeddedObject='instance'/>"
                 "<PROPERTY NAME='Model' TYPE='string'><QUALIFIER NAME='Description' TYPE='string'>" +
                     xml::value("Overridden") + "</QUALIFIER></PROPERTY>");

std::string declaration(std::string_view name, std::string_view type, std::string_view defaultValue = "") {
    return xml::element(
        "QUALIFIER.DECLARATION", xml::join("NAME='", name, "' TYPE='", type, "'"),
        "<SCOPE PROPERTY='true' PARAMETER='true' METHOD='true'/>" + std::string(defaultValue));
}

struct Exchange {
    std::string operation;
    xml::Parameters parameters;
    /// For a success: texts that the answer holds.
    std::vector<std::string> holds;
    /// For a failure: its code and its description.
    int code = 0;
    std::string description;
};

TEST(ReadBack, WhatAStrictClientWritesItReadsBack) {
    RunningServer server;
    server.loadExample();
    CimClient client = server.client();
    for (const char* name : {"EmbeddedObject", "EmbeddedInstance", "Description"}) {
        client.define(declaration(name, name == std::string_view("EmbeddedObject") ? "boolean" : "string"))
            .orThrow();
    }
    const xml::Parameters holderRead = {{"ClassName", xml::className("Example_Holder")},
                                        {"LocalOnly", xml::value("FALSE")}};
    const Exchange exchanges[] = {
        {"CreateClass", {{"NewClass", kHolder}}, {"<IMETHODRESPONSE NAME=\"CreateClass\">"}},
        // The attribute alone keeps its meaning as the qualifier that it stands for.
        {"GetClass",
         holderRead,
         {"<PROPERTY NAME=\"Doc\" EmbeddedObject=\"object\" TYPE=\"string\" PROPAGATED=\"false\">\n"
          "<QUALIFIER NAME=\"EmbeddedObject\" TYPE=\"boolean\" PROPAGATED=\"false\"",
          "<PROPERTY.ARRAY NAME=\"Parts\" EmbeddedObject=\"instance\" TYPE=\"string\" PROPAGATED=\"false\">\n"
          "<QUALIFIER NAME=\"EmbeddedInstance\" TYPE=\"string\" PROPAGATED=\"false\""}},
        // What the class takes from its ancestor is propagated; what it declares or overrides is not.
        {"GetClass",
         holderRead,
         {"<PROPERTY NAME=\"Name\" TYPE=\"string\" PROPAGATED=\"true\">\n"
          "<QUALIFIER NAME=\"Key\" TYPE=\"boolean\" PROPAGATED=\"true\"",
          "<PROPERTY NAME=\"Model\" TYPE=\"string\" PROPAGATED=\"false\">\n"
          "<QUALIFIER NAME=\"Description\" TYPE=\"string\" PROPAGATED=\"false\"",
          "<METHOD NAME=\"SetEnabled\" TYPE=\"uint32\" PROPAGATED=\"true\">\n"
          "<PARAMETER NAME=\"Enabled\" TYPE=\"boolean\">\n<QUALIFIER NAME=\"In\" TYPE=\"boolean\" "
          "PROPAGATED=\"true\""}},
        // A compiler may load its file twice while classes use the declarations; a change stays refused.
        {"SetQualifier",
         {{"QualifierDeclaration", declaration("Description", "string")}},
         {"<IMETHODRESPONSE NAME=\"SetQualifier\">"}},
        {"SetQualifier",
         {{"QualifierDeclaration", declaration("Description", "string", xml::value("changed"))}},
         {},
         CIM_ERR_FAILED,
         "Qualifier type 'Description' is not changed: classes use it, or it cannot be stored"},
        // What was made and found is named so that it can be addressed again.
        {"CreateInstance",
         {{"NewInstance", xml::instance("CIM_Namespace", xml::property("Name", "string", "root/readback"))}},
         {"<INSTANCENAME CLASSNAME=\"CIM_Namespace\">\n<KEYBINDING NAME=\"Name\">", "root/readback"}},
        {"ExecQuery",
         {{"QueryLanguage", xml::value("DMTF:CQL")}, {"Query", xml::value("SELECT * FROM Example_Fan")}},
         {"<VALUE.OBJECTWITHPATH>\n<INSTANCEPATH>",
          "<KEYVALUE VALUETYPE=\"string\" TYPE=\"string\">fan0</KEYVALUE>"}},
        // A name without keys still names instances.
        {"ReferenceNames",
         {{"ObjectName", xml::element("INSTANCENAME", "CLASSNAME='Example_Fan'", "")}},
         {"<IMETHODRESPONSE NAME=\"ReferenceNames\">"}},
        // Refusals that say what to fix.
        {"CreateInstance",
         {{"NewInstance", xml::instance("Example_Fan", xml::property("Watts", "uint32", " 42abc"))}},
         {},
         CIM_ERR_INVALID_PARAMETER,
         "The value ' 42abc' does not fit the type uint32 of property 'Watts'."},
        {"GetClass",
         {},
         {},
         CIM_ERR_INVALID_PARAMETER,
         "KELVORhdle_getClass - failed; ClassName parameter is null."},
        {"CreateClass",
         {{"NewClass", kHolder}},
         {},
         CIM_ERR_ALREADY_EXISTS,
         "CreateClass: 'Example_Holder' exists already"},
        {"DeleteClass",
         {{"ClassName", xml::className("Example_Device")}},
         {},
         CIM_ERR_CLASS_HAS_CHILDREN,
         "DeleteClass: 'Example_Device' has subclasses"},
    };
    for (const Exchange& exchange : exchanges) {
        SCOPED_TRACE(exchange.operation + " " + (exchange.holds.empty() ? "" : exchange.holds.front()));
        const CimAnswer answer = client.call(exchange.operation, exchange.parameters);
        EXPECT_EQ(cimXmlProblems(answer.body), "");
        EXPECT_EQ(answer.code(), exchange.code);
        for (const std::string& text : exchange.holds) EXPECT_THAT(answer.body, HasSubstr(text));
        if (exchange.code != 0) {
            EXPECT_EQ(XmlElement::parse(answer.body).find("ERROR")["DESCRIPTION"], exchange.description);
        }
    }

    // A namespace that does not exist is said to be the reason, not only by the code's name.
    CimClient elsewhere = server.client("root/absent");
    const std::pair<std::string, xml::Parameters> enumerations[] = {
        {"EnumerateClassNames", {}},
        {"EnumerateInstanceNames", {{"ClassName", xml::className("Example_Fan")}}},
        {"EnumerateInstances", {{"ClassName", xml::className("Example_Fan")}}},
        {"EnumerateQualifiers", {}},
    };
    for (const auto& [operation, parameters] : enumerations) {
        const CimAnswer answer = elsewhere.call(operation, parameters);
        EXPECT_EQ(answer.code(), CIM_ERR_INVALID_NAMESPACE) << operation;
        EXPECT_THAT(XmlElement::parse(answer.body).find("ERROR")["DESCRIPTION"], HasSubstr("'root/absent'"))
            << operation;
    }
}

TEST(ReadBack, AnEmbeddedObjectAttributeWhoseQualifierIsNotDeclaredIsNamed) {
    RunningServer server;
    server.loadExample();
    CimClient client = server.client();
    const auto refusal = [](const char* word, const char* property, const char* qualifier) {
        return xml::join("The attribute EmbeddedObject=\"", word, "\" of property '", property,
                         "' stands for the qualifier ", qualifier,
                         ", which namespace 'root/example' does not declare: declare it first");
    };
    const struct {
        std::string property;
        int code;
        std::string description;
    } cases[] = {
        {"<PROPERTY NAME='Doc' TYPE='string' EmbeddedObject='object'/>", CIM_ERR_INVALID_PARAMETER,
         refusal("object", "Doc", "EmbeddedObject")},
        {"<PROPERTY NAME='Doc' TYPE='string' EmbeddedObject='OBJECT'/>", CIM_ERR_INVALID_PARAMETER,
         refusal("object", "Doc", "EmbeddedObject")},
        {"<PROPERTY.ARRAY NAME='Parts' TYPE='string' EmbeddedObject='instance'/>", CIM_ERR_INVALID_PARAMETER,
         refusal("instance", "Parts", "EmbeddedInstance")},
        // A qualifier that the client wrote is named as it is.
        {"<PROPERTY NAME='Doc' TYPE='string' EmbeddedObject='object'>" +
             xml::qualifier("EmbeddedObject", "boolean", "true") + "</PROPERTY>",
         CIM_ERR_FAILED, "Could not get qualifierType:  EmbeddedObject  in namespace root/example."},
    };
    for (const auto& [property, code, description] : cases) {
        const CimAnswer answer = client.define(xml::cimClass("Example_Holder", property));
        EXPECT_EQ(answer.code(), code) << property;
        EXPECT_EQ(XmlElement::parse(answer.body).find("ERROR")["DESCRIPTION"], description) << property;
    }
    EXPECT_EQ(client.call("GetClass", {{"ClassName", xml::className("Example_Holder")}}).code(),
              CIM_ERR_NOT_FOUND);
}

TEST(ReadBack, ABodyThatIsNotXmlIsToldWhyAndWhere) {
    const RunningServer server;
    CimClient client = server.client();
    // Each marker stands where the fault is, on a line of its own, so that the place is known.
    const std::string request =
        xml::intrinsicCall("GetQualifier", "root/example", {{"QualifierName", xml::value("Key\n@")}});
    const size_t at = request.find('@');
    const std::string before = request.substr(0, at);
    const auto line = std::to_string(1 + std::count(before.begin(), before.end(), '\n'));
    const struct {
        std::string body, reason;
    } cases[] = {
        // As wbemcli sends a value that holds an ampersand.
        {before + "a & b" + request.substr(at + 1), "not well-formed (invalid token)"},
        {before + "\xC3(" + request.substr(at + 1), "not well-formed (invalid token)"},
        {before + "\x01" + request.substr(at + 1), "not well-formed (invalid token)"},
        {before + "</IPARAMVALUE></IMETHODCALL></SIMPLEREQ></MESSAGE></CIM>", "mismatched tag"},
        {before + "<VALUE", "unclosed token"},
    };
    for (const auto& [body, reason] : cases) {
        const CimAnswer answer = client.send(body);
        EXPECT_EQ(answer.code(), CIM_ERR_FAILED) << body;
        const XmlElement document = XmlElement::parse(answer.body);
        const std::string description = document.find("ERROR")["DESCRIPTION"];
        EXPECT_THAT(description, testing::StartsWith("The request body cannot be parsed as XML: " + reason))
            << body;
        EXPECT_THAT(description, testing::ContainsRegex(", at line " + line + ", column [0-9]+$")) << body;
        // No ID is known, so the answer makes one up.
        EXPECT_THAT(document.find("MESSAGE")["ID"], testing::MatchesRegex("[0-9]{4}(:[0-9]{2}){5}:[0-9]{8}"));
    }
}

}  // namespace
}  // namespace kelvor::test
