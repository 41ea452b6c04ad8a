// Namespaces and classes by name and by ID, answered from the memo. What does not exist is
// OZMERROR_NOT_FOUND.
#pragma once

#include "store/store.h"

namespace kelvor::repo {

OZMERROR ozmrepintGetNamespaceID(OZMREPHANDLE* handle, const char16_t* name, OZMDBID& id);
OZMERROR ozmrepintGetClassID(OZMREPHANDLE* handle, const OZMDBID& namespaceID, const char16_t* name,
                             OZMDBID& id);

/// Lends the answer until something is deleted. A class that is being created must have its Hierarchy
/// rows before this is asked of it.
OZMERROR knownClass(OZMREPHANDLE* handle, const OZMDBID& classID, const KnownClass*& known);

/// Whether the class is the base or derives from it.
bool ozmrepintIsClassA(const KnownClass& known, const OZMDBID& baseID);

/// Whether the two are the same, or one derives from the other.
inline bool ozmrepintGetRelation(const KnownClass& a, const KnownClass& b) {
    return ozmrepintIsClassA(a, b.lineage.front()) || ozmrepintIsClassA(b, a.lineage.front());
}

/// The class of an instance or an external reference.
OZMERROR classOfInstance(OZMREPHANDLE* handle, const OZMDBID& instanceID, OZMDBID& classID);

}  // namespace kelvor::repo
