// An open repository with short ways to fill it and to read it back as text. For benchmarks too.
#pragma once

#include <string>
#include <vector>

#include "kelvor/handle.h"
#include "ozmrepository.h"
#include "support/files.h"
#include "support/model/builders.h"
#include "support/model/shown.h"

namespace kelvor::test {

using Texts = std::vector<std::string>;

// The value gets a copy of the path, so target stays with the caller.
inline CIMValue* reference(const CIMObjectPath* target) {
    return newCIMValue(kTypeReference, copyObjectPath(target));
}

// Marks the key by its qualifier and sets no flag here; Key must be declared in the namespace for
// the qualifier to be kept.
inline CIMProperty* declaredKey(const char* name, CIMValue* value) {
    return property(name, value, listOf({flag("Key", true)}));
}

// Takes the parameters before the qualifiers, the other way round from newMethod, since tests give
// parameters more often.
inline CIMMethod* method(const char* name, CIMType returnType, CIMList* parameters = nullptr,
                         CIMList* qualifiers = nullptr) {
    return newMethod(string(name), nullptr, 0, qualifiers, returnType, parameters);
}

// The lists pass to the class that create builds and frees, so parts with lists in them serve for
// one create only.
struct ClassParts {
    const char* superclass = nullptr;
    CIMList* qualifiers = nullptr;
    CIMList* properties = nullptr;
    CIMList* methods = nullptr;
};

// ---- Classes as text

/// Such as: UINT32 7, REFERENCE<Disk> (null), or UINT8_ARRAY (null) unlike UINT8_ARRAY [].
inline std::string typed(const CIMValue* value) {
    const std::string referenceClass = value->referenceClass ? '<' + shown(value->referenceClass) + '>' : "";
    // Only arrays are tested here; a null scalar is left to shown(value), which words it itself.
    const bool nullArray = isCIMValueArray(value) && value->isNull;
    return narrow(getTypeString(value->type)) + referenceClass + ' ' + (nullArray ? "(null)" : shown(value));
}

// Each qualifier brings its own leading space, so callers append the text as it is, and without
// qualifiers nothing is added. One inherited from a superclass may read " [Key=TRUE propagated]".
inline std::string shownQualifiers(const CIMList* qualifiers) {
    std::string text;
    for (const CIMQualifier* each : elements<CIMQualifier>(qualifiers)) {
        text +=
            " [" + shown(each->name) + '=' + shown(each->value) + (each->propagated ? " propagated]" : "]");
    }
    return text;
}

inline std::string shown(const CIMProperty* each) {
    return shown(each->name) + ": " + typed(each->value) + (each->flags & kPropertyKey ? " key" : "") +
           shownQualifiers(each->qualifiers);
}

// A method with one parameter gives, for example, "M(P: UINT32 1 [In=TRUE]): UINT8". The
// qualifiers in the brackets belong to the parameter; those of the method follow the return type.
inline std::string shown(const CIMMethod* each) {
    std::string parameters;
    for (const CIMProperty* parameter : elements<CIMProperty>(each->parameters)) {
        parameters += (parameters.empty() ? "" : ", ") + shown(parameter);
    }
    return shown(each->name) + '(' + parameters + "): " + narrow(getTypeString(each->returnType)) +
           (each->propagated ? " propagated" : "") + shownQualifiers(each->qualifiers);
}

/// A line for the class, then one for each property and each method.
inline Texts linesOf(const CIMClass* cimClass) {
    Texts lines = {shown(getClassName(cimClass)) +
                   (cimClass->superClassName ? " : " + shown(cimClass->superClassName) : "") +
                   shownQualifiers(cimClass->qualifiers)};
    for (const CIMProperty* each : elements<CIMProperty>(cimClass->properties)) {
        // For a property the word comes after the qualifiers and is added here, while shown puts
        // it before the qualifiers of a method.
        lines.push_back(shown(each) + (isPropertyPropagated(each) ? " propagated" : ""));
    }
    for (const CIMMethod* each : elements<CIMMethod>(cimClass->methods)) lines.push_back(shown(each));
    return lines;
}

// ---- Results as text. A call that fails gives the one line "status <code>".

inline Texts failedWith(uint32_t status) {
    return {"status " + std::to_string(status)};
}

/// Calls start(OZMENUMERATOR**), and shows each item of the enumerator, a T*, with show.
template <typename T, typename Start, typename Show>
Texts collect(Start&& start, Show&& show) {
    OwnedEnumerator items;
    if (const uint32_t status = start(out(items))) return failedWith(status);
    Texts texts;
    const auto add = [&](T* item) {
        // The item is owned only until the end of this statement, so show must return text of its
        // own and keep no pointer into the item.
        texts.push_back(show(own(item).get()));
        return OZMERROR_SUCCESS;
    };
    // A call may succeed and yet give no enumerator; that counts as an empty list.
    if (items) {
        // A walk that breaks off fails the test, but the texts gathered so far are still returned.
        EXPECT_EQ(forEachItem<T*>(items.get(), add), OZMERROR_SUCCESS);
    }
    return texts;
}

/// The same for an enumerator of names.
template <typename Start>
Texts collectNames(Start&& start) {
    OwnedEnumerator names;
    if (const uint32_t status = start(out(names))) return failedWith(status);
    Texts texts;
    const auto add = [&] {
        // Names are copied into this buffer, so there is no item to own as in collect. The size
        // handed over counts char16_t units, not bytes.
        char16_t name[400];
        OZM_TRY(ozmEnumeratorGetItem(names.get(), name, std::size(name)));
        texts.push_back(narrow(name));
        return OZMERROR_SUCCESS;
    };
    if (names) {
        EXPECT_EQ(forEachPosition(names.get(), add), OZMERROR_SUCCESS);
    }
    return texts;
}

/// In a working directory of its own, with kNamespace and the usual qualifier types.
class TestRepository {
public:
    /// With no memory the cache holds four pages, so that nearly every step reaches the file.
    explicit TestRepository(int32_t memory = 0) : memory_(memory) {
        // Comes first because every call below needs the handle, and the namespace must exist
        // before anything can be declared in it.
        open();
        EXPECT_EQ(ozmrepCreateNamespace(handle, classPath(nullptr)), CIM_ERR_SUCCESS);
        // The order of these declarations matters: a class read back shows its qualifiers in the
        // order in which their types were declared.
        EXPECT_EQ(declare("Key", none(kTypeBoolean)), CIM_ERR_SUCCESS);
        EXPECT_EQ(declare("Description", none(kTypeString)), CIM_ERR_SUCCESS);
        EXPECT_EQ(declare("Override", none(kTypeString), kFlavorRestricted), CIM_ERR_SUCCESS);
        EXPECT_EQ(declare("ValueMap", none(arrayOf(kTypeString))), CIM_ERR_SUCCESS);
    }
    // Two copies would hold the same handle, and each would close it.
    TestRepository(const TestRepository&) = delete;
    TestRepository& operator=(const TestRepository&) = delete;
    ~TestRepository() { close(); }

