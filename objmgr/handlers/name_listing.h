// From the repository's enumerators of names to lists of paths.
#pragma once

#include "cimapi.h"

namespace kelvor::objmgr {

/// Each appends one path for each name, however long. A NULL enumerator has none.
OZMERROR appendNamespacePaths(OZMENUMERATOR* names, CIMList* paths);
OZMERROR appendClassPaths(OZMENUMERATOR* names, const CIMString* nameSpace, CIMList* paths);

}  // namespace kelvor::objmgr
