// Single rows of the repository's tables, for tools that inspect or repair a repository.
//
// None of these takes the repository's lock, so no other thread may be using the handle. What is not
// stored is OZMERROR_NOT_FOUND. An enumerator gives rows in key order; unless it is asked not to, it
// refuses changes to the page on which it stands.
#pragma once

#include "ozmrepository.h"
#include "ozmrepository/records.h"

// ---- Reading

/// The OZMREPELEMENT records of one type.
OZM_API OZMERROR ozmrepintGetElementsByTypeID(OZMREPHANDLE* handle, OZMREPElementType type,
                                              OZMENUMERATOR** elements);
/// An OZMREPHIERARCHYROW for each ancestor of a class, the superclass last.
OZM_API OZMERROR ozmrepintGetParents(OZMREPHANDLE* handle, const OZMDBID* classID, OZMENUMERATOR** rows);
/// The OZMREPQUALIFIERROW records of an element.
OZM_API OZMERROR ozmrepintGetQualifiersByElement(OZMREPHANDLE* handle, const OZMDBID* elementID,
                                                 OZMENUMERATOR** rows);
/// The OZMREPINSTANCEPROPROW records of an instance.
OZM_API OZMERROR ozmrepintGetInstancePropsEnumerator(OZMREPHANDLE* handle, uint32_t readOnly,
                                                     const OZMDBID* instanceID, OZMENUMERATOR** rows);
OZM_API OZMERROR ozmrepintQueryRefsPK(OZMREPHANDLE* handle, const OZMREPREFERENCEROW* key,
                                      OZMREPREFERENCEROW* row);

/// A row that was read owns its long values until it is given to one of these.
OZM_API OZMERROR ozmrepintFreeElement(OZMREPELEMENT* element);
OZM_API OZMERROR ozmrepintFreeQualifierType(OZMREPQUALIFIERTYPEREC* record);
OZM_API OZMERROR ozmrepintFreeQualifier(OZMREPQUALIFIERROW* row);
OZM_API OZMERROR ozmrepintFreeInstanceProp(OZMREPINSTANCEPROPROW* row);
OZM_API OZMERROR ozmrepintFreeReference(OZMREPREFERENCEROW* row);

// ---- Deleting. Each takes out the one row that has the key, and nothing that belongs to it.

/// id may be NULL.
OZM_API OZMERROR ozmrepintDeleteElementByPK(OZMREPHANDLE* handle, const char16_t* name, uint8_t type,
                                            const OZMDBID* scopingID, OZMDBID* id);
OZM_API OZMERROR ozmrepintDeleteHierarchy(OZMREPHANDLE* handle, const OZMREPHIERARCHYROW* key);
OZM_API OZMERROR ozmrepintDeleteQualifier(OZMREPHANDLE* handle, const OZMREPQUALIFIERROW* key);
OZM_API OZMERROR ozmrepintDeleteProperty(OZMREPHANDLE* handle, const OZMREPPROPERTYROW* key);
OZM_API OZMERROR ozmrepintDeleteParameter(OZMREPHANDLE* handle, const OZMREPPARAMETERROW* key);
OZM_API OZMERROR ozmrepintDeleteReference(OZMREPHANDLE* handle, const OZMREPREFERENCEROW* key);
/// Not offered: answers OZMERROR_NOT_IMPLEMENTED.
OZM_API OZMERROR ozmrepintDeleteReturnType();

/// Both drop what the repository remembers of its namespaces and classes, which it reads again at need.
OZM_API OZMERROR ozmrepintInitNamespaceCache(OZMREPHANDLE* handle);
OZM_API OZMERROR ozmrepintDeinitNamespaceCache(OZMREPHANDLE* handle);
