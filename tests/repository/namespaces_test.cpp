// Namespaces, and the qualifier types that they declare.
#include "fixture.h"

namespace kelvor::test {
namespace {

// Takes the namespace first, unlike classPath(name, nameSpace). Without a name the path stands for
// the namespace itself.
CIMObjectPath* named(const char* nameSpace, const char* name = nullptr) {
    return path(nullptr, nameSpace, name);
}

class Namespaces : public RepositoryTest {
protected:
    // A failed enumeration comes back as its status line, so it cannot be mistaken for an empty
    // list.
    Texts names() const {
        return collectNames(
            [&](OZMENUMERATOR** items) { return ozmrepEnumerateNamespaces(handle, nullptr, items); });
    }
};

TEST_F(Namespaces, AreCreatedListedAndDeleted) {
    const std::string longName(100, 'z');
    for (const char* name : {"b", longName.c_str(), "A", "interop", "root/cimv2/interop"}) {
        EXPECT_EQ(ozmrepCreateNamespace(handle, named(name)), CIM_ERR_SUCCESS);
    }
    // Names of namespaces are compared without regard to case, so this one is taken. An empty name
    // and a null one are both refused, but with different codes.
    EXPECT_EQ(ozmrepCreateNamespace(handle, named("ROOT/TEST")), CIM_ERR_ALREADY_EXISTS);
    EXPECT_EQ(ozmrepCreateNamespace(handle, named("")), CIM_ERR_INVALID_PARAMETER);
    EXPECT_EQ(ozmrepCreateNamespace(handle, named(nullptr)), CIM_ERR_FAILED);
    // Closing and opening again makes the list below come from what was stored.
    reopen();
    // The list is sorted, not in order of creation: b was made before A. What was created as
    // root/cimv2/interop is listed as /interop and stays distinct from plain interop.
    EXPECT_THAT(names(), ElementsAre("/interop", "A", "b", "interop", kNamespace, longName));

    create("Disk");
    // A namespace that still holds a class cannot be deleted; once Disk is removed, the loop below
    // may delete it.
    EXPECT_EQ(ozmrepDeleteNamespace(handle, named(kNamespace)), CIM_ERR_NAMESPACE_NOT_EMPTY);
    EXPECT_EQ(ozmrepDeleteNamespace(handle, named("c")), CIM_ERR_NOT_FOUND);
    EXPECT_EQ(ozmrepDeleteNamespace(handle, named("")), CIM_ERR_FAILED);
    remove("Disk");
    // Deletes by the names as listed, so /interop must be accepted in that form as well.
    for (const std::string& name : names()) {
        EXPECT_EQ(ozmrepDeleteNamespace(handle, named(name.c_str())), CIM_ERR_SUCCESS);
    }
    // With the last namespace gone the enumeration fails, rather than succeeding with an empty
    // list.
    EXPECT_EQ(names(), failedWith(CIM_ERR_NOT_FOUND));
    EXPECT_EQ(create("Disk"), CIM_ERR_INVALID_NAMESPACE);
}

TEST_F(Namespaces, KeepTheirClassesAndDeclarationsApart) {
    ozmrepCreateNamespace(handle, named("other"));
    create("Disk");
    // Carries a Key qualifier into a namespace where nothing has declared Key. The class is
    // accepted, but the qualifier is not kept.
    CIMClass* disk =
        newCIMClass(string("DISK"), nullptr, nullptr, listOf({flag("Key", true)}), nullptr, nullptr);
    ASSERT_EQ(ozmrepCreateClass(handle, named("other"), disk), CIM_ERR_SUCCESS);

    OwnedClass found;
    ASSERT_EQ(ozmrepGetClass(handle, named("OTHER", "disk"), 0, 1, 0, nullptr, out(found)), CIM_ERR_SUCCESS);
    // Qualifiers were asked for, so the bare line shows that Key is absent from the stored class
    // and was not just left out of the answer.
    EXPECT_THAT(linesOf(found.get()), ElementsAre("DISK"));
    // The namespace is given as it was created, not as the request spelt it.
    EXPECT_EQ(shown(getClassNameSpace(found.get())), "other");
    EXPECT_THAT(read("disk"), ElementsAre("Disk"));
}

class QualifierTypes : public RepositoryTest {
protected:
    static std::string describe(const CIMQualifierType* declaration) {
        return shown(declaration->name) + ": " + typed(declaration->value) + " flavors " +
               std::to_string(declaration->flavors) + " scope " + std::to_string(declaration->scope);
    }

    Texts get(const char16_t* name, const char* nameSpace = kNamespace) const {
        OwnedQualifierType found;
        const uint32_t status = ozmrepGetQualifierType(handle, named(nameSpace), name, out(found));
        return status ? failedWith(status) : Texts{describe(found.get())};
    }

    Texts all(const char* nameSpace) const {
        return collect<CIMQualifierType>(
            [&](OZMENUMERATOR** items) {
                return ozmrepEnumerateQualifierTypes(handle, named(nameSpace), items);
            },
            describe);
    }