    // ASSERT_EQ leaves its function with a plain return, so it needs one that returns void and
    // cannot stand in the constructor itself.
    void open() { ASSERT_EQ(ozmrepOpen(&objectManager, memory_, 0, &handle), OZMERROR_SUCCESS); }
    // The handle is cleared before the repository closes, so a second call, such as that of the
    // destructor after a test has closed it, does nothing and reports success.
    OZMERROR close() { return handle ? ozmrepClose(std::exchange(handle, nullptr)) : OZMERROR_SUCCESS; }
    void reopen() {
        // If closing fails, the assertion returns before open, and the handle stays null.
        ASSERT_EQ(close(), OZMERROR_SUCCESS);
        open();
    }

    // The type of the declaration is that of its value, so none(kTypeBoolean) declares a BOOLEAN
    // with a null default. The declaration takes over the value and is freed on return.
    uint32_t declare(const char* name, CIMValue* value, uint32_t flavors = kFlavorToSubclass) const {
        const auto declaration =
            own(newQualifierType(string(name), flavors, value, value->type, 0, kScopeMask));
        return ozmrepSetQualifierType(handle, classPath(nullptr), declaration.get());
    }

    uint32_t create(const char* name, const ClassParts& parts = {}) const {
        const OwnedClass cimClass(newCIMClass(string(name), nullptr, string(parts.superclass),
                                              parts.qualifiers, parts.properties, parts.methods));
        return ozmrepCreateClass(handle, classPath(nullptr), cimClass.get());
    }

    // The path of the new instance is dropped; callers get the status alone.
    uint32_t create(CIMInstance* cimInstance) const {
        OwnedPath created;
        return ozmrepCreateInstance(handle, cimInstance, out(created));
    }

    uint32_t remove(const char* className) const { return ozmrepDeleteClass(handle, classPath(className)); }

    struct Options {
        bool localOnly = false;
        bool qualifiers = true;
        CIMList* propertyList = nullptr;
    };

    Texts read(const char* className, const Options& options) const {
        OwnedClass cimClass;
        const uint32_t status = ozmrepGetClass(handle, classPath(className), options.localOnly,
                                               options.qualifiers, 0, options.propertyList, out(cimClass));
        return status ? failedWith(status) : linesOf(cimClass.get());
    }
    // Stands in for a default argument. The member initialisers of Options are not usable until
    // the enclosing class is complete, so "= Options()" would not do in the declaration above.
    Texts read(const char* className) const { return read(className, Options()); }

    // Gives one line for each property and none for the class, unlike the overload for classes.
    Texts read(CIMObjectPath* instanceName, CIMList* propertyList = nullptr) const {
        OwnedInstance found;
        if (const uint32_t status = ozmrepGetInstance(handle, instanceName, 0, propertyList, out(found))) {
            return failedWith(status);
        }
        Texts lines;
        for (const CIMProperty* each : elements<CIMProperty>(found->properties)) lines.push_back(shown(each));
        return lines;
    }

    Texts classNames(const char* base, bool deep) const {
        return collectNames([&](OZMENUMERATOR** names) {
            return ozmrepEnumerateClassNames(handle, classPath(base), deep, names);
        });
    }

    KelvorHandle objectManager{};
    OZMREPHANDLE* handle = nullptr;

private:
    // Created before the constructor body opens the repository, and destroyed after the destructor
    // body has closed it, so the folder is there for as long as the handle is open.
    WorkingDir folder_;
    // Kept so that reopen uses the same cache setting as the first open.
    int32_t memory_;
};

}  // namespace kelvor::test
