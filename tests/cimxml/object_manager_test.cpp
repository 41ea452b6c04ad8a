// The codec in front of the real object manager and repository, which must accept what it decodes.
#include "exchange.h"
#include "support/in_process/running_kelvor.h"

namespace kelvor::test {
namespace {

// Runs one scenario through codec, object manager and repository together: two qualifiers and two
// classes are stored, then read back. The lambda call sends a request to the server's handle,
// expects no ERROR and returns the content of the answer. The order matters, as qualifiers are
// declared while the class texts are being built, before either class is sent.
TEST(ObjectManager, StoresAnAssociationAsAStandardClientDeclaresIt) {
    const RunningKelvor server;
    server.createNamespace(u"root/cimv2");
    const auto call = [&](const std::string& operation, const std::string& parameters) {
        const Answer answer(answerOf(xml::request(operation, parameters).c_str(), server.handle()));
        EXPECT_EQ(answer.error(), "") << operation;
        return answer.content();
    };
    // Has a side effect besides its result: it stores the qualifier type on the server, then
    // returns a QUALIFIER that sets it to true.
    const auto declare = [&](const std::string& name) {
        call("SetQualifier",
             xml::parameter("QualifierDeclaration",
                            xml::element("QUALIFIER.DECLARATION", "TYPE='boolean' NAME='" + name + "'")));
        return xml::element("QUALIFIER", "TYPE='boolean' NAME='" + name + "'", xml::value("true"));
    };
    const std::string end = xml::named("CLASS", "End", property("string", declare("Key")));
    const std::string parameters =
        "<PARAMETER NAME='A' TYPE='char16'/><PARAMETER.ARRAY NAME='B' TYPE='real32'/>"
        "<PARAMETER.REFERENCE NAME='C' REFERENCECLASS='End'/>"
        "<PARAMETER.REFARRAY NAME='D' REFERENCECLASS='End'/>";
    const std::string link =
        xml::named("CLASS", "Link",
                   declare("Association") + "<PROPERTY.REFERENCE NAME='Left' REFERENCECLASS='End'/>" +
                       "<PROPERTY.REFERENCE NAME='Right' REFERENCECLASS='End'/>" +
                       xml::element("METHOD", "NAME='M' TYPE='uint32'", parameters));
    // End goes first because Link names it in its references and parameters.
    call("CreateClass", xml::parameter("NewClass", end));
    call("CreateClass", xml::parameter("NewClass", link));

    // Outlines are compared because the server may spell the same class differently.
    EXPECT_EQ(outlineOf(call("GetClass", xml::parameter("ClassName", className("Link")))),
              outlineOf(xml::element("IRETURNVALUE", "", link)));
    EXPECT_THAT(call("References", xml::parameter("ObjectName", className("End"))),
                testing::HasSubstr("<CLASSNAME NAME=\"Link\"/></CLASSPATH><CLASS NAME=\"Link\">"));
}

}  // namespace
}  // namespace kelvor::test
