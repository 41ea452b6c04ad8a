/*
 * Exercises class definitions in the repository through its C interface: creating, reading,
 * enumerating and deleting them, asking for ancestry and providers. The tests work on the handle
 * of the shared fixture, build their input with its small constructors and compare what comes back
 * as lines of text, mostly with exact order. State builds up within a test, so superclasses are
 * created before their subclasses and deleted after them. Where a call should be refused, the
 * tests look at the state afterwards as well as at the code. The last test writes a large
 * generated schema in a child process and reads it back in the parent.
 */
#include "fixture.h"
#include "support/child_process.h"
#include "support/forced_collections.h"

namespace kelvor::test {
namespace {

using Classes = RepositoryTest;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

CIMList* described(const char* text) {
    return listOf({qualifier("Description", textValue(text))});
}

// Names are compared without case and the first of a duplicated name wins: size 7 beats Size 8,
// and Stop keeps its invalid type. A qualifier that was never declared drops out. Properties are
// expected in the order of their lower-cased names, which puts _Embedded (underscore is 95) before
// Classes (c is 99); in upper case it would come last.
TEST_F(Classes, MembersComeBackByNameWithTheirDeclaredQualifiers) {
    // The mark set here must not survive: the class is expected to read back Description="first"
    // without "propagated", as it is the class's own.
    CIMQualifier* inherited = setQualifierPropagated(qualifier("DESCRIPTION", textValue("first")), 1);
    ASSERT_EQ(
        create(
            "Disk",
            {.qualifiers =
                 listOf({flag("Undeclared", true), inherited, qualifier("Description", textValue("second"))}),
             .properties = listOf(
                 {property("size", uint32(7)), property("Size", uint32(8)),
                  property("Name", none(kTypeString),
                           listOf({qualifier("description", textValue("é")), flag("KEY", true)})),
                  property("_Embedded", none(kTypeObject)), property("Classes", none(arrayOf(kTypeClass)))}),
             .methods = listOf({method("Stop", kTypeInvalid), method("stop", kTypeUint8),
                                method("Reset", kTypeUint32,
                                       listOf({property("Zeta", none(kTypeBoolean), described("z")),
                                               property("alpha", none(arrayOf(kTypeObject)))}),
                                       described("r"))})}),
        CIM_ERR_SUCCESS);
    // Reading after a reopen makes the expectations hold for what was kept, not only for what the
    // creating session still had at hand.
    reopen();

    // Properties of object and class type come back as strings, while the parameter alpha keeps
    // its OBJECT_ARRAY type. Parameters are sorted as well, so alpha precedes Zeta although it was
    // given second.
    EXPECT_THAT(
        read("DISK"),
        ElementsAre(
            R"(Disk [Description="first"])", "_Embedded: STRING (null)", "Classes: STRING_ARRAY (null)",
            R"(Name: STRING (null) key [Key=TRUE] [Description="é"])", "size: UINT32 7",
            R"(Reset(alpha: OBJECT_ARRAY (null), Zeta: BOOLEAN (null) [Description="z"]): UINT32 [Description="r"])",
            "Stop(): INVALID"));
    // The property list matches without case, passes over the unknown name Other and leaves out
    // the methods. Name is still shown as a key although qualifiers are not asked for.
    EXPECT_THAT(
        read("Disk", {.qualifiers = false, .propertyList = listOf({string("NAME"), string("Other")})}),
        ElementsAre("Disk", "Name: STRING (null) key"));
    // An empty list selects no property at all, which differs from giving no list.
    EXPECT_THAT(read("Disk", {.qualifiers = false, .propertyList = newCIMStringList()}), ElementsAre("Disk"));
}

TEST_F(Classes, OverridesLeaveOneMemberOfANameAndKeepKeys) {
    // Without this declaration the Version qualifiers below would be dropped on creation, and
    // their absence from the subclasses would prove nothing.
    ASSERT_EQ(declare("Version", none(kTypeString), kFlavorRestricted), CIM_ERR_SUCCESS);
    create("A", {.qualifiers = described("a"),
                 .properties =
                     listOf({property("ID", uint32(1),
                                      listOf({flag("Key", true), qualifier("Description", textValue("a"))})),
                             property("Size", uint32(2), listOf({qualifier("Version", textValue("1"))}))}),
                 .methods = listOf({method("Reset", kTypeUint8, nullptr, described("a")),
                                    method("Start", kTypeUint8, nullptr, described("s"))})});
    // B names its superclass and both overridden members in another case than A does. It gives id
    // no value and no Key, to show which of these come down from A.
    create("B", {.superclass = "a",
                 .properties = listOf(
                     {property("id", none(kTypeUint32), listOf({qualifier("Override", textValue("ID"))}))}),
                 .methods = listOf({method("reset", kTypeUint16)})});
    create("C",
           {.superclass = "B",
            .properties = listOf({property("Id", uint32(3), described("c")), property("Extra", uint32(4))})});

    EXPECT_THAT(read("A", {.localOnly = true}), testing::Contains(R"(Size: UINT32 2 [Version="1"])"));
    // The override takes B's spelling and its null value in place of A's 1, but gains Key and
    // Description from A. Inherited properties stand before B's own, hence Size before id, whereas
    // reset and Start appear in the order of their names.
    EXPECT_THAT(
        read("B"),
        ElementsAre(
            R"(B : A [Description="a" propagated])", "Size: UINT32 2 propagated",
            R"(id: UINT32 (null) key [Override="ID"] [Key=TRUE propagated] [Description="a" propagated])",
            R"(reset(): UINT16 [Description="a" propagated])",
            R"(Start(): UINT8 propagated [Description="s" propagated])"));
    // Key travels two levels down to Id, while C's own Description replaces A's. B's Override
    // qualifier does not come along.
    EXPECT_THAT(read("C"),
                ElementsAre(R"(C : B [Description="a" propagated])", "Size: UINT32 2 propagated",
                            "Extra: UINT32 4", R"(Id: UINT32 3 key [Description="c"] [Key=TRUE propagated])",
                            R"(reset(): UINT16 propagated [Description="a" propagated])",
                            R"(Start(): UINT8 propagated [Description="s" propagated])"));
    EXPECT_THAT(read("C", {.qualifiers = false}), testing::Contains("Id: UINT32 3 key"));
    // Id is a key only through its inherited qualifier, so a local read shows it without "key",
    // unlike the full read just above.
    EXPECT_THAT(read("C", {.localOnly = true, .qualifiers = false}),
                ElementsAre("C : B", "Extra: UINT32 4", "Id: UINT32 3"));
}

// A restricted qualifier stays where it is set; the others reach every subclass that does not set its own.
TEST_F(Classes, QualifiersReachSubclassesAsTheirFlavorsSay) {
    ASSERT_EQ(declare("Version", none(kTypeString), kFlavorRestricted), CIM_ERR_SUCCESS);
    const auto versioned = [](const char* text) {
        return listOf({qualifier("Version", textValue("1")), qualifier("Description", textValue(text))});
    };
    // The qualifiers passed in go to the parameter When; the method itself gets Version and a
    // Description made from the text.
    const auto start = [&](const char* text, CIMList* qualifiers) {
        return method("Start", kTypeUint8, listOf({property("When", none(kTypeUint32), qualifiers)}),
                      versioned(text));
    };
    create("A", {.qualifiers = versioned("a"),
                 .methods = listOf(
                     {start("s", versioned("w")), method("Stop", kTypeUint8, nullptr, versioned("t"))})});
    // B sets qualifiers on its Start but none on the parameter, so the two levels can be told
    // apart: the method keeps "b" while the parameter inherits "w".
    create("B", {.superclass = "A", .methods = listOf({start("b", nullptr)})});
    create("C", {.superclass = "B", .qualifiers = described("c")});

    EXPECT_THAT(read("A"), ElementsAre(R"(A [Description="a"] [Version="1"])",
                                       R"(Start(When: UINT32 (null) [Description="w"] [Version="1"]): UINT8 )"
                                       R"([Description="s"] [Version="1"])",
                                       R"(Stop(): UINT8 [Description="t"] [Version="1"])"));
    // Version shows on Start because B sets it there again. The Version values of A's class,
    // parameter and Stop method stay behind.
    EXPECT_THAT(read("B"), ElementsAre(R"(B : A [Description="a" propagated])",
                                       R"(Start(When: UINT32 (null) [Description="w" propagated]): UINT8 )"
                                       R"([Description="b"] [Version="1"])",
                                       R"(Stop(): UINT8 propagated [Description="t" propagated])"));
    EXPECT_THAT(read("C"),
                ElementsAre(R"(C : B [Description="c"])",
                            R"(Start(When: UINT32 (null) [Description="w" propagated]): UINT8 propagated )"
                            R"([Description="b" propagated])",
                            R"(Stop(): UINT8 propagated [Description="t" propagated])"));
    EXPECT_THAT(read("C", {.localOnly = true}), ElementsAre(R"(C : B [Description="c"])"));
    // A local read leaves out inherited qualifiers even inside a member that B declares itself:
    // When loses its Description here.
    EXPECT_THAT(read("B", {.localOnly = true}),
                ElementsAre("B : A", R"(Start(When: UINT32 (null)): UINT8 [Description="b"] [Version="1"])"));
    EXPECT_THAT(
        read("C", {.qualifiers = false}),
        ElementsAre("C : B", "Start(When: UINT32 (null)): UINT8 propagated", "Stop(): UINT8 propagated"));
}

TEST_F(Classes, ReferencesKeepTheirClasses) {
    // Builds a new list at each call, as two classes take the same parameters.
    const auto parameters = [] {
        return listOf({property("Lost", referenceTo("Missing")),
                       property("LostList", referenceTo("Missing", arrayOf(kTypeReference))),
                       property("Own", referenceTo("early")),
                       property("OwnList", referenceTo("Early", arrayOf(kTypeReference))),
                       property("Path", reference(path(nullptr, nullptr, "Early")))});
    };
    // The class refers to itself while it is being created, once as "early", and is expected back
    // under its declared spelling. The property Next keeps the name of a missing class, but the
    // parameters Lost and LostList lose it.
    create("Early", {.properties = listOf({property("Next", referenceTo("Missing"))}),
                     .methods = listOf({method("M", kTypeUint8, parameters(), described("m"))})});
    create("CIM_ManagedElement", {.methods = listOf({method("M", kTypeUint8, parameters())})});

    EXPECT_THAT(read("Early"),
                ElementsAre("Early", "Next: REFERENCE<Missing> (null)",
                            "M(Lost: REFERENCE (null), LostList: REFERENCE_ARRAY (null), "
                            "Own: REFERENCE<Early> /root/test:Early, OwnList: REFERENCE_ARRAY<Early> (null), "
                            R"(Path: REFERENCE<Early> /root/test:Early): UINT8 [Description="m"])"));
    // No class stands in for one that does not exist, not even the root of the DMTF's schema.
    EXPECT_THAT(read("CIM_ManagedElement").back(), testing::HasSubstr("LostList: REFERENCE_ARRAY (null)"));
}

TEST_F(Classes, ARefusedCreationChangesNothing) {
    create("Base");
    const std::string before = snapshot();
    // The value under test sits in the last property, behind a superclass, a long description, a
    // reference and a provider. Whatever is stored before the value is reached must be gone again
    // after a refusal.
    const auto withLast = [](CIMValue* value) {
        return ClassParts{
            "Base", described(std::string(200, 'd').c_str()),
            listOf({property("A", referenceTo("Base")), property("Provider", textValue("p")),
                    property("Z", value)}),
            listOf({method("M", kTypeUint8, listOf({property("P", uint32(1), described("p"))}))})};
    };

    EXPECT_EQ(create("BASE"), CIM_ERR_ALREADY_EXISTS);
    EXPECT_EQ(create("New", {.superclass = "Missing"}), CIM_ERR_INVALID_SUPERCLASS);
    // A class cannot be its own superclass, since it does not exist yet when the superclass is
    // looked up.
    EXPECT_EQ(create("New", {.superclass = "New"}), CIM_ERR_INVALID_SUPERCLASS);
    EXPECT_EQ(create(""), CIM_ERR_FAILED);
    EXPECT_EQ(create("New", withLast(newCIMValue(kTypeObject, newInstanceEmpty()))), CIM_ERR_FAILED);
    EXPECT_EQ(create("New", withLast(array(kTypeChar16, {number(kTypeChar16, u'c')}))), CIM_ERR_FAILED);
    EXPECT_EQ(ozmrepCreateClass(handle, path(nullptr, "other", nullptr), newCIMClassEmpty()),
              CIM_ERR_INVALID_NAMESPACE);
    // Modifying is refused even for a class that exists.
    EXPECT_EQ(ozmrepModifyClass(handle, classPath("Base")), CIM_ERR_FAILED);

    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(read("New"), failedWith(CIM_ERR_NOT_FOUND));
    // The same parts with a plain number are accepted, so the two refusals above were due to the
    // value alone, and they left nothing behind that blocks the name.
    EXPECT_EQ(create("New", withLast(uint32(1))), CIM_ERR_SUCCESS);
}

TEST_F(Classes, DeletingRemovesEverythingOrNothing) {
    create("Top");
    create("Middle", {.superclass = "Top"});
    // Taken before Link exists: deleting Link and its instance must lead back to exactly this
    // state.
    const std::string before = snapshot();
    // Link is a child of Middle, refers to itself through B and carries qualifiers and parameters,
    // so its deletion has many kinds of content to remove.
    create("Link", {"Middle", listOf({qualifier("Provider", textValue("p"))}),
                    listOf({declaredKey("A", referenceTo("Top")), property("B", referenceTo("Link"))}),
                    listOf({method("M", kTypeUint8, listOf({property("P", uint32(1), described("p"))}))})});
    CIMObjectPath* linkPath = nullptr;
    // The key refers to an instance of a class Gone that does not exist; the creation is still
    // expected to succeed.
    CIMInstance* link =
        instanceOf("Link", {property("A", reference(instancePath("Gone", {key("K", uint32(1))})))});
    ASSERT_EQ(ozmrepCreateInstance(handle, link, &linkPath), CIM_ERR_SUCCESS);
    const std::string full = snapshot();

    EXPECT_EQ(remove("Middle"), CIM_ERR_CLASS_HAS_CHILDREN);
    EXPECT_EQ(remove("Link"), CIM_ERR_CLASS_HAS_INSTANCES);
    EXPECT_EQ(remove("Missing"), CIM_ERR_NOT_FOUND);
    EXPECT_EQ(ozmrepDeleteClass(handle, path(nullptr, "other", "Top")), CIM_ERR_INVALID_NAMESPACE);
    EXPECT_EQ(ozmrepDeleteClass(handle, classPath(nullptr)), CIM_ERR_FAILED);
    EXPECT_EQ(snapshot(), full);

    // The instance has to go first, then the class, then its ancestors from the bottom up; another
    // order would run into the refusals checked above.
    EXPECT_EQ(ozmrepDeleteInstance(handle, linkPath), CIM_ERR_SUCCESS);
    EXPECT_EQ(remove("link"), CIM_ERR_SUCCESS);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(read("Link"), failedWith(CIM_ERR_NOT_FOUND));
    EXPECT_EQ(remove("Middle"), CIM_ERR_SUCCESS);
    EXPECT_EQ(remove("Top"), CIM_ERR_SUCCESS);
    EXPECT_THAT(classNames(nullptr, false), IsEmpty());
}

TEST_F(Classes, AreEnumeratedByLevel) {
    EXPECT_THAT(classNames(nullptr, true), IsEmpty());
    create("Z");
    create("M", {.superclass = "Z", .properties = listOf({property("P", uint32(1), described("p"))})});
    create("b", {.superclass = "M"});
    create("C", {.superclass = "Z"});
    // An empty superclass counts as none, so A is listed beside Z at the top.
    create("A", {.superclass = ""});

    // Direct subclasses come in the order of their creation, Z before A. The whole namespace is
    // listed by name without regard to case, which puts b between A and C. Below a given class, a
    // subclass precedes its parent: b, then M, then C.
    EXPECT_THAT(classNames(nullptr, false), ElementsAre("Z", "A"));
    EXPECT_THAT(classNames("", true), ElementsAre("A", "b", "C", "M", "Z"));
    EXPECT_THAT(classNames("z", false), ElementsAre("M", "C"));
    EXPECT_THAT(classNames("Z", true), ElementsAre("b", "M", "C"));
    EXPECT_THAT(classNames("b", true), IsEmpty());
    // An unknown class is an invalid class here, whereas reading one answers that it was not
    // found.
    EXPECT_EQ(classNames("Missing", true), failedWith(CIM_ERR_INVALID_CLASS));

    // Keeps just the last line of each class below M. That is only b, which declares nothing
    // itself, so the line shows whether M's property P was included.
    const auto lastLines = [&](bool localOnly, bool qualifiers) {
        return collect<CIMClass>(
            [&](OZMENUMERATOR** items) {
                return ozmrepEnumerateClasses(handle, classPath("M"), 1, localOnly, qualifiers, 0, items);
            },
            [](const CIMClass* cimClass) { return linesOf(cimClass).back(); });
    };
    EXPECT_THAT(lastLines(true, true), ElementsAre("b : M"));
    EXPECT_THAT(lastLines(false, false), ElementsAre("P: UINT32 1 propagated"));
    // The first "propagated" belongs to the qualifier, the second to the property.
    EXPECT_THAT(lastLines(false, true),
                ElementsAre(R"(P: UINT32 1 [Description="p" propagated] propagated)"));
}

TEST_F(Classes, AnEnumeratorStepsOverWhatItsThreadDeletes) {
    for (const char* name : {"Alpha", "Beta", "Gamma", "Omega"}) create(name);
    OwnedEnumerator names;
    ASSERT_EQ(ozmrepEnumerateClassNames(handle, classPath(nullptr), 1, out(names)), CIM_ERR_SUCCESS);
    // The enumerator was opened before these deletions. It must skip Alpha and Beta to reach
    // Gamma, and later find Omega gone as well.
    for (const char* name : {"Alpha", "Beta", "Omega"}) EXPECT_EQ(remove(name), CIM_ERR_SUCCESS);

    char16_t name[6];
    // "Gamma" needs six units with its terminator, so five are too few. The failed call must not
    // move on, as the next one still expects Gamma.
    EXPECT_EQ(ozmEnumeratorGetItem(names.get(), name, 5), OZMERROR_BUFFER_TOO_SMALL);
    ASSERT_EQ(ozmEnumeratorGetItem(names.get(), name, 6), OZMERROR_SUCCESS);
    EXPECT_EQ(narrow(name), "Gamma");
    EXPECT_EQ(ozmEnumeratorMoveFirst(names.get()), OZMERROR_NOT_IMPLEMENTED);
    // Moving past the last remaining name succeeds; the end is reported only when an item is asked
    // for.
    EXPECT_EQ(ozmEnumeratorMoveNext(names.get()), OZMERROR_SUCCESS);
    EXPECT_EQ(ozmEnumeratorGetItem(names.get(), name, 6), OZMERROR_AT_END);
}

TEST_F(Classes, ListsOfSubclassesFollowEveryChange) {
    create("Base");
    // Gathers four lists: top classes, the whole namespace, direct subclasses of Base and all its
    // descendants. Calling it before and after each change would reveal an answer kept from
    // earlier.
    const auto lists = [&] {  // In the order of names, as that of the repository is not the point here.
        std::vector all = {classNames(nullptr, false), classNames(nullptr, true), classNames("Base", false),
                           classNames("Base", true)};
        for (Texts& names : all) std::sort(names.begin(), names.end());
        return all;
    };
    const std::vector<Texts> alone = {{"Base"}, {"Base"}, {}, {}};
    ASSERT_EQ(lists(), alone);

    create("Child", {.superclass = "Base"});
    create("Grandchild", {.superclass = "Child"});
    const std::vector<Texts> family = {
        {"Base"}, {"Base", "Child", "Grandchild"}, {"Child"}, {"Child", "Grandchild"}};
    EXPECT_EQ(lists(), family);
    // A provider qualifier must be text, so this creation fails, and the refused name must not
    // turn up in any list.
    EXPECT_EQ(
        create("Refused", {.superclass = "Child", .qualifiers = listOf({qualifier("provider", uint32(1))})}),
        CIM_ERR_FAILED);
    EXPECT_EQ(lists(), family);

    remove("Grandchild");
    remove("Child");
    EXPECT_EQ(lists(), alone);
}

// Each form of read is taken once, then repeated after a caller has altered a class it received.
// The results must agree, so what a caller gets may not share its lists with later reads.
TEST_F(Classes, ReadsFollowEveryChangeAndLendNothingOfTheirOwn) {
    const auto withDescription = [](const char* name, const char* text) {
        return listOf({property(name, uint32(1), described(text))});
    };
    create("Base", {.properties = withDescription("A", "first")});
    create("Derived", {.superclass = "Base", .properties = withDescription("B", "second")});
    const Texts deep = read("Derived");
    const Texts shallow = read("Derived", {.localOnly = true});
    const Texts bare = read("Derived", {.qualifiers = false});
    const Texts filtered = read("Derived", {.propertyList = listOf({string("A")})});
    ASSERT_THAT(deep, Contains(R"(A: UINT32 1 [Description="first" propagated] propagated)"));
    EXPECT_THAT(shallow, Not(Contains(HasSubstr("A: "))));
    EXPECT_THAT(bare, Contains("A: UINT32 1 propagated"));
    EXPECT_THAT(filtered, Not(Contains(HasSubstr("B: "))));
    {
        OwnedClass lent;
        ASSERT_EQ(ozmrepGetClass(handle, classPath("Derived"), 0, 1, 0, nullptr, out(lent)), CIM_ERR_SUCCESS);
        // The exchange leaves null in the class, so it holds no pointer to the freed list.
        freeCIMPropertyList(std::exchange(lent->properties, nullptr));
    }
    EXPECT_EQ(read("Derived"), deep);
    EXPECT_EQ(read("Derived", {.localOnly = true}), shallow);
    EXPECT_EQ(read("Derived", {.qualifiers = false}), bare);
    EXPECT_EQ(read("Derived", {.propertyList = listOf({string("A")})}), filtered);

    remove("Derived");
    EXPECT_EQ(read("Derived"), failedWith(CIM_ERR_NOT_FOUND));
    // The same name returns with another description; "second" here would be an answer from before
    // the deletion.
    create("Derived", {.superclass = "Base", .properties = withDescription("B", "third")});
    EXPECT_THAT(read("Derived"), Contains(R"(B: UINT32 1 [Description="third"])"));
}

TEST_F(Classes, KnowTheirAncestors) {
    create("A");
    create("B", {.superclass = "A"});
    create("C", {.superclass = "B"});
    const auto isSubclass = [&](const char16_t* base, const char16_t* derived,
                                const char* nameSpace = kNamespace) {
        // Nine is neither of the two answers, so finding it afterwards shows that a failed call
        // left the result alone.
        uint32_t result = 9;
        const OZMERROR code =
            ozmrepIsSubclassOf(handle, path(nullptr, nameSpace, nullptr), base, derived, &result);
        return std::pair(code, result);
    };

    EXPECT_EQ(isSubclass(u"a", u"C"), std::pair(OZMERROR_SUCCESS, 1U));
    // A class counts as its own subclass.
    EXPECT_EQ(isSubclass(u"B", u"B"), std::pair(OZMERROR_SUCCESS, 1U));
    EXPECT_EQ(isSubclass(u"C", u"A"), std::pair(OZMERROR_SUCCESS, 0U));
    EXPECT_EQ(isSubclass(u"A", u"Missing"), std::pair(OZMERROR_NOT_FOUND, 9U));
    EXPECT_EQ(isSubclass(u"A", u"A", "other"), std::pair(OZMERROR_NOT_FOUND, 9U));
    EXPECT_EQ(isSubclass(u"A", u"A", ""), std::pair(OZMERROR_FAILURE, 9U));
    EXPECT_EQ(isSubclass(u"A", u"A", nullptr), std::pair(OZMERROR_FAILURE, 9U));

    // C comes back without a superclass, so the earlier yes for A and C must turn into a no.
    remove("C");
    create("C");
    EXPECT_EQ(isSubclass(u"A", u"C"), std::pair(OZMERROR_SUCCESS, 0U));
}

TEST_F(Classes, NameTheirProviders) {
    // Gives the provider's name on success and otherwise the error code in decimal, so that one
    // comparison covers both outcomes.
    const auto provider = [&](const char* className) {
        OwnedString name;
        const OZMERROR code = ozmrepGetClassProvider(handle, classPath(className), out(name));
        return code ? std::to_string(code) : shown(name.get());
    };
    const auto asQualifier = [](CIMValue* value) { return listOf({qualifier("provider", value)}); };
    const auto asProperty = [](CIMValue* value) { return listOf({property("Provider", value)}); };
    // As a qualifier, 63 characters are accepted and 64 refused; as a property, 64 are accepted.
    const std::string longest(63, 'q');
    const std::string tooLong(64, 'p');

    // With both present, the qualifier is expected to win over the property.
    create("Both",
           {.qualifiers = asQualifier(textValue(longest.c_str())), .properties = asProperty(textValue("p"))});
    create("Property", {.properties = asProperty(textValue(tooLong.c_str()))});
    EXPECT_EQ(create("Number", {.superclass = "Both", .properties = asProperty(uint32(1))}), CIM_ERR_SUCCESS);
    for (CIMValue* value : {textValue(tooLong.c_str()), uint32(1), none(kTypeString)}) {
        EXPECT_EQ(create("Refused", {.qualifiers = asQualifier(value)}), CIM_ERR_FAILED);
    }

    EXPECT_EQ(provider("both"), longest);
    EXPECT_EQ(provider("Property"), tooLong);
    // Number has a Provider property that is not text, and its superclass Both has a valid
    // provider. The error shows that the superclass's provider is not used instead.
    EXPECT_EQ(provider("Number"), "16");
    EXPECT_EQ(provider("Refused"), "16");
    EXPECT_EQ(provider(nullptr), "5");

    remove("Number");
    EXPECT_EQ(provider("Number"), "16");
    create("Number", {.qualifiers = asQualifier(textValue("second"))});
    EXPECT_EQ(provider("Number"), "second");
}

TEST_F(Classes, NamesOnBothSidesOfTheRoomKeepTheirOrder) {
    // The names consist of one repeated letter, so each is a prefix of the longer ones and only
    // length decides their order. They are created out of order, with lengths on both sides of 32
    // and 64.
    const std::vector<size_t> lengths = {300, 31, 64, 32, 63, 65};
    CIMList* properties = newCIMPropertyList();
    for (const size_t length : lengths) {
        const std::string name(length, 'n');
        ASSERT_EQ(declare(name.c_str(), none(kTypeBoolean)), CIM_ERR_SUCCESS);
        ASSERT_EQ(create(name.c_str()), CIM_ERR_SUCCESS);
        appendToList(properties, property(name.c_str(), uint32(1), listOf({flag(name.c_str(), true)})));
    }
    // "o" sorts after every run of "n", which is why it closes the list of expected names.
    create("o", {.properties = properties});
    reopen();
    collectAndChurn();

    Texts names;
    Texts lines = {"o"};
    for (const size_t length : {31, 32, 63, 64, 65, 300}) {
        // The upper-case form must find the stored name at each length, including the longest.
        EXPECT_EQ(create(std::string(length, 'N').c_str()), CIM_ERR_ALREADY_EXISTS);
        EXPECT_EQ(declare(std::string(length, 'N').c_str(), uint32(1)), CIM_ERR_FAILED) << "it is in use";
        names.emplace_back(length, 'n');
        lines.push_back(names.back() + ": UINT32 1 [" + names.back() + "=TRUE]");
    }
    names.emplace_back("o");
    EXPECT_EQ(classNames(nullptr, true), names);
    EXPECT_EQ(read("o"), lines);
}

/// Thirty lines of descent, with texts and arrays of many blocks now and then.
CIMClass* generatedClass(int number) {
    const std::string name = "C" + std::to_string(number);
    // True for 7, 57, 107 and so on, six of the 300 classes.
    const bool large = number % 50 == 7;
    std::string description = name;
    // The four characters take 2, 3, 4 and 1 bytes in UTF-8 and five units in UTF-16, one being a
    // surrogate pair. A large class thus gets 20,000 bytes of them, the others between none and
    // eight repeats.
    for (int i = 0; i < (large ? 2000 : number % 9); ++i) description += "é€𝄞x";
    CIMList* valueMap = newCIMValueList();
    for (int i = 0; i < (large ? 1000 : 3); ++i) {
        // Every third text is empty: three values give "0", "" and "2". The temporary string lives
        // until the end of the statement, so its pointer is valid during the call.
        appendToList(valueMap, textValue(i % 3 == 1 ? "" : std::to_string(i).c_str()));
    }
    // Prefixing the class name keeps members from overriding inherited ones. _A is listed before
    // _B because the test compares this order with the stored one.
    CIMList* properties =
        listOf({property((name + "_A").c_str(), uint32(number),
                         listOf({qualifier("ValueMap", newCIMValue(arrayOf(kTypeString), valueMap))})),
                property((name + "_B").c_str(), referenceTo("C0"), described(description.c_str()))});
    // C37 descends from C7. Below 30 the computed name, such as C-30, is not used and the class
    // has no superclass.
    const std::string superclass = "C" + std::to_string(number - 30);
    return newCIMClass(string(name.c_str()), nullptr, number < 30 ? nullptr : string(superclass.c_str()),
                       described(description.c_str()), properties, nullptr);
}

/// The lines of a class's properties as its subclasses read them: propagated, with their qualifiers.
Texts inheritedMembersOf(CIMClass* cimClass) {
    for (CIMProperty* property : elements<CIMProperty>(cimClass->properties)) {
        setPropertyPropagated(property, 1);
        for (CIMQualifier* qualifier : elements<CIMQualifier>(property->qualifiers))
            qualifier->propagated = 1;
    }
    Texts lines = linesOf(cimClass);
    lines.erase(lines.begin());
    return lines;
}

TEST_F(Classes, ASchemaOutlivesItsProcess) {
    constexpr int kClasses = 300;
    // The parent closes its handle first, as the child opens and closes the repository itself.
    close();
    ASSERT_EQ(inChildProcess([&] {
                  open();
                  // Rising numbers ensure that the superclass, 30 lower, already exists.
                  for (int i = 0; i < kClasses; ++i) {
                      ASSERT_EQ(ozmrepCreateClass(handle, classPath(nullptr), generatedClass(i)),
                                CIM_ERR_SUCCESS);
                  }
                  ASSERT_EQ(close(), OZMERROR_SUCCESS);
              }),
              0);
    open();

    const ForcedCollections collections;
    std::vector<Texts> inherited;
    for (int i = 0; i < kClasses; ++i) {
        const std::string name = "C" + std::to_string(i);
        const Texts local = linesOf(generatedClass(i));
        ASSERT_EQ(read(name.c_str(), {.localOnly = true}), local);
        Texts deep = local;
        // While class i is checked, its entry holds only the lines of its ancestors. The
        // conditional yields a copy, so growing the vector cannot invalidate the source.
        inherited.push_back(i >= 30 ? inherited[i - 30] : Texts());
        // Inherited lines go between the heading and the class's own members, oldest ancestor
        // first: C67 shows those of C7, then C37, then its own.
        deep.insert(deep.begin() + 1, inherited[i].begin(), inherited[i].end());
        ASSERT_EQ(read(name.c_str()), deep);
        // Added only after the comparison, so that class i + 30 finds these members as inherited.
        // A newly generated class is used because the marking alters it.
        const Texts members = inheritedMembersOf(generatedClass(i));
        inherited[i].insert(inherited[i].end(), members.begin(), members.end());
    }
}

}  // namespace
}  // namespace kelvor::test
