// Which classes CreateClass lets into the repository.

#include <future>
#include <latch>

#include "schema_fixture.h"
#include "support/child_process.h"

namespace kelvor::test {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

// Creates the classes that the tests below build on. Element comes first because Link refers to
// it, and a reference to a class that does not exist is refused. The parameter of Attach names its
// own class as ELEMENT, so a class may refer to itself while it is being created, and in another
// letter case.
void createBase(const SchemaServer& server) {
    // Values takes an array of strings. The same qualifier with a single string is refused in
    // ARefusedClassGetsItsReasonAndIsNotStored.
    CIMValue* states = newCIMValue(arrayOf(kTypeString), listOf({textValue("On"), textValue("Off")}));
    server.createAll({
        classOf("Element", nullptr, {flag("Abstract", true), qualifier("Description", textValue("Anything"))},
                {declared("Id", {flag("Key", true)}), declared("State", {qualifier("Values", states)})},
                {method("Attach", {}, {reference("To", "ELEMENT", {flag("In", true)})}), method("Reset")}),
        classOf("Link", "", {flag("Association", true)},
                {reference("From", "Element", {flag("Key", true)}),
                 reference("To", "Element", {flag("Key", true)})}),
    });
}

TEST(ClassChecks, ASchemaOfTheUsualShapeIsAcceptedAndOutlivesARestart) {
    const TempDir folder;
    // The child process has ended before the parent opens the same folder, so what is read below
    // comes from the stored repository and not from memory. Two processes could not have it open
    // at once.
    ASSERT_EQ(
        inChildProcess([&] {
            const SchemaServer server({.folder = folder.path()});
            createBase(server);
            // Fan and Room precede the associations that point to them. Fan gives Values a null of
            // type string, which passes although Values takes an array. FanLink narrows From from
            // Element to its subclass Fan, and Cools names Room only through the path in a default
            // value.
            server.createAll({
                classOf("Fan", "Element", {qualifier("Description", textValue("Blows"))},
                        {declared("Id", {qualifier("Override", textValue("Id")), flag("Key", true)}),
                         declared("Mode", {qualifier("Values", newCIMValueNULL(kTypeString))})},
                        {method("Reset", {qualifier("Override", textValue("Reset"))})}),
                classOf("Room"),
                classOf("FanLink", "Link", {flag("Association", true)},
                        {reference("From", "Fan", {qualifier("Override", textValue("From"))})}),
                classOf("Cools", nullptr, {flag("Association", true)},
                        {reference("Fan", "Fan"),
                         declared("Room", {}, newCIMValue(kTypeReference, classPath("Room", nullptr)))}),
            });
        }),
        0);

    const RunningKelvor server({.folder = folder.path()});
    CIMClass* link = nullptr;
    // With localOnly at 0 the inherited properties are merged in: FanLink declares only From, yet
    // To arrives from Link with the class Element.
    ASSERT_OK(server->ozm_GetClass(classPath("FanLink"), 0, 1, 0, nullptr, &link));
    Names ends;
    for (const CIMProperty* end : elements<CIMProperty>(link->properties)) {
        // A reference without a default still has a value object. It is null but carries the
        // declared class, which is read on the next line.
        EXPECT_TRUE(end->value->isNull);
        ends.push_back(narrow(nameOf(end)) + ":" + shown(end->value->referenceClass));
    }
    EXPECT_THAT(ends, UnorderedElementsAre("From:Fan", "To:Element"));

    CIMClass* fan = nullptr;
    // Only Id and Mode are declared in Fan itself. If the class had been stored after merging it
    // with Element for the checks, State would appear here too.
    ASSERT_OK(server->ozm_GetClass(classPath("Fan"), /*localOnly=*/1, 1, 0, nullptr, &fan));
    EXPECT_THAT(namesOf<CIMProperty>(fan->properties), ElementsAre("Id", "Mode"))
        << "the merge is not stored";

    CIMList* found = nullptr;
    // Link counts because its From end is declared as Element, a superclass of Fan. Cools is left
    // out because its end is called Fan, not From.
    ASSERT_OK(server->ozm_References(classPath("Fan"), string(""), string("From"), 0, 0, nullptr, &found));
    EXPECT_THAT(namesOf<CIMClass>(found), UnorderedElementsAre("Link", "FanLink"));
    // Link and FanLink can also refer to Fan, but the class filter leaves only Cools.
    ASSERT_OK(server->ozm_ReferenceNames(classPath("Fan"), string("Cools"), nullptr, &found));
    EXPECT_THAT(namesOf<CIMObjectPath>(found), ElementsAre("Cools"));
    // Here Fan is the role of the far end, that is, the property of Cools that leads from Room to
    // the class Fan.
    ASSERT_OK(server->ozm_Associators(classPath("Room"), nullptr, nullptr, nullptr, string("Fan"), 0, 0,
                                      nullptr, &found));
    EXPECT_THAT(namesOf<CIMClass>(found), ElementsAre("Fan"));
    // The same association crossed the other way: Fan is now the role of the near end, and Room is
    // the class wanted at the far end.
    ASSERT_OK(server->ozm_AssociatorNames(classPath("Fan"), string("Cools"), string("Room"), string("Fan"),
                                          nullptr, &found));
    EXPECT_THAT(namesOf<CIMObjectPath>(found), ElementsAre("Room"));
}

TEST(ClassChecks, ARefusedClassGetsItsReasonAndIsNotStored) {
    const SchemaServer server;
    createBase(server);
    // kInherited already brings EnableOverride, so adding DisableOverride contradicts it. Neither
    // has the opposite problem: it says nothing about whether subclasses inherit it. Both
    // declarations are accepted here, and the contradiction is reported only when a class uses the
    // qualifier.
    server.declare("Both", kTypeBoolean, kInherited | kFlavorDisableOverride, kScopeMask);
    server.declare("Neither", kTypeBoolean, kFlavorEnableOverride, kScopeMask);
    CIMClass* homeless = classOf("New");
    setClassNameSpace(homeless, nullptr);
    // Makes a reference whose value comes from the path alone, without a separately declared
    // class, so a path without a class name reaches the check as a null reference class.
    const auto pointingTo = [](CIMObjectPath* path) {
        return classOf("New", nullptr, {}, {declared("R", {}, newCIMValue(kTypeReference, path))});
    };

    // Each case pairs a class with the status code and message that its creation must give. Odd%s
    // shows that a name is put into the message as it stands and not read as a format. Names are
    // compared without regard to letter case, and the message quotes the later spelling: P, Q, p
    // is reported as 'p'. The inherited Id also meets a redeclared ID, whose Key is false instead
    // of true. The class New may refer to itself, but not through another namespace, where no such
    // class exists.
    const std::pair<CIMClass*, const char*> cases[] = {
        {homeless, "4 Class New does not contain a namespece."},
        {classOf("New", "Absent"), R"(10 Repository getClass against class '\root/test:Absent'failed)"},
        {classOf("New", nullptr, {flag("Odd%s", true)}),
         "1 Could not get qualifierType:  Odd%s  in namespace root/test."},
        {classOf("New", nullptr, {flag("description", true)}),
         "1 QualifierType data type does not match for qualifier Description."},
        {classOf("New", nullptr, {}, {declared("P", {qualifier("Values", textValue("not an array"))})}),
         "1 QualifierType data type does not match for qualifier Values."},
        {classOf("New", nullptr, {flag("Key", true)}),
         "1 QualifierType scope does not match for qualifier Key."},
        {classOf("New", nullptr, {}, {}, {method("M", {flag("In", true)}, {})}),
         "1 QualifierType scope does not match for qualifier In."},
        {classOf("New", nullptr, {}, {}, {method("M", {}, {declared("P", {flag("Key", true)})})}),
         "1 QualifierType scope does not match for qualifier Key."},
        {classOf("New", nullptr, {flag("Both", true)}),
         "1 Qualifier Both: Illegal Flavors: EnableOverride, DisableOverride both True"},
        {classOf("New", nullptr, {flag("Neither", true)}),
         "1 Qualifier Neither: Illegal Flavors:Restricted, ToSubClass both False"},
        {classOf("New", "Element", {}, {declared("ID", {flag("Key", false)})}),
         "1 Failed to add inherited properties."},
        {classOf("New", "Link", {flag("Association", false)}), "1 Failed to add inherited class qualifiers"},
        {classOf("New", "Element", {}, {}, {method("Reset")}), "1 Failed to add inherited methods"},
        {classOf("New", nullptr, {}, {reference("R", "Absent")}),
         "1 Referenced class 'Absent' does not exist"},
        {classOf("New", nullptr, {}, {}, {method("M", {}, {reference("R", "Absent")})}),
         "1 Referenced class 'Absent' does not exist"},
        {classOf("New", nullptr, {}, {},
                 {method("M", {}, {declared("R", {}, referenceTo("Absent", arrayOf(kTypeReference)))})}),
         "1 Referenced class 'Absent' does not exist"},
        {classOf("New", nullptr, {}, {reference("R", nullptr)}), "4 R property is NULL"},
        {pointingTo(classPath(nullptr)), "1 Reference class is NULL"},
        {pointingTo(classPath("New", "elsewhere")), "1 Referenced class 'New' does not exist"},
        {classOf("ELEMENT"), "11 CreateClass: 'ELEMENT' exists already"},
        {classOf("1bad name/../x"), "4 The class name '1bad name/../x' is not a CIM identifier."},
        {classOf(""), "4 The class name '' is not a CIM identifier."},
        {classOf("New", nullptr, {}, {declared("P"), declared("Q"), declared("p")}),
         "4 The class 'New' has two properties named 'p' in some letter case."},
        {classOf("New", nullptr, {}, {declared("2P")}),
         "4 The name of the property '2P' of class 'New' is not a CIM identifier."},
        {classOf("New", nullptr, {}, {}, {method("M"), method("m")}),
         "4 The class 'New' has two methods named 'm' in some letter case."},
        {classOf("New", nullptr, {}, {}, {method("M.N")}),
         "4 The name of the method 'M.N' of class 'New' is not a CIM identifier."},
        {classOf("New", nullptr, {}, {}, {method("M", {}, {declared("In"), declared("IN")})}),
         "4 The method 'M' of class 'New' has two parameters named 'IN' in some letter case."},
        {classOf("New", nullptr, {}, {}, {method("M", {}, {declared("In"), declared("x y")})}),
         "4 The name of the parameter 'x y' of the method 'M' of class 'New' is not a CIM identifier."},
        {classOf("New", nullptr, {}, {}, {method("M", {}, {declared("1In")})}),
         "4 The name of the parameter '1In' of the method 'M' of class 'New' is not a CIM identifier."},
        {classOf("New", nullptr, {flag("Abstract", true), flag("ABSTRACT", false)}),
         "4 The class 'New' has two qualifiers named 'ABSTRACT' in some letter case."},
        {classOf("New", nullptr, {}, {declared("P", {flag("Key", true), flag("key", true)})}),
         "4 The property 'P' of class 'New' has two qualifiers named 'key' in some letter case."},
        {classOf("New", nullptr, {}, {}, {method("M", {flag("Static", true), flag("static", true)})}),
         "4 The method 'M' of class 'New' has two qualifiers named 'static' in some letter case."},
        {classOf("New", nullptr, {}, {},
                 {method("M", {}, {declared("P", {flag("In", true), flag("IN", true)})})}),
         "4 The parameter 'P' of the method 'M' of class 'New' has two qualifiers named 'IN' in some letter "
         "case."},
    };
    // The cases share one server, and most of them reuse the name New, which works because a
    // refused class leaves nothing behind.
    for (const auto& [refused, reason] : cases) EXPECT_EQ(outcome(server.create(refused)), reason);

    CIMList* stored = nullptr;
    ASSERT_OK(server->ozm_EnumClassNames(classPath(nullptr), 1, &stored));
    // Exactly the two classes from createBase remain, so none of the refusals came after a store.
    EXPECT_THAT(namesOf<CIMObjectPath>(stored), ElementsAre("Element", "Link"));
}

// A reference declares its class; a default may name that class or any of its subclasses, wherever it leads.
TEST(ClassChecks, AReferenceDefaultNamesTheDeclaredClassOrASubclass) {
    const SchemaServer server;
    createBase(server);
    // Fan is below Element and Room stands apart, which gives the cases one related and one
    // unrelated class.
    server.createAll({classOf("Fan", "Element", {},
                              {declared("Id", {qualifier("Override", textValue("Id")), flag("Key", true)})}),
                      classOf("Room")});
    // The path sets the default, and setCIMValueReferenceType then sets the declared class on its
    // own, so the two can name different classes.
    const auto defaulting = [](const char* name, const char* superclass, const char* declaredClass,
                               CIMObjectPath* target) {
        CIMValue* value = newCIMValue(kTypeReference, target);
        setCIMValueReferenceType(value, string(declaredClass));
        return classOf(name, superclass, {}, {declared("R", {}, value)});
    };
    const auto notDerived = [](const std::string& named, const std::string& declaredClass) {
        return "4 The default value of the reference property 'R' names the class '" + named +
               "', which is neither '" + declaredClass + "' nor one of its subclasses.";
    };
    // Accepted classes stay stored, so each has its own name. The new class is not in the
    // repository while its default is checked, so its line of superclasses has to start from the
    // class being created: Below leads to Fan and then to Element, which is accepted, while Beside
    // leads along the same line and never meets Room. A host or a missing namespace in the path
    // does not matter for the comparison. In the last two cases a missing declared class or
    // superclass is reported instead of the default.
    const std::pair<CIMClass*, std::string> cases[] = {
        {defaulting("Same", nullptr, "Element", instancePath("Element")), "ok"},
        {defaulting("Sub", nullptr, "Element", instancePath("fan")), "ok"},
        {defaulting("SubClassPath", nullptr, "ELEMENT", classPath("Fan")), "ok"},
        {defaulting("Hosted", nullptr, "Element", path("elsewhere.example", kNamespace, "Fan")), "ok"},
        {defaulting("Relative", nullptr, "Element", path(nullptr, nullptr, "Fan", newCIMPropertyList())),
         "ok"},
        {defaulting("Below", "Fan", "Element", instancePath("below")), "ok"},
        {defaulting("Itself", nullptr, "Itself", instancePath("itself")), "ok"},
        {defaulting("Up", nullptr, "Fan", instancePath("Element")), notDerived("Element", "Fan")},
        {defaulting("Aside", nullptr, "Element", instancePath("Room")), notDerived("Room", "Element")},
        {defaulting("Top", nullptr, "Element", instancePath("Top")), notDerived("Top", "Element")},
        {defaulting("Beside", "Fan", "Room", instancePath("Beside")), notDerived("Beside", "Room")},
        {defaulting("Ahead", nullptr, "Ahead", instancePath("Fan")), notDerived("Fan", "Ahead")},
        {defaulting("New", nullptr, "Absent", instancePath("Fan")),
         "1 Referenced class 'Absent' does not exist"},
        {defaulting("New", "Absent", "Element", instancePath("New")),
         R"(10 Repository getClass against class '\root/test:Absent'failed)"},
    };
    for (const auto& [newClass, expected] : cases) {
        EXPECT_EQ(outcome(server.create(newClass)), expected) << narrow(nameOf(newClass));
    }

    CIMClass* hosted = nullptr;
    ASSERT_OK(server->ozm_GetClass(classPath("Hosted"), 1, 1, 0, nullptr, &hosted));
    // R is the only property that Hosted declares, and localOnly is 1, so the first element is R.
    const CIMValue* value = static_cast<const CIMProperty*>(getFirst(hosted->properties)->element)->value;
    // The declared class and the default are stored side by side: the default Fan does not replace
    // Element, and its host is kept.
    EXPECT_EQ(shown(value->referenceClass), "Element");
    EXPECT_EQ(shown(value->data.reference), "//elsewhere.example/root/test:Fan");
}

// What a subclass declares again keeps the type of what it inherits, and an Override names something.
TEST(ClassChecks, AnOverridingMemberKeepsItsTypeAndNamesWhatItOverrides) {
    const SchemaServer server;
    createBase(server);
    // Parent points back to Tree itself and Leaf to an unrelated class, so the two can be narrowed
    // or broken independently.
    server.createAll({classOf("Tree", nullptr, {flag("Association", true)},
                              {reference("Parent", "Tree"), reference("Leaf", "Element")})});
    // The qualifier names the overridden property if one is given, and otherwise the property's
    // own name.
    const auto overriding = [](const char* name, CIMValue* value, const char* overridden = nullptr) {
        return declared(name, {qualifier("Override", textValue(overridden ? overridden : name))}, value);
    };
    // The method is always called Reset. The second parameter changes only the text of its
    // Override qualifier, so it can name something that is not a method.
    const auto returning = [](CIMType type, const char* overridden) {
        return newMethod(string("Reset"), nullptr, 0, listOf({qualifier("Override", textValue(overridden))}),
                         type, nullptr);
    };
    // A class below Tree is flagged as an association like Tree itself; other classes get no
    // qualifiers.
    const auto below = [](const char* superclass, Some<CIMProperty> properties,
                          Some<CIMMethod> methods = {}) {
        if (std::string_view(superclass) == "Tree")
            return classOf("New", superclass, {flag("Association", true)}, properties, methods);
        return classOf("New", superclass, {}, properties, methods);
    };
    // Builds the message for a member of Element that is redeclared under the same name. Cases
    // below Tree, or with two different names, spell out their text.
    const auto typeChange = [](const char* member, const std::string& type, const std::string& inheritedType,
                               const char* kind = "property", const char* typeWord = "type") {
        return std::string("4 The ") + kind + " '" + member + "' of class 'New' has the " + typeWord + " " +
               type + ", but the " + kind + " '" + member + "' that it overrides from '" + "Element" +
               "' has the " + typeWord + " " + inheritedType + ".";
    };
    // An Override may give the bare name in any letter case, put the superclass in front, or end a
    // method name with parentheses: reset and Element.Reset() both find Reset. State has no
    // Override at all and still has its type compared with the inherited one. A reference may only
    // be narrowed: Parent may become New, which is below Tree, but not Element, which is not.
    // Overriding a property with a method fails because the name is looked up among methods only.
    const std::pair<CIMClass*, std::string> cases[] = {
        {below("Element", {overriding("id", none(kTypeString), "ID")}, {returning(kTypeUint32, "reset")}),
         "ok"},
        {below("Element", {overriding("Id", none(kTypeString), "Element.Id")},
               {returning(kTypeUint32, "Element.Reset()")}),
         "ok"},
        {below("Tree",
               {overriding("Parent", referenceTo("New")), overriding("Leaf", referenceTo("Element"))}),
         "ok"},
        {below("Element", {overriding("Id", none(kTypeUint32))}), typeChange("Id", "uint32", "string")},
        {below("Element", {declared("State", {}, none(arrayOf(kTypeString)))}),
         typeChange("State", "string[]", "string")},
        {below("Element", {}, {returning(kTypeString, "Reset")}),
         typeChange("Reset", "string", "uint32", "method", "return type")},
        {below("Element", {overriding("Other", none(kTypeBoolean), "State")}),
         "4 The property 'Other' of class 'New' has the type boolean, but the property 'State' that it "
         "overrides from 'Element' has the type string."},
        {below("Tree", {overriding("Leaf", referenceTo("Tree"))}),
         "4 The property 'Leaf' of class 'New' has the type Tree REF, but the property 'Leaf' that it "
         "overrides from 'Tree' has the type Element REF."},
        {below("Tree", {overriding("Parent", referenceTo("Element"))}),
         "4 The property 'Parent' of class 'New' has the type Element REF, but the property 'Parent' that it "
         "overrides from 'Tree' has the type Tree REF."},
        {below("Element", {overriding("Extra", none(kTypeString), "Absent")}),
         "4 The Override qualifier of the property 'Extra' of class 'New' names 'Absent', which is no "
         "property that 'New' inherits."},
        {below("Element", {}, {returning(kTypeUint32, "Id")}),
         "4 The Override qualifier of the method 'Reset' of class 'New' names 'Id', which is no method that "
         "'New' inherits."},
        {below("Element", {overriding("Id", none(kTypeString), "Tree.Id")}),
         "4 The Override qualifier of the property 'Id' of class 'New' names 'Tree.Id', but 'Tree' is no "
         "superclass of 'New'."},
        {classOf("New", nullptr, {}, {overriding("Id", none(kTypeString))}),
         "4 The Override qualifier of the property 'Id' of class 'New' names 'Id', but the class has no "
         "superclass."},
    };
    for (const auto& [newClass, expected] : cases) {
        EXPECT_EQ(outcome(server.create(newClass)), expected);
        if (expected == "ok") {
            // Every case creates New, so an accepted one has to go before the next, which would
            // otherwise find the name taken.
            EXPECT_OK(server->ozm_DeleteClass(classPath("New")));
        }
    }
}

TEST(ClassChecks, NamesOfAnyScriptAreIdentifiers) {
    const SchemaServer server;
    // Letters of any script and the underscore may begin a name, and digits may follow. This
    // complements the refusals of 2P and 1In above, where a digit comes first.
    ASSERT_OK(
        server.create(classOf("_Größe2", nullptr, {}, {declared("名前"), declared("Δ_9"), declared("_")},
                              {method("Ünd", {}, {declared("x1"), declared("X2")})})));
    CIMClass* stored = nullptr;
    // Reads the class back, so the names are also shown to survive being stored.
    ASSERT_OK(server->ozm_GetClass(classPath("_Größe2"), 1, 1, 0, nullptr, &stored));
    EXPECT_THAT(namesOf<CIMProperty>(stored->properties), UnorderedElementsAre("名前", "Δ_9", "_"));
}

TEST(ClassChecks, AQualifierTypeThatAClassPassedStaysUntilTheClassIsStored) {
    // The repository drops a qualifier without a declaration, so a declaration deleted between the
    // check and the store would leave the class without a qualifier that was accepted.
    const SchemaServer server;
    // How the two threads interleave differs from run to run, so one round proves little and the
    // race is repeated.
    constexpr int kRounds = 300;
    int bothAccepted = 0;
    for (int round = 0; round < kRounds; ++round) {
        const std::string name = "Passing" + std::to_string(round);
        // New names in each round keep a declaration or class left from an earlier round from
        // deciding this one.
        server.declare(name.c_str(), kTypeBoolean, kInherited, kScopeClass);
        CIMClass* newClass =
            classOf(("New" + std::to_string(round)).c_str(), nullptr, {flag(name.c_str(), true)});
        // Neither thread passes the latch until both have arrived, so the creation and the
        // deletion start as close together as possible.
        std::latch together(2);
        auto created = std::async(std::launch::async, [&] {
            together.arrive_and_wait();
            return succeeded(server.create(newClass));
        });
        together.arrive_and_wait();
        const bool deleted = succeeded(server->ozm_DeleteQualifierType(classPath(name.c_str())));
        // get() stands first so that it is called in every round, whatever the deletion gave, and
        // the thread has finished with its references to this round's variables. Either side may
        // win: if the class is stored first, the declaration must stay; if the declaration goes
        // first, the class must be refused. Only success on both sides breaks the rule.
        if (created.get() && deleted) ++bothAccepted;
    }
    EXPECT_EQ(bothAccepted, 0);
}

}  // namespace
}  // namespace kelvor::test
