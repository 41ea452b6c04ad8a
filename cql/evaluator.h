// Decides a WHERE clause for one instance.
//
// Arithmetic on a null is null; a comparison with a null is unknown, and so is a null where a truth
// value is needed. NOT, AND and OR know three values: NOT unknown is unknown, unknown AND false is
// false, unknown OR true is true. Only true selects. AND and OR always evaluate both sides.
#pragma once

#include <cstdint>

#include "ozmcql.h"

namespace kelvor::cql {

/// Evaluates the parser's statement through the parser's context. A failure leaves truth alone.
OZMERROR evaluateWhereClause(OZMCQLPARSER& parser, uint32_t& truth);

}  // namespace kelvor::cql
