// The References table, the index of associations. An association, class or instance, has a row for each
// ordered pair of two of its references. Rows stay when an object at an end is deleted.
#pragma once

#include <functional>

#include "cimapi/records.h"
#include "store/store.h"

namespace kelvor::repo {

/// Finds the element that a reference points to, or answers OZMERROR_NOT_FOUND.
using FindEnd = std::function<OZMERROR(const CIMProperty* reference, OZMDBID& id)>;

/// Writes the rows for the references among the properties. One that points to nothing is left out.
OZMERROR ozmrepintInsertRefsAssocs(OZMREPHANDLE* handle, const OZMDBID& associationID,
                                   const CIMList* properties, const FindEnd& findEnd);

/// Removes the rows of an association; cheap for an element that is none.
OZMERROR ozmrepintDeleteReferenceByElement(OZMREPHANDLE* handle, const OZMDBID& associationID);

/// Calls visit(const OZMREPREFERENCEROW&) for the rows that lead away from an object.
template <typename Visit>
OZMERROR ozmrepintQueryRefsByReference(OZMREPHANDLE* handle, const OZMDBID& objectID, Visit&& visit) {
    return handle->store->references.forEach<repReferencesRefCompareFunc>({objectID}, visit);
}

}  // namespace kelvor::repo
