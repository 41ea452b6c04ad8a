// A running object manager with one namespace and the usual qualifier types, and short ways to write
// what is sent to it. What the builders make is left to the collector.
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "support/in_process/running_kelvor.h"
#include "support/model/builders.h"
#include "support/model/shown.h"

namespace kelvor::test {

// Each of the three sets pairs a flavor about overriding with one about propagation. With the
// first, subclasses get the value and may change it; with kFixed they get it and may not; with
// kNotInherited it stays on the class that carries it.
inline constexpr uint32_t kInherited = kFlavorEnableOverride | kFlavorToSubclass;
inline constexpr uint32_t kFixed = kFlavorDisableOverride | kFlavorToSubclass;
inline constexpr uint32_t kNotInherited = kFlavorEnableOverride | kFlavorRestricted;

// The array behind an initializer_list ends with the calling expression, so the builders pass it
// to listOf at once and do not keep it.
template <typename T>
using Some = std::initializer_list<T*>;
using Names = std::vector<std::string>;

// The default value gives the property its type, string, as well as its lack of a value. Pass
// another value to change the type.
inline CIMProperty* declared(const char* name, Some<CIMQualifier> qualifiers = {},
                             CIMValue* value = none(kTypeString)) {
    return property(name, value, listOf(qualifiers));
}

/// As a client declares one: with a class and without a value.
inline CIMProperty* reference(const char* name, const char* target, Some<CIMQualifier> qualifiers = {}) {
    return declared(name, qualifiers, referenceTo(target));
}

inline CIMMethod* method(const char* name, Some<CIMQualifier> qualifiers = {},
                         Some<CIMProperty> parameters = {}) {
    return newMethod(string(name), nullptr, 0, listOf(qualifiers), kTypeUint32, listOf(parameters));
}

// The class names kNamespace as its own, the namespace that SchemaServer creates. A superclass
// that is left out stays null and makes a root class.
inline CIMClass* classOf(const char* name, const char* superclass = nullptr,
                         Some<CIMQualifier> qualifiers = {}, Some<CIMProperty> properties = {},
                         Some<CIMMethod> methods = {}) {
    return newCIMClass(string(name), string(kNamespace), string(superclass), listOf(qualifiers),
                       listOf(properties), listOf(methods));
}

// Calls the overload that takes a key list. Fits classes whose one key is a string named Id.
inline CIMObjectPath* instancePath(const char* className) {
    return instancePath(className, {key("Id", textValue("1"))});
}

/// "ok", or the code and the message: "6 CIM_ERR_NOT_FOUND".
inline std::string outcome(const ReturnCode* result) {
    return succeeded(result) ? "ok" : shown(result);
}

// Variadic, so that an expression with a comma outside parentheses still arrives whole. ASSERT_OK
// returns from the enclosing function when it fails, and so fits only functions that return void.
#define EXPECT_OK(...) EXPECT_EQ(outcome(__VA_ARGS__), "ok")
#define ASSERT_OK(...) ASSERT_EQ(outcome(__VA_ARGS__), "ok")

template <typename T>
Names namesOf(const CIMList* list) {
    // The caller chooses T, so a list of another kind would otherwise be read as the wrong record.
    EXPECT_EQ(getListType(list), Record<T>::kListType);
    Names names;
    for (const T* record : elements<T>(list)) names.push_back(narrow(nameOf(record)));
    return names;
}

class SchemaServer : public RunningKelvor {
public:
    explicit SchemaServer(const Options& options = {}) : RunningKelvor(options) {
        // The namespace comes first, as the declarations below are stored in it.
        createNamespace(widen(kNamespace).c_str());
        declare("Abstract", kTypeBoolean, kNotInherited, kScopeClass);
        declare("Association", kTypeBoolean, kFixed, kScopeAssociation);
        declare("Description", kTypeString, kInherited, kScopeMask);
        declare("In", kTypeBoolean, kFixed, kScopeParameter);
        declare("Key", kTypeBoolean, kFixed, kScopeProperty | kScopeReference);
        declare("Override", kTypeString, kNotInherited, kScopeProperty | kScopeReference | kScopeMethod);
        declare("Provider", kTypeString, kInherited, kScopeClass);
        declare("Values", arrayOf(kTypeString), kInherited, kScopeProperty | kScopeMethod);
    }

    void declare(const char* name, CIMType type, uint32_t flavors, uint32_t scope) const {
        CIMQualifierType* declaration = newQualifierType(string(name), flavors, nullptr, type, 0, scope);
        EXPECT_OK(handle()->ozm_SetQualifierType(classPath(nullptr), declaration));
    }

    // Hands back the bare result, so that a test can expect a failure as well as a success.
    ReturnCode* create(CIMClass* newClass) const {
        return handle()->ozm_CreateClass(classPath(nullptr), newClass);
    }

    // A superclass has to stand before its subclasses. A failure is reported with the name of its
    // class, and the remaining classes are still tried.
    void createAll(Some<CIMClass> classes) const {
        for (CIMClass* newClass : classes) EXPECT_OK(create(newClass)) << narrow(nameOf(newClass));
    }
};

}  // namespace kelvor::test
