// The parameters of a method. Each is an element, with its type in the Parameters table. That table
// also holds the return type, in a row of the method's own element.
#pragma once

#include "cimapi.h"
#include "store/store.h"

namespace kelvor::repo {

OZMERROR ozmrepintInsertReturnType(OZMREPHANDLE* handle, const OZMDBID& methodID, CIMType type);
OZMERROR ozmrepintGetReturnType(OZMREPHANDLE* handle, const OZMDBID& methodID, CIMType& type);

/// Of two with one name the first is stored.
OZMERROR ozmrepintInsertParameters(OZMREPHANDLE* handle, const OZMDBID& namespaceID, const OZMDBID& methodID,
                                   const CIMList* parameters);

/// By name; a method without any gets no list. A reference holds the path of its class. Every other value
/// is null, as is a reference whose class does not exist.
OZMERROR ozmrepintGetParameters(OZMREPHANDLE* handle, const OZMDBID& methodID, bool includeQualifiers,
                                OwnedList<CIMProperty>& parameters);

/// With the return type.
OZMERROR ozmrepintDeleteParameters(OZMREPHANDLE* handle, const OZMDBID& methodID);

}  // namespace kelvor::repo
