// The truth of values and the comparison of two of them, where the variant's own operations do not
// suffice: a null is unknown, date-times compare by what they mean, and a char16 is a character.
#pragma once

#include <cstdint>

#include "ozmcql.h"
#include "statement.h"

namespace kelvor::cql {

enum class Truth : uint8_t { False, True, Unknown };

/// A null is unknown. Any other value is true when its whole value is nonzero: all 64 bits of an
/// integer, the number of a real, the pointer of a text.
Truth truthOf(const OZMVARIANT& value);
/// A boolean; unknown carries the null mark.
OZMVARIANT variantOf(Truth truth);

Truth conjunction(Truth a, Truth b);
Truth disjunction(Truth a, Truth b);
Truth negation(Truth a);

enum class Refusal : uint8_t { None, Types, DateTime };

/// Applies a comparison operator. Either side null gives unknown. Operands that do not fit answer
/// OZMERROR_TYPE_MISMATCH and say why in refusal.
OZMERROR compare(const OZMVARIANT& a, Operator op, const OZMVARIANT& b, OZMVARIANT& result, Refusal& refusal);

}  // namespace kelvor::cql
