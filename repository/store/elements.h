// The Elements table: one record for everything that has a name, found by (type, scope, name).
#pragma once

#include <string>

#include "cimapi/records.h"
#include "store/store.h"

namespace kelvor::repo {

using ElementType = OZMREPElementType;
using Element = Held<OZMREPELEMENT>;

/// Adds a namespace, a class or a member. OZMERROR_ALREADY_EXISTS when the scope has one of that type
/// and name, OZMERROR_OBJECT_INVALID without a name.
OZMERROR ozmrepintInsertElement(OZMREPHANDLE* handle, ElementType type, const OZMDBID& scope,
                                const CIMString* name, uint32_t flags, OZMDBID& id);

OZMERROR ozmrepintGetElementByPK(OZMREPHANDLE* handle, ElementType type, const OZMDBID& scope,
                                 const char16_t* name, Element& element);

inline OZMERROR ozmrepintGetElementByID(OZMREPHANDLE* handle, const OZMDBID& id, OZMREPELEMENT& element) {
    return handle->store->elements.find(id, element);
}

/// Calls visit(const OZMREPELEMENT&) for the scope's elements of one type, by name.
template <typename Visit>
OZMERROR forEachElement(OZMREPHANDLE* handle, ElementType type, const OZMDBID& scope, Visit&& visit) {
    return handle->store->elements.forEach<repElementsScopeCompareFunc>({.type = type, .scopingID = scope},
                                                                        visit);
}

/// Their IDs in the same order.
OZMERROR ozmrepintGetElementsByScopingID(OZMREPHANDLE* handle, ElementType type, const OZMDBID& scope,
                                         IDs& ids);
OZMERROR ozmrepintHasScopedElements(OZMREPHANDLE* handle, ElementType type, const OZMDBID& scope, bool& any);

/// This cannot be undone.
inline OZMERROR ozmrepintDeleteElementByID(OZMREPHANDLE* handle, const OZMDBID& id) {
    return handle->store->elements.remove(id);
}

/// Deletes each element after calling deleteParts(const OZMDBID&) for it.
template <typename DeleteParts>
OZMERROR ozmrepintDeleteElementsByScopingID(OZMREPHANDLE* handle, ElementType type, const OZMDBID& scope,
                                            DeleteParts&& deleteParts) {
    IDs ids;
    OZM_TRY(ozmrepintGetElementsByScopingID(handle, type, scope, ids));
    for (const OZMDBID& id : ids) {
        OZM_TRY(deleteParts(id));
        OZM_TRY(ozmrepintDeleteElementByID(handle, id));
    }
    return OZMERROR_SUCCESS;
}

/// Writes the element's name into a buffer of so many characters, or OZMERROR_BUFFER_TOO_SMALL.
OZMERROR copyElementName(OZMREPHANDLE* handle, const OZMDBID& id, void* buffer, uint32_t characters);

OZMERROR getWideText(const OZMDBVarString& string, std::u16string& text);

/// The element's name, to be copied later as copyElementName would.
OZMERROR readStoredName(OZMREPHANDLE* handle, const OZMDBID& id, StoredName& name);

}  // namespace kelvor::repo
