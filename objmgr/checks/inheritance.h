#pragma once

#include "cimapi.h"

namespace kelvor::objmgr {

/// Gives the class the properties, methods and qualifiers that it inherits from its stored superclass,
/// if it names one. Fails where the class overrides what it may not (see checkOverrides).
ReturnCode* mergeWithSuperclass(CIMClass& subclass);

/// Asks whether the stored class derived is base or one of its subclasses, in the namespace of
/// namespacePath; a class that is not stored is neither. Fails only when the repository does.
ReturnCode* askDerives(CIMObjectPath* namespacePath, const CIMString* derived, const CIMString* base,
                       bool& derives);

}  // namespace kelvor::objmgr
