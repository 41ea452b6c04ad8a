#pragma once

#include "cimapi.h"

namespace kelvor::objmgr {

/// Whether what a class declares again keeps what it inherits from superclass (NULL for a class without
/// one, read deep): a property of an inherited name keeps its type and array kind, where a reference may
/// point to a subclass of the class of the one that it overrides, and a method keeps its return type.
/// Each Override qualifier must name a property or a method, as it qualifies one, of a superclass. The
/// first fault is the answer, CIM_ERR_INVALID_PARAMETER naming the member and both types.
ReturnCode* checkOverrides(const CIMClass& subclass, const CIMClass* superclass);

}  // namespace kelvor::objmgr
