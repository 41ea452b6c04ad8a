// Objects of the model as short texts that show their types, for tests to compare:
//     //host/root/cimv2:Thing(Id=UINT32 7){Id=UINT32 7, Names=STRING_ARRAY [STRING a, STRING null]}
// NULL is "-". Its users link cimapi.
#pragma once

#include <string>

#include "cimapi.h"

namespace kelvor::test {

inline std::string textOf(const CIMList* list);
inline std::string textOf(const CIMValue* value);

template <typename T>
std::string joinedTextsOf(const CIMList* list);

inline std::string textOf(int number) {
    return std::to_string(number);
}

inline std::string textOf(const CIMString* string) {
    return string ? narrow(viewOf(string)) : "-";
}

inline std::string textOf(const ReturnCode* status) {
    return std::to_string(status->code) + (status->message ? " " + textOf(status->message) : "");
}

inline std::string textOf(const CIMObjectPath* path) {
    if (!path) return "-";
    return (path->host ? "//" + textOf(path->host) + "/" : "") +
           (path->nameSpace ? textOf(path->nameSpace) + ":" : "") + narrow(viewOf(path->className)) +
           (path->keys ? "(" + joinedTextsOf<CIMProperty>(path->keys) + ")" : "");
}

inline std::string textOf(const CIMProperty* property) {
    return textOf(property->name) + "=" + textOf(property->value);
}

inline std::string textOf(const CIMQualifierType* declaration) {
    return declaration ? textOf(declaration->name) + "=" + textOf(declaration->value) : "-";
}

inline std::string textOf(const CIMInstance* instance) {
    return instance
               ? textOf(instance->objectPath) + "{" + joinedTextsOf<CIMProperty>(instance->properties) + "}"
               : "-";
}

inline std::string textOf(const CIMClass* cimClass) {
    if (!cimClass) return "-";
    return "class " + textOf(cimClass->objectPath) + "{" + joinedTextsOf<CIMProperty>(cimClass->properties) +
           "}";
}

inline std::string textOf(const CIMValue* value) {
    if (!value) return "-";
    const std::string type = narrow(viewOf(getTypeString(value->type))) + " ";
    if (value->isNull) return type + "null";
    if (isArrayType(value->type)) return type + textOf(value->data.array);
    switch (value->type) {
        case kTypeReference: return type + textOf(value->data.reference);
        case kTypeObject: return type + textOf(value->data.instance);
        case kTypeClass: return type + textOf(value->data.cimClass);
        default: return type + std::string(viewOf(getCharFromCIMValue(value)));
    }
}

template <typename T>
std::string joinedTextsOf(const CIMList* list) {
    std::string text;
    for (const T* element : elements<T>(list)) text += (text.empty() ? "" : ", ") + textOf(element);
    return text;
}

inline std::string textOf(const CIMList* list) {
    switch (getListType(list)) {
        case kListString: return "[" + joinedTextsOf<CIMString>(list) + "]";
        case kListValue: return "[" + joinedTextsOf<CIMValue>(list) + "]";
        case kListProperty: return "[" + joinedTextsOf<CIMProperty>(list) + "]";
        case kListObjectPath: return "[" + joinedTextsOf<CIMObjectPath>(list) + "]";
        case kListInstance: return "[" + joinedTextsOf<CIMInstance>(list) + "]";
        case kListClass: return "[" + joinedTextsOf<CIMClass>(list) + "]";
        case kListQualifierType: return "[" + joinedTextsOf<CIMQualifierType>(list) + "]";
        default: return "-";
    }
}

}  // namespace kelvor::test
