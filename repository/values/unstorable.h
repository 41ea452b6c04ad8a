// Why a value that the repository has no stored form for is refused, and what carries it. The writer of
// the value notes what it cannot keep and why; each element that carries the value names itself on the
// way out, the nearest first, so that the caller reads "the repository cannot store the null element in
// the array value of qualifier 'Marks' of property 'Texts': ...". The note is a refusal of the caller's
// input (ozmNoteRefusalOfInput), and lasts on its thread until the next one.
#pragma once

#include <string_view>

#include "cimapi.h"

namespace kelvor::repo {

/// Notes that `what` ("the null element in the array value") cannot be stored, and `why`; both texts are
/// static. Answers OZMERROR_NOT_IMPLEMENTED.
OZMERROR refuseUnstorable(const char16_t* what, const char16_t* why);

/// Passes the result on; where it is the refusal that refuseUnstorable noted, that refusal then also
/// names the element of the kind and name that carries the value.
OZMERROR carriedBy(OZMERROR result, std::u16string_view kind, const CIMString* name);

}  // namespace kelvor::repo
