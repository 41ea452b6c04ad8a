// The methods of a class, each an element that is the scope of its parameters.
#pragma once

#include "cimapi.h"
#include "schema/reading.h"
#include "store/store.h"

namespace kelvor::repo {

/// Of two with one name the first is stored.
OZMERROR ozmrepintInsertMethods(OZMREPHANDLE* handle, const OZMDBID& namespaceID, const OZMDBID& classID,
                                const CIMList* methods);

/// The class's own by name, then those of each ancestor that no nearer class declares again, these
/// marked as propagated with their qualifiers and those of their parameters. A method and its parameters
/// also carry the qualifiers that the methods which they override pass on (schema/propagation.h). A local
/// read of a class that has none gives no list.
OZMERROR ozmrepintGetMethods(OZMREPHANDLE* handle, const KnownClass& known, const Reading& reading,
                             OwnedList<CIMMethod>& methods);

OZMERROR ozmrepintDeleteMethods(OZMREPHANDLE* handle, const OZMDBID& classID);

}  // namespace kelvor::repo
