// Qualifier declarations and classes, in and out.
#include "exchange.h"
#include "support/cimxml/dmtf_data.h"

namespace kelvor::test {
namespace {

using testing::HasSubstr;

// Sends a class or a qualifier declaration in one request, asks for it in a second, and compares
// the answer with what was sent. classBack and declarationBack make the two requests in that
// order, and resultOf cuts the result out of the reply. Many comparisons pass both sides through
// outlineOf, because the sent texts use single quotes and the answers double ones. Some tests also
// look at the object held by the manager, for what the text leaves out.
class Schema : public Exchange {
protected:
    static std::string resultOf(const Answer& answer) {
        const std::string start = "<IRETURNVALUE>\n";
        const size_t from = answer.document.find(start) + start.size();
        return answer.document.substr(from, answer.document.rfind("</IRETURNVALUE>") - from);
    }

    // GetClass asks for C whatever the sent class is called, so the DMTF test relies on the
    // manager answering with the class that it was sent last.
    std::string classBack(const std::string& sent) {
        EXPECT_THAT(manager.ask(xml::request("CreateClass", xml::parameter("NewClass", sent))),
                    testing::Not(HasSubstr("<ERROR")));
        return resultOf(call("GetClass", xml::parameter("ClassName", className("C"))));
    }

    std::string declarationBack(const std::string& sent) {
        EXPECT_EQ(call("SetQualifier", xml::parameter("QualifierDeclaration", sent)).error(), "");
        return resultOf(call("EnumerateQualifiers"));
    }
};

TEST_F(Schema, TheWholeDmtfSchemaComesBackWithEveryValue) {
    SKIP_WITHOUT_DMTF_DATA();
    for (const std::string& sent : dmtfSchema().qualifierTypes)
        ASSERT_EQ(outlineOf(declarationBack(sent)), outlineOf(sent));
    for (const std::string& sent : dmtfSchema().classes)
        ASSERT_EQ(outlineOf(classBack(sent)), outlineOf(sent));
}

TEST_F(Schema, ADeclarationGetsDefaultFlavorsAndScope) {
    // No outline is taken here, so even the spaces count. The request has no ISARRAY and says
    // CLASS='false', yet both come back as true.
    EXPECT_EQ(
        declarationBack("<QUALIFIER.DECLARATION NAME='valuemap' TYPE='string'><SCOPE CLASS='false'/>" +
                        xml::value("a") + "</QUALIFIER.DECLARATION>"),
        "<QUALIFIER.DECLARATION NAME=\"valuemap\" TYPE=\"string\" ISARRAY=\"true\"  OVERRIDABLE=\"true\" "
        "TOSUBCLASS=\"true\" TRANSLATABLE=\"false\">\n"
        "<SCOPE   CLASS=\"true\"  ASSOCIATION=\"true\"  REFERENCE=\"true\"  PROPERTY=\"true\"  "
        "METHOD=\"true\"  "
        "PARAMETER=\"true\"  INDICATION=\"false\"/>\n"
        "<VALUE>a</VALUE>\n"
        "</QUALIFIER.DECLARATION>\n");
    // 507 is 511 less 4, which leaves eight bits set, although the text above shows only six
    // scopes as true.
    EXPECT_EQ(manager.declaration->scope, 507U);
}

TEST_F(Schema, AnAssociationWithEveryKindOfMemberComesBack) {
    const std::string note =
        "<QUALIFIER NAME='Note' TYPE='uint8' PROPAGATED='true' OVERRIDABLE='false' TOSUBCLASS='false'>" +
        array(xml::value("1") + xml::value("2")) + "</QUALIFIER>";
    const std::string parameters =
        xml::element("PARAMETER", "NAME='A' TYPE='char16'", note) +
        xml::element("PARAMETER.ARRAY", "NAME='B' TYPE='real32'", note) +
        xml::element("PARAMETER.REFERENCE", "NAME='C' REFERENCECLASS='Left'", note) +
        xml::element("PARAMETER.REFARRAY", "NAME='D' REFERENCECLASS='Right'", note);
    // The class carries the same note twice and the expected text keeps both, unlike a property,
    // where the last qualifier of a name wins.
    const std::string sent = xml::element(
        "CLASS", "NAME='C' SUPERCLASS='B'",
        note + note +
            xml::element("PROPERTY.REFERENCE", "NAME='Left' REFERENCECLASS='L' CLASSORIGIN='C'", note) +
            xml::element("PROPERTY.REFERENCE", "NAME='Right' REFERENCECLASS='R' PROPAGATED='true'") +
            property("string", xml::value("&lt;CLASS"), "EmbeddedObject='object'") +
            xml::element("METHOD", "NAME='M' TYPE='uint32' CLASSORIGIN='B' PROPAGATED='true'",
                         note + parameters));
    // The attribute alone marks the property, which then keeps the qualifier that it stands for.
    std::string expected = sent;
    expected.insert(expected.find(xml::value("&lt;CLASS")),
                    "<QUALIFIER NAME='EmbeddedObject' TYPE='boolean' OVERRIDABLE='false'>" +
                        xml::value("true") + "</QUALIFIER>");
    EXPECT_EQ(outlineOf(classBack(sent)), outlineOf(expected));

    const CIMClass& got = *manager.cimClass;
    EXPECT_EQ(textOf(got.properties), "[Left=REFERENCE null, Right=REFERENCE null, P=STRING <CLASS]");
    // Nothing in the sent text calls Left a key; the reference becomes one on its way in.
    EXPECT_TRUE(propertyIsKey(getCIMPropertyAt(got.properties, 0)));
    // C holds its class as its value, a path that names Left, whereas the value of the array D is
    // null.
    EXPECT_EQ(textOf(getCIMMethodAt(got.methods, 0)->parameters),
              "[A=CHAR16 null, B=REAL32_ARRAY null, C=REFERENCE Left, D=REFERENCE_ARRAY null]");
}

TEST_F(Schema, APropertyKeepsItsFirstValueAndTheLastQualifierOfAName) {
    const auto qualifier = [](const char* text) {
        return xml::element("QUALIFIER", "NAME='Q' TYPE='string'", xml::value(text));
    };
    // The second VALUE, the older qualifier and the stray PARAMETER are dropped without an error,
    // since classBack would report one.
    const std::string sent =
        property("uint8", qualifier("old") + qualifier("new") + xml::value("1") + xml::value("2"));
    EXPECT_EQ(outlineOf(classBack(xml::named("CLASS", "C", sent + "<PARAMETER NAME='Stray' TYPE='uint8'/>"))),
              outlineOf(xml::named("CLASS", "C", property("uint8", qualifier("new") + xml::value("1")))));
}

}  // namespace
}  // namespace kelvor::test
