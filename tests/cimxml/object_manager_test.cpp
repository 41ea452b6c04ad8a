// The codec in front of the real object manager and repository, which must accept what it decodes.
#include "exchange.h"
#include "support/running_kelvor.h"

namespace kelvor::test {
namespace {

TEST(ObjectManager, StoresAnAssociationAsAStandardClientDeclaresIt) {
    const RunningKelvor server;
    server.createNamespace(u"root/cimv2");
    const auto call = [&](const std::string& operation, const std::string& parameters) {
        const Answer answer(answerOf(intrinsicRequest(operation, parameters).c_str(), server.handle()));
        EXPECT_EQ(answer.error(), "") << operation;
        return answer.content();
    };
    const auto declare = [&](const std::string& name) {
        call("SetQualifier",
             iparam("QualifierDeclaration",
                    xmlElement("QUALIFIER.DECLARATION", "TYPE='boolean' NAME='" + name + "'")));
        return xmlElement("QUALIFIER", "TYPE='boolean' NAME='" + name + "'", valueElement("true"));
    };
    const std::string end = namedElement("CLASS", "End", property("string", declare("Key")));
    const std::string parameters =
        "<PARAMETER NAME='A' TYPE='char16'/><PARAMETER.ARRAY NAME='B' TYPE='real32'/>"
        "<PARAMETER.REFERENCE NAME='C' REFERENCECLASS='End'/>"
        "<PARAMETER.REFARRAY NAME='D' REFERENCECLASS='End'/>";
    const std::string link =
        namedElement("CLASS", "Link",
                     declare("Association") + "<PROPERTY.REFERENCE NAME='Left' REFERENCECLASS='End'/>" +
                         "<PROPERTY.REFERENCE NAME='Right' REFERENCECLASS='End'/>" +
                         xmlElement("METHOD", "NAME='M' TYPE='uint32'", parameters));
    call("CreateClass", iparam("NewClass", end));
    call("CreateClass", iparam("NewClass", link));

    EXPECT_EQ(outlineOf(call("GetClass", iparam("ClassName", className("Link")))),
              outlineOf(xmlElement("IRETURNVALUE", "", link)));
    EXPECT_THAT(call("References", iparam("ObjectName", className("End"))),
                testing::HasSubstr("<CLASSNAME NAME=\"Link\"/></CLASSPATH><CLASS NAME=\"Link\">"));
}

}  // namespace
}  // namespace kelvor::test
