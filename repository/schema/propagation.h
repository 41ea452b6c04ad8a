// What a class read answers for PROPAGATED. A class read decides it from where each member comes from,
// never from the flag that was stored with it: what the class takes from an ancestor without declaring
// it again is propagated, with every qualifier that comes along; what the class declares or overrides is
// not, nor are its own qualifiers. So a read with LocalOnly false marks exactly what a LocalOnly read
// of the same class leaves out. An overriding property that takes qualifiers from the one it overrides
// gets them as they were marked at the ancestor's level: propagated.
#pragma once

#include "cimapi.h"

namespace kelvor::repo {

/// Marks the qualifiers of a list.
void markPropagated(CIMList* qualifiers, bool inherited);
/// The property and its qualifiers.
void markPropagated(CIMProperty& property, bool inherited);
/// The method, its qualifiers and those of its parameters.
void markPropagated(CIMMethod& method, bool inherited);

}  // namespace kelvor::repo
