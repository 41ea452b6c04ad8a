#pragma once

#include "cimapi.h"

namespace kelvor::objmgr {

/// Gives the class the properties, methods and qualifiers that it inherits from its stored superclass,
/// if it names one. Fails where the class overrides what it may not.
ReturnCode* mergeWithSuperclass(CIMClass& subclass);

}  // namespace kelvor::objmgr
