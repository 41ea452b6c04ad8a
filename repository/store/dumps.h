// Listings of the tables on standard output, to be called from a debugger. An empty one prints nothing.
#pragma once

#include "store/store.h"

namespace kelvor::repo {

OZMERROR dumpElements(OZMREPHANDLE* handle);
OZMERROR dumpQualifierTypes(OZMREPHANDLE* handle, const OZMDBID& namespaceID);
OZMERROR dumpQualifiers(OZMREPHANDLE* handle);
OZMERROR dumpReferences(OZMREPHANDLE* handle);

}  // namespace kelvor::repo
