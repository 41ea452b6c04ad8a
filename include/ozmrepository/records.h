// The records of the repository's tables, byte for byte as they are stored. Padding is zero.
// docs/file-format.md says how they hang together.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ozmdb.h"

enum class OZMREPElementType : int32_t {
    Class = 3,
    Method = 5,
    Property = 6,
    ExternalReference = 8,  ///< Stands for an instance that a stored association names but is not stored.
    Parameter = 11,
    Namespace = 12,
    Instance = 13,
};

/// The flags of an element; a qualifier has the first.
inline constexpr uint32_t OZMREP_PROPAGATED = 0x1;
inline constexpr uint32_t OZMREP_KEY = 0x2;
inline constexpr uint32_t OZMREP_ABSTRACT = 0x4;
inline constexpr uint32_t OZMREP_ASSOCIATION = 0x8;
inline constexpr uint32_t OZMREP_OVERRIDE = 0x10;
inline constexpr uint32_t OZMREP_REFERENCE = 0x80;

/// The scope of every namespace.
inline constexpr OZMDBID OZMREP_ROOT_SCOPE = {0, 0, 0, 0xFFFFFFFF};

/// Anything that has a name. The other tables refer to it by its ID.
struct OZMREPELEMENT {
    OZMDBID id;
    OZMREPElementType type;
    uint32_t padding;
    OZMDBID scopingID;             ///< The namespace of a class, the method of a parameter, else the class.
    OZMDBVarStringField<64> name;  ///< Of an instance or an external reference, the digest of its keys.
    OZMDBID originID;              ///< The class of a property or a method, else OZMDB_NO_ID.
    uint32_t flags;
    uint32_t endPadding;
};
static_assert(sizeof(OZMREPELEMENT) == 168 && offsetof(OZMREPELEMENT, type) == 16 &&
              offsetof(OZMREPELEMENT, scopingID) == 24 && offsetof(OZMREPELEMENT, name) == 40 &&
              offsetof(OZMREPELEMENT, originID) == 144 && offsetof(OZMREPELEMENT, flags) == 160);

/// What the related class is to the element.
enum class OZMREPRelation : int32_t { Child, Parent };

struct OZMREPHIERARCHYROW {
    OZMDBID elementID;
    OZMREPRelation relation;
    int32_t direct;
    OZMDBID relatedID;
};
static_assert(sizeof(OZMREPHIERARCHYROW) == 40 && offsetof(OZMREPHIERARCHYROW, relation) == 16 &&
              offsetof(OZMREPHIERARCHYROW, direct) == 20 && offsetof(OZMREPHIERARCHYROW, relatedID) == 24);

struct OZMREPQUALIFIERTYPEREC {
    OZMDBID id;
    OZMDBID namespaceID;
    OZMDBVarStringField<32> name;
    int32_t type;
    OZMDBVariantField<64> value;
    uint32_t scope;
    uint32_t flavors;
    uint32_t padding;
};
static_assert(sizeof(OZMREPQUALIFIERTYPEREC) == 248 && offsetof(OZMREPQUALIFIERTYPEREC, namespaceID) == 16 &&
              offsetof(OZMREPQUALIFIERTYPEREC, name) == 32 && offsetof(OZMREPQUALIFIERTYPEREC, type) == 104 &&
              offsetof(OZMREPQUALIFIERTYPEREC, value) == 108 &&
              offsetof(OZMREPQUALIFIERTYPEREC, scope) == 236 &&
              offsetof(OZMREPQUALIFIERTYPEREC, flavors) == 240);

struct OZMREPQUALIFIERROW {
    OZMDBID elementID;
    OZMDBID qualifierTypeID;
    OZMDBVariantField<32> value;
    uint32_t flags;
    uint32_t padding;
};
static_assert(sizeof(OZMREPQUALIFIERROW) == 136 && offsetof(OZMREPQUALIFIERROW, qualifierTypeID) == 16 &&
              offsetof(OZMREPQUALIFIERROW, value) == 32 && offsetof(OZMREPQUALIFIERROW, flags) == 128);

/// The default value of a property.
struct OZMREPPROPERTYROW {
    OZMDBID elementID;
    OZMDBVariantField<32> value;
};
static_assert(sizeof(OZMREPPROPERTYROW) == 112 && offsetof(OZMREPPROPERTYROW, value) == 16);

/// The type of a parameter, or the return type of a method.
struct OZMREPPARAMETERROW {
    OZMDBID elementID;
    int32_t type;
    uint32_t padding;
    OZMDBID referenceClassID;  ///< OZMDB_NO_ID unless it is a reference to a known class.
};
static_assert(sizeof(OZMREPPARAMETERROW) == 40 && offsetof(OZMREPPARAMETERROW, type) == 16 &&
              offsetof(OZMREPPARAMETERROW, referenceClassID) == 24);

struct OZMREPINSTANCEPROPROW {
    OZMDBID instanceID;
    OZMDBID propertyID;
    OZMDBVariantField<32> value;
    int32_t isKey;
    uint32_t padding;
};
static_assert(sizeof(OZMREPINSTANCEPROPROW) == 136 && offsetof(OZMREPINSTANCEPROPROW, propertyID) == 16 &&
              offsetof(OZMREPINSTANCEPROPROW, value) == 32 && offsetof(OZMREPINSTANCEPROPROW, isKey) == 128);

/// One way through an association: from the object `ref`, in its role, to the object `associator`.
struct OZMREPREFERENCEROW {
    OZMDBID refID;
    OZMDBID associationID;
    OZMDBID associatorID;
    OZMDBVarStringField<64> refRole;
    OZMDBVarStringField<64> associatorRole;
};
static_assert(sizeof(OZMREPREFERENCEROW) == 256 && offsetof(OZMREPREFERENCEROW, associationID) == 16 &&
              offsetof(OZMREPREFERENCEROW, associatorID) == 32 &&
              offsetof(OZMREPREFERENCEROW, refRole) == 48 &&
              offsetof(OZMREPREFERENCEROW, associatorRole) == 152);

struct OZMREPPROVIDERROW {
    OZMDBID classID;
    OZMDBVarStringField<64> name;
};
static_assert(sizeof(OZMREPPROVIDERROW) == 120 && offsetof(OZMREPPROVIDERROW, name) == 16);

// ---- Two tables that are part of the library and not of the file. A code that has no row gives
// OZMERROR_INVALID_PARAMETER.

struct OZMREPDATATYPE {
    int32_t code;
    char16_t name[32];
    char16_t description[48];
};
static_assert(sizeof(OZMREPDATATYPE) == 164);

struct OZMREPELEMENTTYPE {
    int32_t code;
    char16_t name[16];
};
static_assert(sizeof(OZMREPELEMENTTYPE) == 36);

/// By CIM type code.
OZM_API OZMERROR ozmrepintGetDataType(int32_t code, OZMREPDATATYPE* row);
/// These codes are one less than those of OZMREPElementType.
OZM_API OZMERROR ozmrepintGetElementType(int32_t code, OZMREPELEMENTTYPE* row);
