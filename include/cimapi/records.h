// The records of the object model, and the codes and bits that they hold. The fields are public:
// other libraries read them, and fill them while they build an object. A record owns its members.
#pragma once

#include <cstdint>

struct CIMClass;
struct CIMInstance;
struct CIMObjectPath;

/// One of the kType constants, or arrayOf one.
using CIMType = int32_t;

/// One of the kList constants.
using CIMListType = int32_t;

/// A string without a buffer is "empty", or "has no text". One with a buffer of length 0 is not.
struct CIMString {
    char16_t* buffer;  ///< Terminated.
    uint32_t length;
};

/// A node of a ring that one head node closes. A list is its head, an iterator any other node.
struct CIMList {
    CIMListType type;
    CIMList* prev;
    CIMList* next;
    void* element;  ///< In the head, the head itself.
};

struct ReturnCode {
    uint32_t code;       ///< One of the CIM_ERR constants.
    CIMString* message;  ///< May be NULL.
};

/// "yyyymmddHHMMSS.mmmmmm+UUU" or, for an interval, "ddddddddHHMMSS.mmmmmm:000", and a terminator.
using CIMDateTime = char16_t[26];

/// The bytes that the member in use leaves over are zero.
union CIMData {
    uint64_t uint64;
    int64_t sint64;
    uint32_t uint32;
    int32_t sint32;
    uint16_t uint16;
    int16_t sint16;
    uint8_t uint8;
    int8_t sint8;
    uint32_t boolean;  ///< Anything but 0 is true.
    float real32;
    double real64;
    char16_t char16;
    CIMString* string;
    char16_t* dateTime;  ///< A whole CIMDateTime, zero after its text.
    CIMObjectPath* reference;
    CIMInstance* instance;
    CIMClass* cimClass;
    char* narrowText;
    CIMList* array;  ///< Of CIMValue. A null array holds an empty list.
    void* pointer;
};

struct CIMValue {
    CIMType type;
    uint32_t isNull;
    CIMData data;
    CIMString* referenceClass;  ///< The class that a reference points to; may be NULL.
};

struct CIMQualifier {
    CIMString* name;
    CIMValue* value;
    uint32_t flavors;
    uint32_t propagated;
};

/// The declaration of a qualifier; the value and the flavors are its defaults.
struct CIMQualifierType : CIMQualifier {
    uint32_t scope;
};

// The lists of the records below are NULL until something is added.

/// Also a parameter of a method and a key of a path.
struct CIMProperty {
    CIMString* name;
    CIMValue* value;  ///< Its type is the type of the property.
    CIMList* qualifiers;
    CIMString* classOrigin;
    mutable uint32_t flags;  ///< The kProperty bits. Key and override are caches: ask propertyIsKey.
};

struct CIMMethod {
    CIMString* name;
    CIMString* classOrigin;
    uint32_t propagated;
    CIMList* qualifiers;
    CIMType returnType;
    CIMList* parameters;        ///< Of CIMProperty.
    mutable uint32_t override;  ///< A cache: ask methodIsOverride.
};

/// Any member may be NULL.
struct CIMObjectPath {
    CIMString* className;
    mutable CIMString* nameSpace;  ///< getObjectPathNameSpace may rewrite it.
    CIMString* host;
    CIMList* keys;  ///< Of CIMProperty.
};

struct CIMInstance {
    CIMObjectPath* objectPath;  ///< Holds copies of the key properties.
    CIMList* properties;
};

struct CIMClass {
    CIMObjectPath* objectPath;  ///< Name and namespace.
    CIMString* superClassName;
    CIMList* qualifiers;
    CIMList* properties;
    mutable CIMList* methods;        ///< classGetMethod creates it too.
    mutable uint32_t isAssociation;  ///< A cache: ask isClassAssociation.
    mutable uint32_t abstract;
};

namespace kelvor {

// Type codes, flavors and scopes are stored in the repository.

inline constexpr CIMType kTypeInvalid = -3;  ///< No type, as for a return type that is not set.
inline constexpr CIMType kTypeUnlimited = -2;
inline constexpr CIMType kTypeSingle = -1;
inline constexpr CIMType kTypeUint8 = 0;
inline constexpr CIMType kTypeSint8 = 1;
inline constexpr CIMType kTypeUint16 = 2;
inline constexpr CIMType kTypeSint16 = 3;
inline constexpr CIMType kTypeUint32 = 4;
inline constexpr CIMType kTypeSint32 = 5;
inline constexpr CIMType kTypeUint64 = 6;
inline constexpr CIMType kTypeSint64 = 7;
inline constexpr CIMType kTypeString = 8;
inline constexpr CIMType kTypeBoolean = 9;
inline constexpr CIMType kTypeReal32 = 10;
inline constexpr CIMType kTypeReal64 = 11;
inline constexpr CIMType kTypeDateTime = 12;
inline constexpr CIMType kTypeChar16 = 13;
inline constexpr CIMType kTypeReference = 14;
inline constexpr CIMType kTypeObject = 15;  ///< An embedded instance.
inline constexpr CIMType kTypeClass = 16;
inline constexpr CIMType kTypeNull = 17;  ///< Like the negative codes, a type that no value can have.
inline constexpr CIMType kTypeEmpty = 18;
inline constexpr CIMType kTypeNarrowText = 19;
inline constexpr CIMType kTypeArrayOffset = 100;

constexpr CIMType arrayOf(CIMType element) {
    return element + kTypeArrayOffset;
}
constexpr bool isArrayType(CIMType type) {
    return type >= arrayOf(kTypeUint8) && type <= arrayOf(kTypeNull);
}
/// The type itself when it is not that of an array.
constexpr CIMType elementTypeOf(CIMType type) {
    return isArrayType(type) ? type - kTypeArrayOffset : type;
}

inline constexpr uint32_t kFlavorEnableOverride = 1;
inline constexpr uint32_t kFlavorDisableOverride = 2;
inline constexpr uint32_t kFlavorRestricted = 4;
inline constexpr uint32_t kFlavorToSubclass = 8;
inline constexpr uint32_t kFlavorTranslate = 16;

inline constexpr uint32_t kScopeClass = 1;
inline constexpr uint32_t kScopeAssociation = 2;
inline constexpr uint32_t kScopeIndication = 4;
inline constexpr uint32_t kScopeProperty = 8;
inline constexpr uint32_t kScopeReference = 16;
inline constexpr uint32_t kScopeMethod = 32;
inline constexpr uint32_t kScopeParameter = 64;
inline constexpr uint32_t kScopeMask = 0x1FF;  ///< A qualifier type needs one of these bits.

inline constexpr uint32_t kPropertyPropagated = 1;
inline constexpr uint32_t kPropertyKey = 2;
inline constexpr uint32_t kPropertyOverride = 4;

inline constexpr CIMListType kListClass = 0;
inline constexpr CIMListType kListMethod = 1;
inline constexpr CIMListType kListInstance = 2;
inline constexpr CIMListType kListObjectPath = 3;
inline constexpr CIMListType kListQualifier = 4;
inline constexpr CIMListType kListProperty = 5;
inline constexpr CIMListType kListValue = 7;
inline constexpr CIMListType kListReturnCode = 8;
inline constexpr CIMListType kListString = 9;
inline constexpr CIMListType kListQualifierType = 10;
inline constexpr CIMListType kListOther = 11;

}  // namespace kelvor
