#include "comparison.h"

#include <string_view>

#include "date_time.h"

namespace kelvor::cql {
namespace {

bool isNull(const OZMVARIANT& value) {
    return value.type & OZMCQL_NULL_BIT;
}

template <typename Number>
bool holds(Operator op, Number a, Number b) {
    switch (op) {
        case Operator::Equal: return a == b;
        case Operator::NotEqual: return a != b;
        case Operator::Less: return a < b;
        case Operator::LessOrEqual: return a <= b;
        case Operator::Greater: return a > b;
        case Operator::GreaterOrEqual: return a >= b;
        default: return false;
    }
}

bool isComparison(Operator op) {
    return op >= Operator::Equal && op <= Operator::GreaterOrEqual;
}

bool isEquality(Operator op) {
    return op == Operator::Equal || op == Operator::NotEqual;
}

/// The text of a text or a date-time.
bool textOf(const OZMVARIANT& value, std::u16string_view& text) {
    if ((value.type != OZMCQL_DATETIME && !(value.type & OZMVARIANT_STRING_BIT)) || !value.value.string)
        return false;
    text = value.value.string;
    return true;
}

/// A char16, or a text of one code unit.
bool characterOf(const OZMVARIANT& value, char16_t& character) {
    if (value.type == OZMCQL_CHAR16) {
        character = value.value.uint16;
        return true;
    }
    std::u16string_view text;
    if (!textOf(value, text) || text.size() != 1) return false;
    character = text.front();
    return true;
}

OZMERROR answer(bool truth, OZMVARIANT& result) {
    result = booleanVariant(truth);
    return OZMERROR_SUCCESS;
}

/// Two time stamps, or two intervals, or one of them and a text that holds one.
OZMERROR compareDateTimes(const OZMVARIANT& a, Operator op, const OZMVARIANT& b, OZMVARIANT& result,
                          Refusal& refusal) {
    std::u16string_view textA, textB;
    DateTimeMeaning x{}, y{};
    if (!isComparison(op) || !textOf(a, textA) || !textOf(b, textB) || !readDateTime(textA, x) ||
        !readDateTime(textB, y) || x.isInterval != y.isInterval) {
        refusal = Refusal::DateTime;
        return OZMERROR_TYPE_MISMATCH;
    }
    return answer(holds(op, x.microseconds, y.microseconds), result);
}

/// A character against a character or a text. A text of another length is unequal and has no order.
OZMERROR compareCharacters(const OZMVARIANT& a, Operator op, const OZMVARIANT& b, OZMVARIANT& result,
                           Refusal& refusal) {
    char16_t x = 0, y = 0;
    if (isComparison(op) && characterOf(a, x) && characterOf(b, y)) return answer(holds(op, x, y), result);
    std::u16string_view text;
    const bool textual = (characterOf(a, x) && textOf(b, text)) || (characterOf(b, y) && textOf(a, text));
    if (textual && isEquality(op)) return answer(op == Operator::NotEqual, result);
    refusal = Refusal::Types;
    return OZMERROR_TYPE_MISMATCH;
}

OZMERROR compareVariants(const OZMVARIANT& a, Operator op, const OZMVARIANT& b, OZMVARIANT& result) {
    switch (op) {
        case Operator::Equal: return ozmVariantEqual(&a, &b, &result);
        case Operator::NotEqual: return ozmVariantNotEqual(&a, &b, &result);
        case Operator::Less: return ozmVariantLess(&a, &b, &result);
        case Operator::LessOrEqual: return ozmVariantLessOrEqual(&a, &b, &result);
        case Operator::Greater: return ozmVariantGreater(&a, &b, &result);
        case Operator::GreaterOrEqual: return ozmVariantGreaterOrEqual(&a, &b, &result);
        default: return OZMERROR_FAILURE;
    }
}

}  // namespace

Truth truthOf(const OZMVARIANT& value) {
    if (isNull(value)) return Truth::Unknown;
    bool nonzero = false;
    switch (value.type) {
        case OZMVARIANT_BOOLEAN: nonzero = value.value.boolean != 0; break;
        case OZMVARIANT_UINT8:
        case OZMVARIANT_SINT8: nonzero = value.value.uint8 != 0; break;
        case OZMVARIANT_UINT16:
        case OZMVARIANT_SINT16:
        case OZMCQL_CHAR16: nonzero = value.value.uint16 != 0; break;
        case OZMVARIANT_UINT32:
        case OZMVARIANT_SINT32: nonzero = value.value.uint32 != 0; break;
        case OZMVARIANT_REAL32: nonzero = value.value.real32 != 0; break;
        case OZMVARIANT_REAL64: nonzero = value.value.real64 != 0; break;
        default: nonzero = value.value.uint64 != 0;
    }
    return nonzero ? Truth::True : Truth::False;
}

OZMVARIANT variantOf(Truth truth) {
    if (truth == Truth::Unknown) return {OZMVARIANT_BOOLEAN | OZMCQL_NULL_BIT};
    return booleanVariant(truth == Truth::True);
}

Truth conjunction(Truth a, Truth b) {
    if (a == Truth::False || b == Truth::False) return Truth::False;
    return a == Truth::Unknown || b == Truth::Unknown ? Truth::Unknown : Truth::True;
}

Truth disjunction(Truth a, Truth b) {
    if (a == Truth::True || b == Truth::True) return Truth::True;
    return a == Truth::Unknown || b == Truth::Unknown ? Truth::Unknown : Truth::False;
}

Truth negation(Truth a) {
    if (a == Truth::Unknown) return a;
    return a == Truth::True ? Truth::False : Truth::True;
}

OZMERROR compare(const OZMVARIANT& a, Operator op, const OZMVARIANT& b, OZMVARIANT& result,
                 Refusal& refusal) {
    refusal = Refusal::None;
    if (isNull(a) || isNull(b)) {
        result = variantOf(Truth::Unknown);
        return OZMERROR_SUCCESS;
    }
    if (a.type == OZMCQL_DATETIME || b.type == OZMCQL_DATETIME)
        return compareDateTimes(a, op, b, result, refusal);
    if (a.type == OZMCQL_CHAR16 || b.type == OZMCQL_CHAR16)
        return compareCharacters(a, op, b, result, refusal);
    const OZMERROR compared = compareVariants(a, op, b, result);
    if (compared == OZMERROR_TYPE_MISMATCH) refusal = Refusal::Types;
    return compared;
}

}  // namespace kelvor::cql
