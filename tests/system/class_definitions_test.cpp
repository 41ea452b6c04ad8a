// What CreateClass takes from a client, and what the class enumerations answer of a class that is not there.
#include <gmock/gmock.h>

#include "cimapi/return_code.h"
#include "class_comparison.h"
#include "support/cimxml/dmtf_data.h"
#include "support/server/running_server.h"

namespace kelvor::test {
namespace {

using testing::HasSubstr;

/// A class for CreateClass, and what comes of it.
struct Definition {
    // The name that GetClass is asked for afterwards. It is not taken from the element, so the two
    // must agree.
    std::string className;
    // The CLASS element as text, sent as it stands.
    std::string element;
    /// For a success: texts that GetClass answers.
    std::vector<std::string> holds;
    /// For a refusal: its code and description.
    int code = 0;
    // Empty for a success. This field, not the code, decides which way defineAll checks an entry,
    // so a refusal needs its text here, and it is compared whole.
    std::string refusal;
};

/// Defines each class in turn and checks what came of it; answers the names of those that were taken.
std::vector<std::string> defineAll(CimClient& client, const std::vector<Definition>& definitions) {
    std::vector<std::string> taken;
    for (const Definition& definition : definitions) {
        SCOPED_TRACE(definition.className);
        // The classes are sent in the order of the list, so an entry can build on one that was
        // taken before it, and a name that was refused can be tried again further down.
        const CimAnswer created = client.define(definition.element);
        EXPECT_EQ(cimXmlProblems(created.body), "");
        if (!definition.refusal.empty()) {
            EXPECT_EQ(created.code(), definition.code);
            EXPECT_EQ(XmlElement::parse(created.body).find("ERROR")["DESCRIPTION"], definition.refusal);
            // A refusal must leave nothing behind. Without this check a class that was stored and
            // then reported as an error would pass, and the next entry with the same name would
            // meet it.
            EXPECT_EQ(client.call("GetClass", {{"ClassName", xml::className(definition.className)}}).code(),
                      CIM_ERR_NOT_FOUND);
            continue;
        }
        EXPECT_EQ(created.code(), 0) << created.body;
        // This read goes back to the server, so the texts in holds are sought in what was stored
        // and not in what was sent. The server writes attributes in double quotes, while the
        // elements built here use single ones.
        const std::string answer = getClass(client, definition.className);
        for (const std::string& text : definition.holds) EXPECT_THAT(answer, HasSubstr(text));
        taken.push_back(definition.className);
    }
    return taken;
}

/// Each class as GetClass answers it, after a restart of the server as before it.
void expectSameAfterARestart(RunningServer& server, const std::string& nameSpace,
                             const std::vector<std::string>& classNames) {
    // The answers before the stop are the measure: they are kept whole and compared as text, so a
    // change in the order of members or attributes counts as a difference too.
    CimClient client = server.client(nameSpace);
    std::vector<std::string> before;
    for (const std::string& name : classNames) before.push_back(getClass(client, name));
    // A failed ASSERT leaves only this function. The server is then not started again, and the
    // calling test goes on after the call.
    ASSERT_EQ(server.stop(), 0);
    server.start();
    // A client made after the restart, from the server as it runs now.
    CimClient again = server.client(nameSpace);
    for (size_t i = 0; i < classNames.size(); ++i) EXPECT_EQ(getClass(again, classNames[i]), before[i]);
}

// One method, Check, that returns uint32. The parameters are its content, so several elements can
// be joined into one text, as the first definition below does.
std::string withMethod(std::string_view className, std::string_view parameters) {
    return xml::cimClass(className, xml::element("METHOD", "NAME='Check' TYPE='uint32'", parameters));
}

// The kind is the element's name and so decides between one reference, PARAMETER.REFERENCE, and an
// array of them, PARAMETER.REFARRAY. The attributes are alike: name D and class X_Never give
// NAME='D' REFERENCECLASS='X_Never' for both.
std::string referenceParameter(std::string_view kind, std::string_view name,
                               std::string_view referenceClass) {
    return xml::element(kind, xml::join("NAME='", name, "' REFERENCECLASS='", referenceClass, "'"));
}

std::string referenceArray(std::string_view name, std::string_view referenceClass) {
    return referenceParameter("PARAMETER.REFARRAY", name, referenceClass);
}

// Three array parameters are taken: one of a class that exists, one of the very class that is
// being defined, and one that names no class. An unknown class is refused with the same code and
// text in an array as in a single reference.
TEST(ClassDefinitions, AReferenceArrayParameterKeepsItsClassOrIsRefusedAsAReferenceIs) {
    RunningServer server;
    server.loadExample();
    CimClient client = server.client();
    const std::string missing = "Referenced class 'X_Never' does not exist";
    // Example_Lost stands here twice. The second attempt says something only because the first one
    // left no class of that name.
    const std::vector<Definition> definitions = {
        {"Example_Checks",
         withMethod("Example_Checks",
                    xml::join(referenceArray("Fans", "Example_Fan"), referenceArray("Mine", "Example_Checks"),
                              "<PARAMETER.REFARRAY NAME='Any'/>")),
         {"<PARAMETER.REFARRAY NAME=\"Fans\" REFERENCECLASS=\"Example_Fan\">",
          "<PARAMETER.REFARRAY NAME=\"Mine\" REFERENCECLASS=\"Example_Checks\">",
          "<PARAMETER.REFARRAY NAME=\"Any\">"}},
        {"Example_Lost",
         withMethod("Example_Lost", referenceArray("D", "X_Never")),
         {},
         CIM_ERR_FAILED,
         missing},
        {"Example_Lost",
         withMethod("Example_Lost", referenceParameter("PARAMETER.REFERENCE", "D", "X_Never")),
         {},
         CIM_ERR_FAILED,
         missing},
    };
    const std::vector<std::string> taken = defineAll(client, definitions);
    // The class that was missing comes later, and changes nothing for those that were refused.
    ASSERT_EQ(client.define(xml::cimClass("X_Never", "")).code(), 0);
    // A refused definition is gone for good. It must not have been put aside and completed once
    // the class that it refers to exists.
    EXPECT_EQ(client.call("GetClass", {{"ClassName", xml::className("Example_Lost")}}).code(),
              CIM_ERR_NOT_FOUND);
    // Here taken holds Example_Checks alone, whose parameter Mine refers to its own class and so
    // must be resolved while that class is read back.
    expectSameAfterARestart(server, kExampleNamespace, taken);
}

TEST(ClassDefinitions, AnEnumerationUnderAMissingClassNamesIt) {
    RunningServer server;
    server.loadExample();
    CimClient client = server.client();
    // Two operations with two depths make four requests, and the answer must be the same for each:
    // an error that names the class, not an empty list.
    for (const char* operation : {"EnumerateClasses", "EnumerateClassNames"}) {
        for (const char* deep : {"TRUE", "FALSE"}) {
            SCOPED_TRACE(xml::join(operation, " ", deep));
            const CimAnswer answer = client.call(
                operation, {{"ClassName", xml::className("Nope")}, {"DeepInheritance", xml::value(deep)}});
            EXPECT_EQ(cimXmlProblems(answer.body), "");
            // The code differs from that of GetClass, which answers CIM_ERR_NOT_FOUND for a class
            // that is not there.
            EXPECT_EQ(answer.code(), CIM_ERR_INVALID_CLASS);
            EXPECT_EQ(XmlElement::parse(answer.body).find("ERROR")["DESCRIPTION"],
                      "There is no class 'Nope'");
        }
    }
}

// Over the whole of the DMTF's schema, whose own overrides keep their types and narrow their references.
TEST(ClassDefinitions, AnOverridingMemberKeepsTheTypeOfWhatItOverrides) {
    // Stands before the server is started, since nothing below works without the schema.
    SKIP_WITHOUT_DMTF_DATA();
    constexpr char kNamespace[] = "root/cimv2";
    RunningServer server;
    server.loadDmtfSchema(kNamespace);
    CimClient client = server.client(kNamespace);

    // The value names the member that is overridden. It may differ from it in case, and may be
    // written with the class and parentheses, as in
    // CIM_EnabledLogicalElement.RequestStateChange().
    const auto overriding = [](std::string_view name) { return xml::qualifier("Override", "string", name); };
    const auto derived = [](std::string_view name, std::string_view superclass, std::string_view members) {
        return xml::element("CLASS", xml::join("NAME='", name, "' SUPERCLASS='", superclass, "'"), members);
    };
    // The kind carries what the type does not say: uint16 in a PROPERTY is one value, in a
    // PROPERTY.ARRAY it is what the server's message calls uint16[].
    const auto property = [](std::string_view kind, std::string_view name, std::string_view type,
                             std::string_view content) {
        return xml::element(kind, xml::join("NAME='", name, "' TYPE='", type, "'"), content);
    };
    // A reference has a REFERENCECLASS where other properties have a TYPE; the messages show it as
    // the class name followed by REF.
    const auto reference = [](std::string_view name, std::string_view referenceClass,
                              std::string_view content) {
        return xml::element("PROPERTY.REFERENCE",
                            xml::join("NAME='", name, "' REFERENCECLASS='", referenceClass, "'"), content);
    };
    const auto method = [](std::string_view name, std::string_view type, std::string_view content) {
        return xml::element("METHOD", xml::join("NAME='", name, "' TYPE='", type, "'"), content);
    };
    // Put in front of the reference in the classes below, because the DTD wants the qualifiers of
    // a class before its members.
    const std::string association = xml::qualifier("Association", "boolean", "true");
    // The whole message for a changed type. The member's name is used for both sides, so this fits
    // overrides that keep the name. For RequestStateChange in X_Retyped it gives "has the return
    // type string, but the method 'RequestStateChange' that it overrides from
    // 'CIM_EnabledLogicalElement' has the return type uint32."
    const auto typeChange = [](std::string_view kind, std::string_view member, std::string_view className,
                               std::string_view type, std::string_view superclass,
                               std::string_view inheritedType) {
        const std::string_view typeWord = kind == "method" ? "return type" : "type";
        return xml::join("The ", kind, " '", member, "' of class '", className, "' has the ", typeWord, " ",
                         type, ", but the ", kind, " '", member, "' that it overrides from '", superclass,
                         "' has the ", typeWord, " ", inheritedType, ".");
    };
    // The first three are taken: a reference narrowed to a subclass, members respelled in another
    // case or repeated without Override, and a reference array. Then come a missing class, changed
    // types, a reference to a wider class and one to a class beside the inherited one, and
    // Override qualifiers that name nothing of their kind. EnabledState as a string has no
    // Override and is refused all the same, so the name alone makes it an override.
    const std::vector<Definition> definitions = {
        {"X_Narrowed",
         derived("X_Narrowed", "CIM_SystemDevice",
                 association + reference("PartComponent", "CIM_Fan", overriding("PartComponent"))),
         {"<PROPERTY.REFERENCE NAME=\"PartComponent\" REFERENCECLASS=\"CIM_Fan\""}},
        {"X_Retold",
         derived("X_Retold", "CIM_EnabledLogicalElement",
                 property("PROPERTY", "caption", "string", overriding("CAPTION")) +
                     property("PROPERTY.ARRAY", "AvailableRequestedStates", "uint16", "") +
                     method("requestStateChange", "uint32",
                            overriding("CIM_EnabledLogicalElement.RequestStateChange()"))),
         {"<PROPERTY NAME=\"caption\" TYPE=\"string\"",
          "<METHOD NAME=\"requestStateChange\" TYPE=\"uint32\""}},
        {"X_Lists",
         withMethod("X_Lists", referenceArray("Systems", "CIM_ComputerSystem")),
         {"<PARAMETER.REFARRAY NAME=\"Systems\" REFERENCECLASS=\"CIM_ComputerSystem\">"}},
        {"X_Lost",
         withMethod("X_Lost", referenceArray("D", "X_Never")),
         {},
         CIM_ERR_FAILED,
         "Referenced class 'X_Never' does not exist"},
        {"X_Retyped",
         derived("X_Retyped", "CIM_EnabledLogicalElement",
                 property("PROPERTY", "EnabledState", "string", "")),
         {},
         CIM_ERR_INVALID_PARAMETER,
         typeChange("property", "EnabledState", "X_Retyped", "string", "CIM_EnabledLogicalElement",
                    "uint16")},
        {"X_Retyped",
         derived("X_Retyped", "CIM_EnabledLogicalElement",
                 property("PROPERTY", "AvailableRequestedStates", "uint16",
                          overriding("AvailableRequestedStates"))),
         {},
         CIM_ERR_INVALID_PARAMETER,
         typeChange("property", "AvailableRequestedStates", "X_Retyped", "uint16",
                    "CIM_EnabledLogicalElement", "uint16[]")},
        {"X_Retyped",
         derived("X_Retyped", "CIM_EnabledLogicalElement",
                 method("RequestStateChange", "string", overriding("RequestStateChange"))),
         {},
         CIM_ERR_INVALID_PARAMETER,
         typeChange("method", "RequestStateChange", "X_Retyped", "string", "CIM_EnabledLogicalElement",
                    "uint32")},
        {"X_Widened",
         derived("X_Widened", "CIM_SystemDevice",
                 association + reference("PartComponent", "CIM_ManagedElement", overriding("PartComponent"))),
         {},
         CIM_ERR_INVALID_PARAMETER,
         typeChange("property", "PartComponent", "X_Widened", "CIM_ManagedElement REF", "CIM_SystemDevice",
                    "CIM_LogicalDevice REF")},
        {"X_Aside",
         derived("X_Aside", "CIM_SystemDevice",
                 association + reference("GroupComponent", "CIM_Service", overriding("GroupComponent"))),
         {},
         CIM_ERR_INVALID_PARAMETER,
         typeChange("property", "GroupComponent", "X_Aside", "CIM_Service REF", "CIM_SystemDevice",
                    "CIM_System REF")},
        {"X_Pretender",
         derived("X_Pretender", "CIM_ManagedElement",
                 property("PROPERTY", "Speed", "uint32", overriding("Speed"))),
         {},
         CIM_ERR_INVALID_PARAMETER,
         "The Override qualifier of the property 'Speed' of class 'X_Pretender' names 'Speed', which is no "
         "property that 'X_Pretender' inherits."},
        {"X_Pretender",
         derived("X_Pretender", "CIM_EnabledLogicalElement",
                 method("EnabledState", "uint16", overriding("EnabledState"))),
         {},
         CIM_ERR_INVALID_PARAMETER,
         "The Override qualifier of the method 'EnabledState' of class 'X_Pretender' names 'EnabledState', "
         "which is no method that 'X_Pretender' inherits."},
        {"X_Pretender",
         xml::cimClass("X_Pretender", property("PROPERTY", "Caption", "string", overriding("Caption"))),
         {},
         CIM_ERR_INVALID_PARAMETER,
         "The Override qualifier of the property 'Caption' of class 'X_Pretender' names 'Caption', but the "
         "class has no superclass."},
    };
    // Names such as X_Retyped and X_Pretender come back several times, each time for another
    // reason. That works because defineAll checks after each refusal that the name is still free.
    const std::vector<std::string> taken = defineAll(client, definitions);
    // Only the accepted classes are compared, so this also shows that a narrowed reference and a
    // respelled member name outlive a restart.
    expectSameAfterARestart(server, kNamespace, taken);
}

}  // namespace
}  // namespace kelvor::test
