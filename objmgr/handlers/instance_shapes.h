// What of an instance that a provider answers reaches the client.
#pragma once

#include "cimapi.h"

namespace kelvor::objmgr {

/// The names of the properties that the class of the path declares or inherits.
ReturnCode* propertyNamesOf(CIMObjectPath* classPath, OwnedList<CIMString>& names);

/// Drops from each instance of the list every property that is not named, in any letter case. The
/// paths keep their keys. NULL names keeps all.
void keepOnly(CIMList* names, CIMList* instances);

}  // namespace kelvor::objmgr
