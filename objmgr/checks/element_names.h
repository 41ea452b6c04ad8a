#pragma once

#include "cimapi.h"

namespace kelvor::objmgr {

/// Whether the names of a class, as received, can be stored: the class, its properties and its methods
/// are named by CIM identifiers, and no two properties, methods, parameters of one method or
/// qualifiers of one element have names that differ only in letter case, which the repository would
/// take for one. The first fault is the answer, CIM_ERR_INVALID_PARAMETER naming the element.
ReturnCode* checkElementNames(const CIMClass& newClass);

/// Letters of any script (every character from U+0080 to U+FFEF), digits and the underscore, not
/// starting with a digit.
bool isCimIdentifier(std::u16string_view name);

}  // namespace kelvor::objmgr
