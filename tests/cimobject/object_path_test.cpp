// Paths, and instances, whose keys must stay in step with those of their paths.
#include "support/model/builders.h"
#include "support/model/captured_log.h"
#include "support/model/shown.h"

namespace kelvor::test {
namespace {

// The type and the text follow different rules. A host with a class has type Class but no valid
// text, while a host alone has a text but type Invalid.
TEST(ObjectPath, TypeAndTextByTheMembersPresent) {
    using enum CIMPathType;
    const struct {
        // Each letter adds one part to the path: h the host, n the namespace, c the class and k
        // two keys.
        std::string_view members;
        CIMPathType type;
        const char* text;
    } cases[] = {
        {"hnck", Instance, R"(//h/root/cimv2:C.k="v",n=1)"},
        {"nck", Instance, R"(/root/cimv2:C.k="v",n=1)"},
        {"ck", Instance, R"(:C.k="v",n=1)"},
        {"nc", Class, "/root/cimv2:C"},
        {"c", Class, ":C"},
        {"n", Namespace, "/root/cimv2"},
        {"h", Invalid, "//h"},
        {"hc", Class, "4 Illegal ObjectPath: Namespace cannot be NULL if host, classname are specified"},
        {"nk", Invalid, "4 Illegal ObjectPath: Class cannot be NULL if namespace, keys are specified"},
        {"hk", Invalid,
         "4 Illegal ObjectPath: Namespace, classname cannot be NULL if host, keys are specified"},
        {"k", Invalid, "4 Illegal ObjectPath: Host, namespace, class cannot all be NULL"},
        {"", Invalid, "4 Illegal ObjectPath: Host, namespace, class cannot all be NULL"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.members);
        const auto has = [&](char member) { return row.members.find(member) != row.members.npos; };
        // A missing class is passed as empty text, but a missing namespace or host as null.
        const OwnedPath made(newClassObjectPathFromWide(
            has('c') ? u"C" : u"", has('n') ? u"//root/cimv2" : nullptr, has('h') ? u"h" : nullptr));
        made->keys =
            has('k') ? listOf({key("k", textValue("v")), key("n", uint32(1))}) : newCIMPropertyList();
        // The checks read the copy, so a part that copying loses would show up too.
        const OwnedPath copy = copyOf(made.get());
        EXPECT_EQ(getObjectPathType(copy.get()), row.type);
        EXPECT_EQ(shown(copy.get()), row.text);
        // Validity asks for namespace and class only: nc passes without keys, while ck fails
        // although its type is Instance.
        EXPECT_EQ(isValidInstanceObjectPath(copy.get()), has('n') && has('c'));
    }
}

TEST(ObjectPath, TwoSpellingsAreRewritten) {
    EXPECT_EQ(shown(path(nullptr, "Root/CIMv2/Interop", "C")->nameSpace), "/interop");
    // The class __namespace is renamed when the path is built, and its namespace changes from root
    // to interop with it.
    EXPECT_EQ(shown(path(nullptr, "root", "__namespace")), "/interop:CIM_Namespace");

    const OwnedPath edited(path(nullptr, "root", "C"));
    // Setting the name later does not rewrite it, whereas the namespace setter below does.
    setObjectPathName(edited.get(), string("__Namespace"));
    EXPECT_EQ(shown(edited.get()), "/root:__Namespace");
    setObjectPathNameSpace(edited.get(), string("root/cimv2/interop"));
    EXPECT_EQ(shown(edited->nameSpace), "/interop");

    // Writing into the stored string goes around the setter, so the old spelling stays in edited
    // while the copy ends up with /interop.
    setCIMString(edited->nameSpace, u"ROOT/CIMV2/INTEROP");
    const OwnedPath copy = copyOf(edited.get());
    EXPECT_EQ(shown(getObjectPathNameSpace(copy.get())), "/interop");
    EXPECT_FALSE(isObjectPathEqual(edited.get(), copy.get(), 1)) << "equality reads what is stored";
    // The argument is the very string being replaced, so the setter has to read it before letting
    // go of it.
    setObjectPathNameSpace(edited.get(), edited->nameSpace);
    EXPECT_TRUE(isObjectPathEqual(edited.get(), copy.get(), 1));
}

TEST(ObjectPath, Equality) {
    const auto keyed = [](std::initializer_list<CIMProperty*> keys) {
        return path("h", "ns", "C", listOf(keys));
    };
    const CIMObjectPath* original = keyed({key("a", uint32(1)), key("b", textValue("x"))});
    // Differs from the original in host, letter case, key order and the case of a text value, none
    // of which may matter.
    CIMObjectPath* same = path("other", "NS", "c", listOf({key("B", textValue("X")), key("a", uint32(1))}));
    EXPECT_TRUE(isObjectPathEqual(original, same, /*ignoreOrigin=*/0));
    // The key is looked up as A but named a. An origin on one side only makes the paths unequal
    // unless origins are ignored.
    setPropertyOrigin(objectPathGetKey(same, string("A")), string("Base"));
    EXPECT_FALSE(isObjectPathEqual(original, same, /*ignoreOrigin=*/0));
    EXPECT_TRUE(isObjectPathEqual(original, same, /*ignoreOrigin=*/1));

    // The less obvious pairs are an empty key list against no key list, and a null namespace
    // against an empty one. Neither pair counts as equal.
    const std::pair<const CIMObjectPath*, const CIMObjectPath*> different[] = {
        {original, keyed({key("a", uint32(2)), key("b", textValue("x"))})},
        {original, keyed({key("a", uint32(1)), key("c", textValue("x"))})},
        {original, keyed({key("a", uint32(1))})},
        {original, nullptr},
        {keyed({}), path("h", "ns", "C")},
        {path(nullptr, "ns", "C"), path(nullptr, "ns", "D")},
        {path(nullptr, nullptr, "C"), newClassObjectPathFromWide(u"C", u"", nullptr)},
    };
    // Both orders are tried because a comparison that walks only the keys of its first argument
    // would accept a path with fewer keys on that side.
    for (const auto& [a, b] : different) {
        EXPECT_FALSE(isObjectPathEqual(a, b, 1)) << shown(b);
        EXPECT_FALSE(isObjectPathEqual(b, a, 1)) << shown(b);
    }
}

TEST(ObjectPath, NullIsRefusedAndLogged) {
    const CapturedLog log(kLogError);
    EXPECT_FALSE(setObjectPathHost(nullptr, nullptr));
    EXPECT_EQ(getObjectPathNameSpace(nullptr), nullptr);
    // Gives Invalid without logging, which is why four calls leave only three messages.
    EXPECT_EQ(getObjectPathType(nullptr), CIMPathType::Invalid);
    EXPECT_EQ(getInstanceName(gc::make<CIMInstance>()), nullptr);
    EXPECT_THAT(log.messages(),
                testing::ElementsAre("CIM_ERR_INVALID_PARAMETER - setObjectPathHost:NULL Pointer passed",
                                     "CIM_ERR_INVALID_PARAMETER - getObjectPathNameSpace:NULL Pointer passed",
                                     "getInstanceName: invalid instance, no embedded objectpath"));
}

// An instance holds its key values twice, in its properties and in its path, and edits through the
// instance functions must change both.
TEST(Instance, KeysOfThePathFollowTheProperties) {
    const OwnedInstance owner(newInstance(string("C"), string("ns"),
                                          listOf({key("b", uint32(1)), property("x", uint32(2)),
                                                  property("a", uint32(3), listOf({newQualifierKey()}))})));
    CIMInstance* instance = owner.get();
    EXPECT_EQ(shown(instance->objectPath), "/ns:C.b=1,a=3");

    // B replaces b in its old position, in the properties and in the path. The plain property y
    // reaches the properties only.
    instanceAddProperty(instance, key("B", uint32(4)));
    instanceAddProperty(instance, property("y", uint32(5)));
    EXPECT_EQ(shown(instance->objectPath), "/ns:C.B=4,a=3");

    EXPECT_FALSE(markInstancePrimaryKey(instance, string("missing")));
    // The new key goes to the end of the path, giving B, a, x, although the properties keep the
    // order B, x, a.
    EXPECT_TRUE(markInstancePrimaryKey(instance, string("X")));
    const uint32_t six = 6;
    // Setting 6 on all three changes a and x in the path as well, while y, which is no key,
    // changes in the properties alone.
    for (const char* name : {"a", "x", "y"})
        setValueOfInstProperty(instance, string(name), &six, kTypeUint32);
    EXPECT_EQ(shown(instance->objectPath), "/ns:C.B=4,a=6,x=6");
    EXPECT_EQ(shownProperties(copyCIMPropertyListKeys(instance->properties)), "B=4,x=6,a=6");
    EXPECT_EQ(shown(instance), "Instance of //ns/C { B=4,x=6,a=6,y=6 }");

    setInstanceHostFromObjectPath(instance, path("h", nullptr, nullptr));
    // The full path carries the host and the keys; the class path built next leaves both out.
    EXPECT_EQ(shown(newObjectPathFromInst(instance)), "//h/ns:C.B=4,a=6,x=6");
    EXPECT_EQ(shown(newClassObjectPathFromInst(instance)), "/ns:C");
}

TEST(Instance, TextNamesWhatIsMissing) {
    const OwnedInstance owner(newInstanceEmpty());
    CIMInstance* instance = owner.get();
    EXPECT_EQ(copyCIMInstanceKeys(instance), nullptr);
    // The namespace is checked before the class, so with both missing only the namespace is named.
    EXPECT_EQ(shown(instance), "4 namespace is NULL");
    setInstanceNameSpace(instance, string("ns"));
    EXPECT_EQ(shown(instance), "4 classname is NULL");
    setInstanceName(instance, string("C"));
    EXPECT_EQ(shown(instance), "Instance of //ns/C {  }");

    CIMProperty* broken = property("p", newCIMValue(kTypeClass, newCIMClassEmpty()));
    instanceAddProperty(instance, broken);
    EXPECT_EQ(shown(instance), "1 Failed to get property 'p': Invalid value type");
    // The change is made through broken after it was added, and the text of the instance follows,
    // so the instance holds this object and not a copy.
    propertyAddValue(broken, nullptr);
    EXPECT_EQ(shown(instance), "1 Property 'p' value not initialized");
}

TEST(Instance, ValuesAreReadByType) {
    const CIMInstance* instance = newInstance(string("C"), string("ns"), listOf({key("n", uint32(7))}));
    void* data = nullptr;
    // Names match without regard to case, so N finds n. The result is a pointer to the value, not
    // the value itself.
    ASSERT_EQ(shown(getValueofPathProperty(instance->objectPath, string("N"), &data, kTypeUint32)), "0");
    EXPECT_EQ(*static_cast<uint32_t*>(data), 7U);
    EXPECT_EQ(shown(getValueOfInstProperty(instance, string("n"), &data, kTypeString)),
              "13 getValueOfProperty - Property 'n' is type '4', expected '8'");
    // The name goes into the message as data and not as part of the format, so %s is repeated
    // literally.
    EXPECT_EQ(shown(getValueOfInstProperty(instance, string("%s"), &data, kTypeString)),
              "12 getValueOfInstProperty - Property '%s' not found");
}

}  // namespace
}  // namespace kelvor::test
