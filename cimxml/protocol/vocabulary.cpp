/*
 * Translates the words of CIM-XML by searching small tables, from name to type or scope and from
 * type back to name, and tells which properties hold embedded objects. The lookups fall back to a
 * default and report no failure, so a caller cannot tell an unknown name from one that means the
 * default.
 */
#include "protocol/vocabulary.h"

#include <span>

#include "protocol/last_error.h"

namespace kelvor::cimxml {
namespace {

struct NamedType {
    std::string_view name;
    CIMType type;
};

// clang-format off
constexpr NamedType kTypeNames[] = {
    {"string",    kTypeString},    {"string_array",    arrayOf(kTypeString)},
    {"boolean",   kTypeBoolean},   {"boolean_array",   arrayOf(kTypeBoolean)},
    {"datetime",  kTypeDateTime},  {"datetime_array",  arrayOf(kTypeDateTime)},
    {"uint8",     kTypeUint8},     {"uint8_array",     arrayOf(kTypeUint8)},
    {"sint8",     kTypeSint8},     {"sint8_array",     arrayOf(kTypeSint8)},
    {"uint16",    kTypeUint16},    {"uint16_array",    arrayOf(kTypeUint16)},
    {"sint16",    kTypeSint16},    {"sint16_array",    arrayOf(kTypeSint16)},
    {"uint32",    kTypeUint32},    {"uint32_array",    arrayOf(kTypeUint32)},
    {"sint32",    kTypeSint32},    {"sint32_array",    arrayOf(kTypeSint32)},
    {"uint64",    kTypeUint64},    {"uint64_array",    arrayOf(kTypeUint64)},
    {"sint64",    kTypeSint64},    {"sint64_array",    arrayOf(kTypeSint64)},
    {"real32",    kTypeReal32},    {"real32_array",    arrayOf(kTypeReal32)},
    {"real64",    kTypeReal64},    {"real64_array",    arrayOf(kTypeReal64)},
    {"char16",    kTypeChar16},    {"char16_array",    arrayOf(kTypeChar16)},
    {"reference", kTypeReference}, {"reference_array", arrayOf(kTypeReference)},
    {"object",    kTypeObject},    {"object_array",    arrayOf(kTypeObject)},
    {"cimclass",  kTypeClass},     {"class_array",     arrayOf(kTypeClass)},
    {"cimnull",   kTypeNull},      {"size_unlimited",  kTypeUnlimited},
    {"empty",     kTypeEmpty},     {"size_single",     kTypeSingle},
};
// clang-format on

/// All others are strings.
constexpr NamedType kParameterTypes[] = {
    {"InstanceName", kTypeReference},
    {"ObjectName", kTypeReference},
    {"LocalOnly", kTypeBoolean},
    {"IncludeQualifiers", kTypeBoolean},
    {"IncludeClassOrigin", kTypeBoolean},
    {"DeepInheritance", kTypeBoolean},
    {"PropertyList", arrayOf(kTypeString)},
    {"NewClass", kTypeClass},
    {"ModifiedClass", kTypeClass},
    {"NewInstance", kTypeObject},
    {"NewIndication", kTypeObject},
    {"ModifiedInstance", kTypeObject},
};

CIMType typeIn(std::span<const NamedType> table, std::string_view name) {
    // The first row that matches wins: "UINT8_Array" gives the array of uint8, while "uint128"
    // runs through the whole table and becomes a string.
    for (const NamedType& row : table) {
        if (equalsIgnoringCase(row.name, name)) return row.type;
    }
    return kTypeString;
}

}  // namespace

CIMType getCIMTypeFromName(std::string_view name) {
    return typeIn(kTypeNames, name);
}

CIMType getParamTypeFromName(std::string_view name) {
    return typeIn(kParameterTypes, name);
}

std::string_view getCIMTypeName(CIMType type) {
    for (const NamedType& row : kTypeNames) {
        // Compares the whole code, array part included, so arrayOf(kTypeUint8) gives "uint8_array"
        // and not "uint8".
        if (row.type == type) return row.name;
    }
    return "string";
}

EmbeddedKind embeddedQualifierOf(const CIMProperty& property) {
    const std::u16string_view instance = viewOf(qualifierGetEmbeddedInstanceString());
    for (const CIMQualifier* qualifier : elements<CIMQualifier>(property.qualifiers)) {
        // An EmbeddedObject that is not true is passed over and the search goes on, so an
        // EmbeddedInstance later in the list still gives Instance.
        if (isBoolQualEnabled(qualifier) &&
            equalsIgnoringCase(nameOf(qualifier), viewOf(qualifierGetEmbeddedObjectString())))
            return EmbeddedKind::Object;
        // This qualifier's value is a class name and not a boolean, so its presence is enough.
        if (equalsIgnoringCase(nameOf(qualifier), instance)) return EmbeddedKind::Instance;
    }
    return EmbeddedKind::None;
}

EmbeddedKind embeddedKindOf(const CIMProperty& property) {
    // An array counts by its element. The type wins over the qualifiers: a value of kTypeObject
    // gives Instance even under a true EmbeddedObject. A string goes on to the qualifiers.
    switch (elementTypeOf(propertyGetType(&property))) {
        case kTypeClass: return EmbeddedKind::Object;
        case kTypeObject: return EmbeddedKind::Instance;
        default: return embeddedQualifierOf(property);
    }
}

uint32_t getScopeFromName(std::string_view name) {
    for (const ScopeName& scope : kScopeNames) {
        // A known name gives a single bit, but the fallback is a set of bits, so one unknown name
        // widens a mask that a caller joins from several.
        if (equalsIgnoringCase(scope.name, name)) return scope.bit;
    }
    return kDefaultScope;
}

void removePseudoClassName(CIMObjectPath& path) {
    // Case matters here, unlike in the lookups above: "__namespace" stays as it is. When memory
    // runs out, made() throws before the path is changed.
    if (viewOf(path.className) == kPseudoNamespaceClass)
        setObjectPathName(&path, made(newString(kNamespaceClass)));
}

}  // namespace kelvor::cimxml
