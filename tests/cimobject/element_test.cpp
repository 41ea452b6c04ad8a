// Qualifiers, properties, methods and classes, and the member operations under them.
#include "support/model/builders.h"
#include "support/model/shown.h"

namespace kelvor::test {
namespace {

TEST(Member, NullIsTakenOnlyWhereItIsAllowed) {
    CIMString* name = string("old");
    // A refused null leaves the member as it was.
    EXPECT_FALSE(setStringMember(&name, nullptr, /*allowNull=*/0));
    // Assigning a member to itself must not free the text that it is about to keep.
    EXPECT_TRUE(setStringMember(&name, name, /*allowNull=*/0));
    EXPECT_EQ(shown(name), "old");
    EXPECT_TRUE(setStringMember(&name, nullptr, /*allowNull=*/1));
    EXPECT_TRUE(getValidStringMember(&name, name, /*allowNull=*/0));
    EXPECT_EQ(shown(name), "<no text>");

    CIMValue* value = uint32(1);
    EXPECT_TRUE(setValueMember(&value, value, kTypeString, /*allowNull=*/0));
    EXPECT_EQ(shown(value), "1");
    // A null value is replaced by a null CIMValue of the requested type, which is why it is
    // accepted although allowNull is 0.
    EXPECT_TRUE(setValueMember(&value, nullptr, kTypeString, /*allowNull=*/0));
    EXPECT_EQ(value->type, kTypeString);
    EXPECT_TRUE(value->isNull);

    CIMList* list = nullptr;
    EXPECT_FALSE(getValidListMember(&list, nullptr, kListValue, /*allowNull=*/0));
    // A missing qualifier list becomes an empty list of that kind, while a missing value list is
    // refused above.
    EXPECT_TRUE(getValidListMember(&list, nullptr, kListQualifier, /*allowNull=*/0));
    // The refusal must not disturb the list made by the line before.
    EXPECT_FALSE(setListMember(&list, nullptr, /*allowNull=*/0, freeCIMQualifierList));
    EXPECT_EQ(getListType(list), kListQualifier);
}

// The owners free these arguments at the end of the test. A failing constructor that freed or kept
// one of them would make the reads below, or that second free, touch released memory.
TEST(Member, AConstructorThatFailsLeavesItsArgumentsToTheCaller) {
    const OwnedString name(string("name"));
    const OwnedValue value(textValue("value"));
    const OwnedList<CIMQualifier> qualifiers(listOf({newQualifierKey()}));
    EXPECT_EQ(newQualifier(name.get(), 0, nullptr, kTypeNull, 0), nullptr);
    EXPECT_EQ(newQualifier(nullptr, 0, value.get(), kTypeString, 0), nullptr);
    EXPECT_EQ(newQualifierType(name.get(), 0, value.get(), kTypeString, 0, /*scope=*/0x200), nullptr);
    EXPECT_EQ(newProperty(name.get(), name.get(), nullptr, kTypeInvalid, qualifiers.get(), 0), nullptr);
    EXPECT_EQ(newPropertyKey(nullptr, name.get(), value.get()), nullptr);
    EXPECT_EQ(newMethod(nullptr, name.get(), 0, qualifiers.get(), kTypeUint8, nullptr), nullptr);
    EXPECT_EQ(shown(name.get()), "name");
    EXPECT_EQ(shown(value.get()), R"("value")");
    EXPECT_EQ(getLength(qualifiers.get()), 1U);
}

TEST(Qualifier, KeyAndAssociationAsStringsAreTrue) {
    // For these two names a string given at creation is replaced by TRUE, whatever it says. "Keys"
    // shows that the whole name has to match.
    EXPECT_EQ(shown(qualifier("key", textValue("false"))->value), "TRUE");
    EXPECT_EQ(shown(qualifier("Association", textValue("no"))->value), "TRUE");
    EXPECT_EQ(shown(qualifier("Keys", textValue("no"))->value), R"("no")");

    const OwnedQualifier association(flag("Association", false));
    EXPECT_FALSE(isBoolQualEnabled(association.get()));
    // Setting the value later does not convert it, and a copy keeps the string too.
    setQualifierValue(association.get(), textValue("no"));
    EXPECT_EQ(shown(copyOf(association.get())->value), R"("no")");

    const OwnedQualifier isKey(newQualifierKey());
    setQualifierValue(isKey.get(), textValue("no"));
    void* data = nullptr;
    // A key qualifier refuses to be read as a string and still counts as enabled, although its
    // value was set to "no".
    EXPECT_EQ(shown(getValueOfQualifier(isKey.get(), &data, kTypeString)), "13 Qualifier type mismatch");
    EXPECT_TRUE(isBoolQualEnabled(isKey.get()));
}

TEST(Qualifier, TakesTheDefaultsOfItsType) {
    OwnedQualifierType original(newQualifierType(string("Key"), kFlavorRestricted | kFlavorTranslate,
                                                 textValue("x"), kTypeString, 1, kScopeIndication));
    const OwnedQualifierType declaration = copyOf(original.get());
    // The original goes first, so the checks below also prove that the copy owns its parts.
    original.reset();
    EXPECT_EQ(shown(declaration->value), R"("x")");
    EXPECT_TRUE(isQualifierTypeScopeIndication(declaration.get()));
    EXPECT_FALSE(isQualifierTypeScopeAny(declaration.get()));

    // The default is the string "x", but the name is Key, so the qualifier made from it holds
    // TRUE.
    const OwnedQualifier made(newQualifierFromType(declaration.get()));
    EXPECT_EQ(shown(made->name), "Key");
    EXPECT_EQ(shown(made->value), "TRUE");
    EXPECT_EQ(made->flavors, kFlavorRestricted | kFlavorTranslate);
    EXPECT_TRUE(isQualifierPropagated(made.get()));
}

TEST(Property, OnlyRemovingKeyEndsItsBeingAKey) {
    const OwnedProperty owner(property("p", nullptr, listOf({flag("Key", false), flag("Read", true)})));
    CIMProperty* subject = owner.get();
    // A Key qualifier whose value is false does not make the property a key.
    EXPECT_FALSE(propertyIsKey(subject));
    setPropertyKey(subject);
    EXPECT_EQ(shown(propertyRemoveQualifer(subject, string("read"))), "0");
    // The qualifier is already gone, and 6 is the code for not found.
    EXPECT_EQ(shown(propertyRemoveQualifer(subject, string("read"))), "6");
    EXPECT_TRUE(propertyIsKey(subject));
    // The name passed in belongs to the very qualifier being removed.
    propertyRemoveQualifer(subject, propertyGetQualifier(subject, qualifierGetKeyString())->name);
    EXPECT_FALSE(propertyIsKey(subject));

    // An empty string under KEY still makes a key. The false flag added next replaces that
    // qualifier, as names ignore case, but does not take the key mark away.
    propertyAddQualifier(subject, qualifier("KEY", textValue("")));
    propertyAddQualifier(subject, flag("key", false));
    EXPECT_EQ(getLength(subject->qualifiers), 1U);
    EXPECT_EQ(subject->flags, kPropertyKey);
}

TEST(Property, AStrippedCopyKeepsAKeyThatWasNeverAskedFor) {
    CIMProperty* original = newProperty(string("p"), string("Base"), uint32(1), kTypeUint32, nullptr, 1);
    // Assigned straight to the member, the list bypasses propertyAddQualifier(), and nothing asks
    // whether the property is a key before the copy is made. The copy must therefore work that out
    // from the list before dropping it.
    original->qualifiers = listOf({newQualifierKey(), flag("Override", false)});
    const CIMProperty* copy =
        getCIMPropertyAt(copyCIMPropertyListNoQualifiersOrOrigin(listOf({original})), 0);
    EXPECT_EQ(copy->flags, kPropertyKey | kPropertyPropagated);
    EXPECT_EQ(copy->qualifiers, nullptr);
    EXPECT_EQ(copy->classOrigin, nullptr);
    // The mere presence of Override counts, even with the value false.
    EXPECT_TRUE(propertyIsOverride(original));
}

TEST(Keys, AnInstanceIsComparedWithTheKeysOfItsClass) {
    const CIMList* declared = listOf({key("a", uint32(1)), property("x", nullptr), key("b", uint32(2))});
    // Names match in any case, and the class's non-key "x" is not asked for. Strict mode also
    // wants the submitted property marked as a key. A missing property, another type and another
    // value give 12, 13 and 6.
    const struct {
        CIMProperty* second;
        uint32_t strict;
        const char* result;
    } cases[] = {
        {key("B", uint32(2)), 1, "0"},
        {property("b", uint32(2)), 0, "0"},
        {property("b", uint32(2)), 1, "1 Sumbitted Instance does not have property 'b' as key"},
        {key("c", uint32(2)), 0, "12 Submitted Instance does not contain property 'b'"},
        {key("b", textValue("2")), 0, "13 Property 'b' is type '4', submitted instance has type '8'"},
        {key("b", uint32(3)), 0, "6"},
    };
    for (const auto& [second, strict, result] : cases)
        EXPECT_EQ(shown(comparePropertyListKeys(declared, listOf({key("a", uint32(1)), second}), strict)),
                  result);

    EXPECT_TRUE(compareKeyInPropertyList(property("A", uint32(1)), declared, /*keysOnly=*/0));
    // With keysOnly set, the equal value is not enough, because the submitted "A" is not marked as
    // a key.
    EXPECT_FALSE(compareKeyInPropertyList(property("A", uint32(1)), declared, /*keysOnly=*/1));
}

TEST(Keys, AreMarkedFromTheClass) {
    const CIMList* declared = listOf({key("a", nullptr), key("b", nullptr), property("x", nullptr)});
    CIMList* given = listOf({property("x", uint32(1)), property("B", uint32(2))});
    EXPECT_EQ(shown(markPrimaryKeys(given, nullptr, 0, u"C")), "1 Class 'C' has no keys");
    // Strict mode fails on the missing "a".
    EXPECT_EQ(shown(markPrimaryKeys(given, declared, 1, u"C")), "4 Class 'C' Missing property key 'a'");
    // Neither failure may leave a mark behind, not even on "B", which the class does declare.
    EXPECT_TRUE(isEmptyCIMList(getKeyProperties(given)));
    // Without strict mode the missing "a" is passed over and "B" is marked; "x" is no key in the
    // class and stays unmarked.
    EXPECT_EQ(shown(markPrimaryKeys(given, declared, 0, u"C")), "0");
    EXPECT_EQ(shownProperties(getKeyProperties(given)), "B=2");
    EXPECT_TRUE(isEmptyCIMList(getKeyProperties(nullptr)));
    EXPECT_EQ(copyCIMPropertyListKeys(nullptr), nullptr);
}

TEST(Method, ACopyOverridesOnlyByItsQualifier) {
    const OwnedMethod method(newMethod(string("m"), nullptr, 1, nullptr, kTypeInvalid, nullptr));
    // This mark belongs to the method object alone and is lost in a copy, whereas the qualifier
    // added below is copied and counts even when false.
    EXPECT_TRUE(methodIsOverride(setMethodOverride(method.get())));
    EXPECT_FALSE(methodIsOverride(copyOf(method.get()).get()));
    methodAddQualifier(method.get(), flag("override", false));
    EXPECT_TRUE(methodIsOverride(copyOf(method.get()).get()));
}

TEST(Method, AParameterReplacesItsNamesakeInPlace) {
    const OwnedMethod method(newMethod(string("m"), nullptr, 0, nullptr, kTypeUint32, nullptr));
    // Removing from a method without parameters reports not found and does not create a list.
    EXPECT_EQ(shown(methodRemoveParameter(method.get(), string("a"))), "6");
    EXPECT_EQ(method->parameters, nullptr);
    // "A" takes the place of "a", so the order becomes A, b, c.
    for (const char* name : {"a", "b", "c", "A"}) methodAddParameter(method.get(), property(name, uint32(1)));
    // This parameter is already in the list; putting it in its own place must not free it.
    methodAddParameter(method.get(), methodGetParameter(method.get(), string("c")));
    EXPECT_EQ(shown(methodRemoveParameter(method.get(), string("B"))), "0");
    EXPECT_EQ(shownProperties(method->parameters), "A=1,c=1");
}

TEST(Class, IsNeverBothAbstractAndKeyed) {
    // An abstract qualifier handed to the constructor does not make the class abstract; only
    // adding a true one later does.
    const OwnedClass owner(
        newCIMClass(string("C"), nullptr, nullptr, listOf({newQualifierAbstract()}), nullptr, nullptr));
    CIMClass* cimClass = owner.get();
    EXPECT_FALSE(isClassAbstract(cimClass));
    EXPECT_EQ(shown(classAddQualifier(cimClass, flag("abstract", false))), "0");
    EXPECT_FALSE(isClassAbstract(cimClass));
    EXPECT_EQ(shown(classAddQualifier(cimClass, newQualifierAbstract())), "0");
    EXPECT_TRUE(isClassAbstract(copyOf(cimClass).get()));
    EXPECT_FALSE(isClassKeyed(cimClass));

    // Adding a key property ends the abstract state, as the last check confirms.
    classAddProperty(cimClass, key("k", nullptr));
    EXPECT_TRUE(isClassKeyed(cimClass));
    // A refused qualifier stays with the caller, so an owner holds it here.
    const OwnedQualifier refused(newQualifierAbstract());
    EXPECT_EQ(shown(classAddQualifier(cimClass, refused.get())),
              "1 Class has keys, can not add abstract qualifier");
    EXPECT_EQ(shown(classAddQualifier(cimClass, nullptr)), "4 Qualifier is NULL");
    EXPECT_FALSE(isClassAbstract(cimClass));
}

TEST(Class, AReferenceMakesAnAssociation) {
    const auto reference = [] { return property("r", newCIMValueNULL(kTypeReference)); };
    // The constructor finds the association from a null reference; the type alone decides.
    EXPECT_TRUE(
        newCIMClass(string("C"), nullptr, nullptr, nullptr, listOf({reference()}), nullptr)->isAssociation);

    const OwnedClass cimClass(newCIMClassEmpty());
    classAddProperty(cimClass.get(), property("p", nullptr));
    EXPECT_FALSE(isClassAssociation(cimClass.get()));
    // Appending to the list directly goes round classAddProperty(), so isClassAssociation() has to
    // look at the properties themselves.
    appendToCIMPropertyList(cimClass->properties, reference());
    EXPECT_TRUE(isClassAssociation(cimClass.get()));
}

TEST(Class, ACopyNeedsANameAndDropsTheHost) {
    const OwnedClass cimClass(newCIMClassEmpty());
    // The class has no name yet, so no copy is made.
    EXPECT_EQ(copyCIMClass(cimClass.get()), nullptr);
    setObjectPathName(cimClass->objectPath, string("C"));
    setObjectPathHost(cimClass->objectPath, string("h"));
    EXPECT_EQ(shown(copyOf(cimClass.get())->objectPath), ":C");
    // Making an object path also takes a namespace, which the next line supplies.
    EXPECT_EQ(newObjectPathFromClass(cimClass.get()), nullptr);
    setClassNameSpace(cimClass.get(), string("root/cimv2/interop"));
    EXPECT_EQ(shown(newObjectPathFromClass(cimClass.get())), "/interop:C");
}

}  // namespace
}  // namespace kelvor::test
