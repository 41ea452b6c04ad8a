#include "cimapi/object_path.h"

#include <algorithm>

#include "cimapi/members.h"
#include "runtime/failure.h"
#include "runtime/record_memory.h"
#include "text/names.h"

using namespace kelvor;
using namespace kelvor::cim;

namespace {

constexpr std::u16string_view kInterop = u"/interop";

Failed nullPath(const char* operation) {
    return failed(u"CIM_ERR_INVALID_PARAMETER - %s:NULL Pointer passed", operation);
}

// The two rewrites change nothing when they fail.

int filterInteropNamespace(CIMString*& nameSpace) {
    if (!equalsIgnoringCase(viewOf(nameSpace), u"root/cimv2/interop")) return 1;
    CIMString* interop = newString(kInterop);
    if (!interop) return failed(u"filterInteropNamespace failed");
    return setStringMember(&nameSpace, interop, /*allowNull=*/0);
}

int filterNamespaceClass(CIMObjectPath& path) {
    if (!equalsIgnoringCase(viewOf(path.className), u"__Namespace")) return 1;
    OwnedString className(newString(u"CIM_Namespace"));
    OwnedString nameSpace(newString(kInterop));
    if (!className || !nameSpace) return failed(u"filter__NamespaceObj failed");
    return setObjectPathName(&path, className.release()) &&
           setObjectPathNameSpace(&path, nameSpace.release());
}

CIMObjectPath* newPathOf(OwnedString className, OwnedString nameSpace, OwnedString host = nullptr) {
    CIMObjectPath* path = newObjectPath(className.get(), nameSpace.get(), host.get(), nullptr, nullptr);
    if (path) disown(className, nameSpace, host);
    return path;
}

/// Unlike sameText, tells NULL from a string without text.
bool sameMember(const CIMString* a, const CIMString* b) {
    return a && b ? sameText(a, b) : a == b;
}

bool sameKeys(const CIMList* a, const CIMList* b, bool ignoreOrigin) {
    if (!a || !b) return a == b;
    const auto isInB = [&](const CIMProperty* key) {
        return std::ranges::any_of(elements<CIMProperty>(b), [&](const CIMProperty* other) {
            return sameMember(key->name, other->name) &&
                   (ignoreOrigin || sameMember(key->classOrigin, other->classOrigin)) &&
                   ((!key->value && !other->value) || isCIMValueEqual(key->value, other->value));
        });
    };
    return getLength(a) == getLength(b) && std::ranges::all_of(elements<CIMProperty>(a), isInB);
}

}  // namespace

CIMObjectPath* newObjectPath(CIMString* className, CIMString* nameSpace, CIMString* host,
                             const void* /*ignored*/, CIMList* keys) {
    Unfinished<CIMObjectPath> path(gc::make<CIMObjectPath>(className, nameSpace, host, keys));
    if (!path) CIM_LOG(kLogError, u"newObjectPath: Could not allocate CCIMObjectPath structure");
    if (!path || !filterNamespaceClass(*path) || !filterInteropNamespace(path->nameSpace))
        return failed(u"newObjectPath: Could not assign members of CCIMObjectPath");
    return path.release();
}

CIMObjectPath* newObjectPathWithName(CIMString* className) {
    return newObjectPath(className, nullptr, nullptr, nullptr, nullptr);
}

CIMObjectPath* newClassObjectPathFromWide(const char16_t* className, const char16_t* nameSpace,
                                          const char16_t* host) {
    bool complete = true;
    const auto member = [&](const char16_t* text) {
        OwnedString string(text ? newCIMString(text) : nullptr);
        if (text && !string) complete = false;
        return string;
    };
    OwnedPath path(newPathOf(member(className), member(nameSpace), member(host)));
    return complete ? path.release() : nullptr;
}

CIMObjectPath* newClassObjectPathFromInst(const CIMInstance* instance) {
    OwnedString className = copyOf(getInstanceName(instance));
    if (!className) return failed(u"newClassObjectPathFromInst: Failed to copy Instance Name");
    OwnedString nameSpace = copyOf(getInstanceNameSpace(instance));
    CIMObjectPath* path = nameSpace ? newPathOf(std::move(className), std::move(nameSpace)) : nullptr;
    return path ? path : failed(u"newClassObjectPathFromInst: Failed to copy Instance Namespace");
}

CIMObjectPath* newObjectPathFromClass(const CIMClass* cimClass) {
    OwnedString className = copyOf(getClassName(cimClass));
    OwnedString nameSpace = copyOf(getClassNameSpace(cimClass));
    return className && nameSpace ? newPathOf(std::move(className), std::move(nameSpace)) : nullptr;
}

