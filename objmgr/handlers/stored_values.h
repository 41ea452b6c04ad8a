// What the repository cannot keep of a class or a qualifier type, refused before it is asked.
#pragma once

#include "cimapi.h"

namespace kelvor::objmgr {

/// CIM_ERR_INVALID_PARAMETER, with a message that names the value, when a value that the class or its
/// members carry is an array that the repository has no form for: one with elements of char16 or
/// reference, which it keeps only empty, or one with a null element, which it keeps only in arrays of
/// date-times, as its zero bytes stand for the number 0 and its empty field for "". Success otherwise.
ReturnCode* checkStorableValues(const CIMClass& cimClass);
ReturnCode* checkStorableValue(const CIMQualifierType& declaration);

}  // namespace kelvor::objmgr
