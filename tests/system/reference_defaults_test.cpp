// The class that a reference property declares and the path of its default, as a client writes them and
// reads them back over HTTP.
#include <gmock/gmock.h>

#include "cimapi/return_code.h"
#include "class_comparison.h"
#include "support/cimxml/dmtf_data.h"
#include "support/server/running_server.h"

namespace kelvor::test {
namespace {

using testing::HasSubstr;

// The hosted, local and bare paths below all end in this one name, so those cases differ only in
// what surrounds it.
const std::string kFan0 = xml::instanceName("Example_Fan", "Name", "fan0");
const std::string kExampleNamespace = "<NAMESPACE NAME='root'/><NAMESPACE NAME='example'/>";

// Builds a class without a superclass whose one property is always called Target, the name that
// the refusal text repeats. The target is markup, not a plain name: it becomes the content of
// VALUE.REFERENCE, so any form of path fits.
std::string withReference(std::string_view className, std::string_view referenceClass,
                          std::string_view target) {
    return xml::element(
        "CLASS", xml::join("NAME='", className, "'"),
        xml::element("PROPERTY.REFERENCE", xml::join("NAME='Target' REFERENCECLASS='", referenceClass, "'"),
                     xml::element("VALUE.REFERENCE", "", target)));
}

// An empty refusal is what marks a success: then the texts in holds are looked for, otherwise
// holds is not read.
struct Declared {
    std::string className;
    std::string referenceClass;
    std::string target;
    /// For a success: texts that GetClass answers.
    std::vector<std::string> holds;
    /// For a refusal of CreateClass: its description; its code is CIM_ERR_INVALID_PARAMETER.
    std::string refusal;
};

TEST(ReferenceDefaults, KeepTheirDeclaredClassAndTheirWholePathOrNameASubclassOfIt) {
    RunningServer server;
    server.loadExample();
    CimClient client = server.client();
    const std::string hosted =
        xml::element("INSTANCEPATH", "",
                     xml::element("NAMESPACEPATH", "",
                                  "<HOST>box.example.com</HOST>" +
                                      xml::element("LOCALNAMESPACEPATH", "", kExampleNamespace)) +
                         kFan0);
    // The class that the default names comes first, then the one that the property declares. For
    // Example_Up the text says that 'Example_Device' is neither 'Example_Fan' nor one of its
    // subclasses.
    const auto refusal = [](std::string_view named, std::string_view declared) {
        return xml::join("The default value of the reference property 'Target' names the class '", named,
                         "', which is neither '", declared, "' nor one of its subclasses.");
    };
    // Example_Relative declares its class in lower case: the subclass check ignores case, yet the
    // answer keeps the spelling as written. Example_Singleton has a name without keys, so the
    // class alone decides. Example_Up names a superclass of the declared class and Example_Aside a
    // class outside its line, and both are refused.
    const Declared declarations[] = {
        {"Example_Hosted",
         "Example_Device",
         hosted,
         {"<PROPERTY.REFERENCE NAME=\"Target\" REFERENCECLASS=\"Example_Device\"",
          "<HOST>box.example.com</HOST>", "<INSTANCENAME CLASSNAME=\"Example_Fan\">"}},
        {"Example_Local",
         "Example_Device",
         xml::element("LOCALINSTANCEPATH", "",
                      xml::element("LOCALNAMESPACEPATH", "", kExampleNamespace) + kFan0),
         {"REFERENCECLASS=\"Example_Device\"", "<LOCALINSTANCEPATH>",
          "<INSTANCENAME CLASSNAME=\"Example_Fan\">"}},
        {"Example_Relative",
         "example_device",
         kFan0,
         {"REFERENCECLASS=\"example_device\"", "<INSTANCENAME CLASSNAME=\"Example_Fan\">"}},
        {"Example_Same", "Example_Fan", kFan0, {"REFERENCECLASS=\"Example_Fan\""}},
        {"Example_Singleton",
         "Example_Device",
         "<INSTANCENAME CLASSNAME='Example_Fan'/>",
         {"REFERENCECLASS=\"Example_Device\"", "Example_Fan"}},
        {"Example_Up",
         "Example_Fan",
         xml::instanceName("Example_Device", "Name", "d"),
         {},
         refusal("Example_Device", "Example_Fan")},
        {"Example_Aside",
         "Example_Device",
         "<INSTANCENAME CLASSNAME='Example_Cools'/>",
         {},
         refusal("Example_Cools", "Example_Device")},
    };
    for (const Declared& declared : declarations) {
        SCOPED_TRACE(declared.className);
        const CimAnswer created =
            client.define(withReference(declared.className, declared.referenceClass, declared.target));
        EXPECT_EQ(cimXmlProblems(created.body), "");
        if (!declared.refusal.empty()) {
            EXPECT_EQ(created.code(), CIM_ERR_INVALID_PARAMETER);
            EXPECT_EQ(XmlElement::parse(created.body).find("ERROR")["DESCRIPTION"], declared.refusal);
            // A refusal must leave nothing behind, so the class cannot be found afterwards.
            EXPECT_EQ(client.call("GetClass", {{"ClassName", xml::className(declared.className)}}).code(),
                      CIM_ERR_NOT_FOUND);
            continue;
        }
        // The texts can only be looked for in a class that was created, so a failure ends the test
        // here and shows the answer.
        ASSERT_EQ(created.code(), 0) << created.body;
        const std::string answer = getClass(client, declared.className);
        for (const std::string& text : declared.holds) EXPECT_THAT(answer, HasSubstr(text));
    }

    // As it was stored.
    const std::string before = getClass(client, "Example_Hosted");
    // Stopping ends the process and what it held in memory, so the second reading rests on what
    // was stored. The whole text from getClass is compared, not just the pieces looked for above.
    ASSERT_EQ(server.stop(), 0);
    server.start();
    CimClient again = server.client();
    EXPECT_EQ(getClass(again, "Example_Hosted"), before);
}

}  // namespace
}  // namespace kelvor::test