    // The path carries the name of the qualifier type in the place of a class name.
    uint32_t undeclare(const char* name) const { return ozmrepDeleteQualifierType(handle, classPath(name)); }
};

TEST_F(QualifierTypes, AreDeclaredReplacedAndListedByName) {
    const std::string longText(500, 't');
    // Replaces the declaration of Description, and the new spelling comes with it: the list below
    // has description and no second entry.
    EXPECT_EQ(declare("description", textValue(longText.c_str()), kFlavorTranslate), CIM_ERR_SUCCESS);
    EXPECT_EQ(declare("abstract", uint32(3)), CIM_ERR_SUCCESS);
    EXPECT_EQ(undeclare("VALUEMAP"), CIM_ERR_SUCCESS);
    reopen();

    // Sorted without regard to case, or Key and Override would come before abstract. The flavors
    // follow from the declarations: 8 is the default kFlavorToSubclass, 16 kFlavorTranslate and 4
    // kFlavorRestricted.
    EXPECT_THAT(all(kNamespace), ElementsAre("abstract: UINT32 3 flavors 8 scope 511",
                                             "description: STRING \"" + longText + "\" flavors 16 scope 511",
                                             "Key: BOOLEAN (null) flavors 8 scope 511",
                                             "Override: STRING (null) flavors 4 scope 511"));
    EXPECT_THAT(get(u"ABSTRACT"), ElementsAre("abstract: UINT32 3 flavors 8 scope 511"));
    EXPECT_EQ(declare("Sample", uint32(1)), CIM_ERR_SUCCESS);
    EXPECT_THAT(get(u"Sample"), ElementsAre("Sample: UINT32 1 flavors 8 scope 511"));
    EXPECT_EQ(declare("Sample", uint32(2)), CIM_ERR_SUCCESS);
    EXPECT_THAT(get(u"Sample"), ElementsAre("Sample: UINT32 2 flavors 8 scope 511"));
    EXPECT_EQ(undeclare("Sample"), CIM_ERR_SUCCESS);
    EXPECT_EQ(get(u"Sample"), failedWith(CIM_ERR_NOT_FOUND));

    // It has kept its place among the declarations, which orders the qualifiers.
    create("A", {.qualifiers = listOf({flag("Abstract", true), qualifier("Description", textValue("d"))})});
    // The class wrote Abstract and Description; both come back in the spelling of their
    // declarations.
    EXPECT_THAT(read("A"), ElementsAre(R"(A [description="d"] [abstract=TRUE])"));
}

TEST_F(QualifierTypes, SayWhatIsMissing) {
    ozmrepCreateNamespace(handle, named("empty"));
    // A namespace without declarations gives an empty list, whereas a namespace that does not
    // exist gives an error.
    EXPECT_THAT(all("empty"), IsEmpty());
    EXPECT_EQ(all("missing"), failedWith(CIM_ERR_INVALID_NAMESPACE));
    EXPECT_EQ(get(u"Key", "missing"), failedWith(CIM_ERR_INVALID_NAMESPACE));
    EXPECT_EQ(get(u"Key", "empty"), failedWith(CIM_ERR_NOT_FOUND));
    EXPECT_EQ(undeclare("Missing"), CIM_ERR_NOT_FOUND);
    EXPECT_EQ(undeclare(nullptr), CIM_ERR_FAILED);
    EXPECT_EQ(declare("", uint32(1)), CIM_ERR_INVALID_PARAMETER);
    EXPECT_EQ(declare("Key", none(kTypeObject)), CIM_ERR_FAILED);
    // The refused declaration above has left the earlier one in place.
    EXPECT_THAT(get(u"Key"), ElementsAre("Key: BOOLEAN (null) flavors 8 scope 511"));
}

TEST_F(QualifierTypes, StayWhileAQualifierUsesThem) {
    // Builds new lists at each call, because create hands them over to a class that it frees.
    // ValueMap sits on a property and In on a parameter of a method, so uses must be found at
    // every depth of the class.
    const auto user = [] {
        return ClassParts{
            .properties = listOf({property(
                "Q", uint32(1), listOf({qualifier("ValueMap", array(kTypeString, {textValue("1")}))}))}),
            .methods = listOf(
                {method("M", kTypeUint8, listOf({property("P", uint32(1), listOf({flag("In", true)}))}))})};
    };
    declare("In", none(kTypeBoolean));
    create("A", user());
    // Methods come last in the lines of a class, so back() is the line of M with its parameter.
    EXPECT_THAT(read("A").back(), testing::HasSubstr("[In=TRUE]"));
    // A change of spelling alone counts as a change, and is refused while A uses the type.
    EXPECT_EQ(declare("IN", none(kTypeBoolean)), CIM_ERR_FAILED);
    EXPECT_EQ(undeclare("In"), CIM_ERR_FAILED);
    // Declared again as it stands it changes nothing, so it may be; any real change is refused.
    EXPECT_EQ(declare("In", none(kTypeBoolean)), CIM_ERR_SUCCESS);
    // Flavors, default value and type are changed one at a time, so that each is shown to be
    // enough for a refusal.
    EXPECT_EQ(declare("In", none(kTypeBoolean), kFlavorRestricted), CIM_ERR_FAILED);
    EXPECT_EQ(declare("In", number(kTypeBoolean, 0U)), CIM_ERR_FAILED);
    EXPECT_EQ(declare("In", none(kTypeUint8)), CIM_ERR_FAILED);
    EXPECT_THAT(get(u"In"), ElementsAre("In: BOOLEAN (null) flavors 8 scope 511"));
    EXPECT_EQ(declare("ValueMap", none(arrayOf(kTypeString))), CIM_ERR_SUCCESS);

    // With its last user gone the type is free again. The new class still writes In, but reads
    // back as IN, the spelling now declared.
    remove("A");
    EXPECT_EQ(declare("IN", none(kTypeBoolean)), CIM_ERR_SUCCESS);
    create("A", user());
    EXPECT_THAT(read("A").back(), testing::HasSubstr("[IN=TRUE]"));
    remove("A");
    EXPECT_EQ(undeclare("In"), CIM_ERR_SUCCESS);
}

}  // namespace
}  // namespace kelvor::test
