// Short ways to build the model's objects. Each takes over the objects that it is given.
#pragma once

#include <initializer_list>

#include "cimapi.h"

namespace kelvor::test {

/// Under the sanitizers every free is carried out at once, so that early and double frees show.
inline const uint32_t* const kFreesAtOnce = setFindLeak(!gc::kCollects);

/// NULL for NULL.
inline CIMString* string(const char* text) {
    return text ? newString(text) : nullptr;
}

template <typename T>
CIMList* listOf(std::initializer_list<T*> items) {
    CIMList* list = newList(Record<T>::kListType);
    for (T* item : items) appendToList(list, item);
    return list;
}

// ---- Values

inline CIMValue* textValue(const char* text) {
    return newCIMValue(kTypeString, string(text));
}

template <typename Number>
CIMValue* number(CIMType type, Number data) {
    return newCIMValue(type, &data);
}

inline CIMValue* uint32(uint32_t data) {
    return number(kTypeUint32, data);
}

inline CIMValue* none(CIMType type) {
    return newCIMValueNULL(type);
}

inline CIMValue* array(CIMType elementType, std::initializer_list<CIMValue*> items) {
    return newCIMValue(arrayOf(elementType), listOf(items));
}

/// A reference, or an array of them, as a class declares it.
inline CIMValue* referenceTo(const char* className, CIMType type = kTypeReference) {
    CIMValue* value = none(type);
    setCIMValueReferenceType(value, string(className));
    return value;
}

// ---- Elements

inline CIMQualifier* qualifier(const char* name, CIMValue* value) {
    return newQualifier(string(name), kFlavorToSubclass, value, kTypeBoolean, 0);
}

inline CIMQualifier* flag(const char* name, bool on) {
    return qualifier(name, number<uint32_t>(kTypeBoolean, on));
}

inline CIMProperty* property(const char* name, CIMValue* value, CIMList* qualifiers = nullptr) {
    return newProperty(string(name), nullptr, value, kTypeString, qualifiers, 0);
}

inline CIMProperty* key(const char* name, CIMValue* value) {
    return newPropertyKey(string(name), nullptr, value);
}

inline CIMObjectPath* path(const char* host, const char* nameSpace, const char* className,
                           CIMList* keys = nullptr) {
    return newObjectPath(string(className), string(nameSpace), string(host), nullptr, keys);
}

// ---- In the namespace that the fixtures create

inline constexpr char kNamespace[] = "root/test";

inline CIMObjectPath* classPath(const char* name, const char* nameSpace = kNamespace) {
    return path(nullptr, nameSpace, name);
}

inline CIMObjectPath* instancePath(const char* className, std::initializer_list<CIMProperty*> keys) {
    return path(nullptr, kNamespace, className, listOf(keys));
}

inline CIMInstance* instanceOf(const char* className, std::initializer_list<CIMProperty*> properties = {}) {
    return newInstance(string(className), string(kNamespace), listOf(properties));
}

}  // namespace kelvor::test