CIMObjectPath* newObjectPathFromInst(const CIMInstance* instance) {
    if (!instance->objectPath)
        return failed(u"newObjectPathFromInst: Invalid instance, no embedded objectpath");
    return copyObjectPath(instance->objectPath);
}

CIMObjectPath* copyObjectPath(const CIMObjectPath* path) {
    OwnedPath copy(gc::make<CIMObjectPath>());
    if (!copy) return failed(u"newObjectPath: Could not allocate CCIMObjectPath structure");
    const bool copied = copyStringMember(&copy->className, path->className) &&
                        copyStringMember(&copy->nameSpace, path->nameSpace) &&
                        copyStringMember(&copy->host, path->host) &&
                        copyListMember(&copy->keys, path->keys, copyCIMPropertyList);
    return copied ? copy.release() : failed(u"newObjectPath - Could not assign members of CCIMObjectPath");
}

void freeCIMObjectPath(CIMObjectPath* path) {
    if (!path) return;
    freeCIMString(path->className);
    freeCIMString(path->nameSpace);
    freeCIMString(path->host);
    freeCIMPropertyList(path->keys);
    releaseRecord(path);
}

// ---- Members

CIMString* getObjectPathName(const CIMObjectPath* path) {
    return path ? path->className : nullptr;
}

CIMString* getCIMObjectPathNameVoid(const void* path) {
    return getObjectPathName(static_cast<const CIMObjectPath*>(path));
}

int setObjectPathName(CIMObjectPath* path, CIMString* className) {
    if (!path) return nullPath("setObjectPathName");
    return setStringMember(&path->className, className, /*allowNull=*/1);
}

CIMString* getObjectPathNameSpace(const CIMObjectPath* path) {
    if (!path) return nullPath("getObjectPathNameSpace");
    return filterInteropNamespace(path->nameSpace) ? path->nameSpace : nullptr;
}

int setObjectPathNameSpace(CIMObjectPath* path, CIMString* nameSpace) {
    if (!path) return nullPath("setObjectPathNameSpace");
    if (nameSpace == path->nameSpace) return filterInteropNamespace(path->nameSpace);
    return filterInteropNamespace(nameSpace) && setStringMember(&path->nameSpace, nameSpace, /*allowNull=*/1);
}

CIMString* getObjectPathHost(const CIMObjectPath* path) {
    return path ? path->host : nullPath("getObjectPathHost");
}

int setObjectPathHost(CIMObjectPath* path, CIMString* host) {
    if (!path) return nullPath("setObjectPathHost");
    return setStringMember(&path->host, host, /*allowNull=*/1);
}

int setObjectPathHostFromObjectPath(CIMObjectPath* destination, const CIMObjectPath* source) {
    if (!destination || !source) return nullPath("setIbjectPathHostFromObjectPath");
    CIMString* host = nullptr;
    return copyStringMember(&host, source->host) && setObjectPathHost(destination, host);
}

CIMList* getObjectPathKeys(const CIMObjectPath* path) {
    return path ? path->keys : nullptr;
}

CIMProperty* objectPathGetKey(const CIMObjectPath* path, const CIMString* name) {
    return path ? elementGetProperty(&path->keys, name) : nullptr;
}

ReturnCode* objectPathAddKey(CIMObjectPath* path, CIMProperty* key) {
    return elementAddProperty(&path->keys, key);
}

ReturnCode* objectPathRemoveKey(CIMObjectPath* path, const CIMString* name) {
    return elementRemoveProperty(&path->keys, name);
}

ReturnCode* getValueofPathProperty(const CIMObjectPath* path, const CIMString* name, void** data,
                                   CIMType expected, uint32_t* count) {
    if (const CIMProperty* key = objectPathGetKey(path, name))
        return getValueOfProperty(key, data, expected, count);
    return newReturnCodeFmt(CIM_ERR_NO_SUCH_PROPERTY, u"Object Path Property '%ls' not found",
                            formatStringParam(name));
}

// ---- Tests

CIMPathType getObjectPathType(const CIMObjectPath* path) {
    if (!path) return CIMPathType::Invalid;
    const bool hasKeys = !isEmptyCIMPropertyList(path->keys);
    if (hasText(path->className)) return hasKeys ? CIMPathType::Instance : CIMPathType::Class;
    return hasText(path->nameSpace) && !hasKeys ? CIMPathType::Namespace : CIMPathType::Invalid;
}

int isValidInstanceObjectPath(const CIMObjectPath* path) {
    return path && hasText(path->className) && hasText(path->nameSpace);
}

int isObjectPathEqual(const CIMObjectPath* a, const CIMObjectPath* b, int ignoreOrigin) {
    if (!a || !b) return nullPath("isObjectPathEqual");
    return sameMember(a->nameSpace, b->nameSpace) && sameMember(a->className, b->className) &&
           sameKeys(a->keys, b->keys, ignoreOrigin);
}
