// Names, as the records compare them.
#pragma once

#include "cimapi/conveniences.h"

namespace kelvor::cim {

/// cimStringCaseCmp(a, b) == 0, but settled by the lengths alone for most names that differ.
inline bool sameText(const CIMString* a, const CIMString* b) {
    return equalsIgnoringCase(viewOf(a), viewOf(b)) && hasText(a) == hasText(b);
}

}  // namespace kelvor::cim
