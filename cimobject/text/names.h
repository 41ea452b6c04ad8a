// Names, as the records compare and spell them.
#pragma once

#include "cimapi/conveniences.h"

namespace kelvor::cim {

/// cimStringCaseCmp(a, b) == 0, but settled by the lengths alone for most names that differ.
inline bool sameText(const CIMString* a, const CIMString* b) {
    return equalsIgnoringCase(viewOf(a), viewOf(b)) && hasText(a) == hasText(b);
}

inline std::u16string_view withoutLeadingSlashes(std::u16string_view nameSpace) {
    return nameSpace.substr(std::min(nameSpace.find_first_not_of(u'/'), nameSpace.size()));
}

}  // namespace kelvor::cim
