#pragma once

#include "cimapi/property_filter.h"
#include "ozmrepository/conversions.h"
#include "values/making.h"

namespace kelvor::repo {

constexpr uint32_t classReadFlags(bool localOnly, bool includeQualifiers, bool includeClassOrigin) {
    return flagIf(localOnly, OZMREP_LOCAL_ONLY) | flagIf(includeQualifiers, OZMREP_INCLUDE_QUALIFIERS) |
           flagIf(includeClassOrigin, OZMREP_INCLUDE_CLASS_ORIGIN);
}

/// classToCCIM by ID.
OZMERROR readClass(OZMREPHANDLE* handle, const OZMDBID& classID, uint32_t flags, const PropertyFilter& filter,
                   CIMClass** cimClass);

/// Finds the class that a path names, or answers CIM_ERR_INVALID_NAMESPACE or CIM_ERR_NOT_FOUND.
uint32_t findClass(OZMREPHANDLE* handle, const CIMObjectPath* path, OZMDBID& namespaceID, OZMDBID& classID);

}  // namespace kelvor::repo
