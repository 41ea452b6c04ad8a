// Between CIM objects and the repository's records and identifiers. The entry points are made of these;
// they are exported for tools that look into a repository.
//
// None takes the repository's lock, so no other thread may be using the handle. A result is new,
// belongs to the caller, and is written only on success. What is not stored is OZMERROR_NOT_FOUND.
#pragma once

#include "cimapi/records.h"
#include "ozmlib/containers.h"
#include "ozmrepository.h"
#include "ozmrepository/records.h"

// ---- Values

/// A null or empty string comes back null, and a null array as one without elements. A null binary
/// variant gives success and NULL.
OZM_API OZMERROR variantToCCIM(OZMREPHANDLE* handle, const OZMDBVariant* variant, CIMValue** value);
/// Into an initialised variant. Embedded objects, and the elements of CHAR16 and REFERENCE arrays, have
/// no stored form: OZMERROR_NOT_IMPLEMENTED, or OZMERROR_TYPE_MISMATCH for an array of objects.
OZM_API OZMERROR variantFromCCIM(OZMREPHANDLE* handle, const void* ignored, const CIMValue* value,
                                 OZMDBVariant* variant);

OZM_API OZMERROR varstringToCCIM(const OZMDBVarString* stored, CIMString** string);
/// OZMERROR_OBJECT_INVALID for a string without text.
OZM_API OZMERROR varstringFromCCIM(const CIMString* string, OZMDBVarString* stored);
/// Lends the text of a STRING value, NULL when it is null or empty; else OZMERROR_TYPE_MISMATCH.
OZM_API OZMERROR pszFromVariant(const CIMValue* value, const char16_t** text);

// ---- Identifiers

/// OZMERROR_INVALID_PARAMETER without a namespace, OZMERROR_FAILURE for an empty one.
OZM_API OZMERROR namespaceIDFromCIMObjectPath(OZMREPHANDLE* handle, const CIMObjectPath* path, OZMDBID* id);
OZM_API OZMERROR namespaceIDFromCIMInstance(OZMREPHANDLE* handle, const CIMInstance* instance, OZMDBID* id);
/// namespaceID, which may be NULL, serves for a path that names no namespace.
OZM_API OZMERROR classIDFromCIMObjectPath(OZMREPHANDLE* handle, const OZMDBID* namespaceID,
                                          const CIMObjectPath* path, OZMDBID* id);
OZM_API OZMERROR classIDFromCIMInstance(OZMREPHANDLE* handle, const CIMInstance* instance, OZMDBID* id);
/// The class that a reference points to: that of its path or, without one, its reference class.
OZM_API OZMERROR classIDFromCIMProperty(OZMREPHANDLE* handle, const OZMDBID* namespaceID,
                                        const CIMProperty* reference, OZMDBID* id);
/// Lends the text and answers 0, or answers 1 when the path has no namespace.
OZM_API int namespaceFromCIMObjectPath(const CIMObjectPath* path, const char16_t** text);

// ---- Qualifiers

OZM_API OZMERROR qtypeToCCIM(OZMREPHANDLE* handle, const OZMREPQUALIFIERTYPEREC* record,
                             CIMQualifierType** declaration);
/// Fills all of a zeroed record but its two IDs.
OZM_API OZMERROR qtypeFromCCIM(OZMREPHANDLE* handle, const CIMQualifierType* declaration,
                               OZMREPQUALIFIERTYPEREC* record);
/// Name and flavors come from the declaration.
OZM_API OZMERROR qualifierToCCIM(OZMREPHANDLE* handle, const OZMREPQUALIFIERTYPEREC* declaration,
                                 const OZMREPQUALIFIERROW* row, CIMQualifier** qualifier);
/// From an enumerator of OZMREPQUALIFIERROW.
OZM_API OZMERROR qlistEnumToCCIM(OZMREPHANDLE* handle, OZMENUMERATOR* rows, CIMList** qualifiers);
/// Stores 1 when one of the qualifiers has exactly that name, in the same case, else 0.
OZM_API OZMERROR ozmrepintHasQualifier(OZMREPHANDLE* handle, const char16_t* name, const CIMList* qualifiers,
                                       uint32_t* found);

// ---- Elements

/// The flags of classToCCIM. The last changes nothing.
inline constexpr uint32_t OZMREP_LOCAL_ONLY = 0x2;
inline constexpr uint32_t OZMREP_INCLUDE_QUALIFIERS = 0x10;
inline constexpr uint32_t OZMREP_INCLUDE_CLASS_ORIGIN = 0x20;

OZM_API OZMERROR classToCCIM(OZMREPHANDLE* handle, const OZMREPELEMENT* element, uint32_t flags,
                             const CIMList* propertyList, CIMClass** cimClass);
/// The caller ends the superclass with ozmrepintFreeElement.
OZM_API OZMERROR classGetSuperclass(OZMREPHANDLE* handle, const OZMREPELEMENT* element,
                                    OZMREPELEMENT* superclass);
OZM_API OZMERROR classIDToCIMObjectPath(OZMREPHANDLE* handle, const OZMDBID* id, CIMObjectPath** path);
/// Of an external reference too.
OZM_API OZMERROR instanceIDToCCIMObjectPath(OZMREPHANDLE* handle, const OZMDBID* id, CIMObjectPath** path);
OZM_API OZMERROR instanceIDToCCIM(OZMREPHANDLE* handle, const OZMDBID* id, const CIMList* propertyList,
                                  CIMInstance** instance);
/// Always as a key.
OZM_API OZMERROR instpropToCCIM(OZMREPHANDLE* handle, const OZMREPINSTANCEPROPROW* row,
                                CIMProperty** property);

// ---- Lists of names

OZM_API OZMERROR dictionaryFromStringList(const CIMList* names, OZMDICTIONARY** dictionary);
/// 1 when the list is NULL or holds the name, in any case.
OZM_API int propertyInList(const CIMString* name, const CIMList* names);
