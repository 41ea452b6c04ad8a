// The words of CIM-XML that readers and writers share: kinds of message, type names, scopes and codes.
#pragma once

#include <string_view>

#include "cimapi.h"

namespace kelvor::cimxml {

enum class CIMXMLMessageKind { Unknown, OperationRequest, OperationResponse, ExportRequest, ExportResponse };

constexpr bool isRequest(CIMXMLMessageKind kind) {
    return kind == CIMXMLMessageKind::OperationRequest || kind == CIMXMLMessageKind::ExportRequest;
}

/// IMETHODCALL, METHODCALL or EXPMETHODCALL; each has its own response element.
enum class CallKind { Intrinsic, Extrinsic, Export };

// ---- Types

/// Ignores case. A name that is not known means a string.
CIMType getCIMTypeFromName(std::string_view name);
/// "string" for a code that has no name.
std::string_view getCIMTypeName(CIMType type);
/// The type of an intrinsic operation's parameter; a string for a name that is not known.
CIMType getParamTypeFromName(std::string_view name);

/// The types whose values are plain text, and the only ones that a TYPE attribute may name.
constexpr bool isTextType(CIMType type) {
    return type >= kTypeUint8 && type <= kTypeChar16;
}

/// char16 counts.
constexpr bool isNumericType(CIMType type) {
    return isTextType(type) && type != kTypeString && type != kTypeBoolean && type != kTypeDateTime;
}

/// An instance, a class, or an array of either.
constexpr bool isObjectType(CIMType type) {
    return elementTypeOf(type) == kTypeObject || elementTypeOf(type) == kTypeClass;
}

/// An array type stays as it is, and what cannot be an element gives an array of strings.
constexpr CIMType toArrayType(CIMType type) {
    const CIMType element = elementTypeOf(type);
    return arrayOf(element >= kTypeUint8 && element <= kTypeClass ? element : kTypeString);
}

/// What a property or parameter holds as text, as the attribute EmbeddedObject names it.
enum class EmbeddedKind { None, Object, Instance };

/// By the qualifiers alone: Object for a true EmbeddedObject, Instance for an EmbeddedInstance of any
/// value, the first of the two when both are there.
EmbeddedKind embeddedQualifierOf(const CIMProperty& property);
/// By the type of a value that holds an object (Object for a class, Instance for an instance), else by
/// the qualifiers, which is how a class declares it and how text holds it.
EmbeddedKind embeddedKindOf(const CIMProperty& property);

inline bool isEmbeddedObjectProperty(const CIMProperty& property) {
    return embeddedKindOf(property) != EmbeddedKind::None;
}

/// Whether a qualifier, not only the value's type, says that the property holds objects.
inline bool hasEmbeddedQualifier(const CIMProperty& property) {
    return embeddedQualifierOf(property) != EmbeddedKind::None;
}

/// "object", "instance", or empty for None.
constexpr std::string_view embeddedObjectWord(EmbeddedKind kind) {
    switch (kind) {
        case EmbeddedKind::Object: return "object";
        case EmbeddedKind::Instance: return "instance";
        default: return "";
    }
}

// ---- Scopes

struct ScopeName {
    std::string_view name;
    uint32_t bit;
};

/// In the order of the attributes of SCOPE.
inline constexpr ScopeName kScopeNames[] = {
    {"CLASS", kScopeClass},           {"ASSOCIATION", kScopeAssociation}, {"REFERENCE", kScopeReference},
    {"PROPERTY", kScopeProperty},     {"METHOD", kScopeMethod},           {"PARAMETER", kScopeParameter},
    {"INDICATION", kScopeIndication},
};

/// The scope of a declaration that names none.
inline constexpr uint32_t kDefaultScope = kScopeMask & ~kScopeIndication;

/// Ignores case; kDefaultScope for a name that is not known.
uint32_t getScopeFromName(std::string_view name);

// ---- Status codes

constexpr bool isValidCIMErrorCode(uint32_t code) {
    return code >= CIM_ERR_FAILED && code <= CIM_ERR_METHOD_NOT_FOUND;
}

/// The code as an ERROR element can carry it.
constexpr uint32_t protocolErrorCode(uint32_t code) {
    return isValidCIMErrorCode(code) ? code : CIM_ERR_FAILED;
}

// ---- Class names with a meaning of their own

/// The class name of a request's target until an element names a class.
inline constexpr std::u16string_view kPlaceholderClass = u"Container";
inline constexpr char16_t kNamespaceClass[] = u"CIM_Namespace";
/// What older clients call that class.
inline constexpr char16_t kPseudoNamespaceClass[] = u"__Namespace";

/// Renames kPseudoNamespaceClass to kNamespaceClass.
void removePseudoClassName(CIMObjectPath& path);

}  // namespace kelvor::cimxml
