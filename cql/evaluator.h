// Decides a WHERE clause for one instance.
//
// Arithmetic on a null is null; a comparison with a null is false, and so is a null where a truth
// value is needed. NOT knows two values only. AND and OR always evaluate both sides.
#pragma once

#include <cstdint>

#include "ozmcql.h"

namespace kelvor::cql {

/// Evaluates the parser's statement through the parser's context. A failure leaves truth alone.
OZMERROR evaluateWhereClause(OZMCQLPARSER& parser, uint32_t& truth);

}  // namespace kelvor::cql
