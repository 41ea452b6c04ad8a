/*
 * Computes with tagged values whose types are known only at run time: arithmetic, comparison,
 * equality and truth operations. Most of the exported operations pick a standard function object
 * and pass it to calculate or compareNumbers. Those two check that both operands are numeric,
 * choose between double and integer arithmetic, and fill the result. The outcome is reported as an
 * OZMERROR while the computed value goes through the result pointer, and nothing is kept between
 * calls.
 */
#include "ozmlib/variant.h"

#include <functional>
#include <string_view>

namespace {

bool isNumber(const OZMVARIANT& variant) {
    return variant.type & OZMVARIANT_NUMERIC_BIT;
}
bool isString(const OZMVARIANT& variant) {
    return variant.type & OZMVARIANT_STRING_BIT;
}
bool isBoolean(const OZMVARIANT& variant) {
    return variant.type == OZMVARIANT_BOOLEAN;
}
bool isReal(const OZMVARIANT& variant) {
    return variant.type == OZMVARIANT_REAL32 || variant.type == OZMVARIANT_REAL64;
}

/// Holds every signed and every unsigned 64-bit value.
using Integer = __int128_t;

// Widens the eight integer types without losing sign or magnitude. A type with no case here gives
// 0, so callers test isNumber first.
Integer integerOf(const OZMVARIANT& variant) {
    switch (variant.type) {
        case OZMVARIANT_UINT8: return variant.value.uint8;
        case OZMVARIANT_SINT8: return variant.value.sint8;
        case OZMVARIANT_UINT16: return variant.value.uint16;
        case OZMVARIANT_SINT16: return variant.value.sint16;
        case OZMVARIANT_UINT32: return variant.value.uint32;
        case OZMVARIANT_SINT32: return variant.value.sint32;
        case OZMVARIANT_UINT64: return variant.value.uint64;
        case OZMVARIANT_SINT64: return variant.value.sint64;
        default: return 0;
    }
}

// A real32 widens exactly, so real32 0.1 and real64 0.1 stay different numbers. Integers beyond
// 2^53 may be rounded.
double realOf(const OZMVARIANT& variant) {
    if (variant.type == OZMVARIANT_REAL32) return variant.value.real32;
    return variant.type == OZMVARIANT_REAL64 ? variant.value.real64 : static_cast<double>(integerOf(variant));
}

OZMERROR storeTruth(bool truth, OZMVARIANT& result) {
    // Written through uint64 so that all eight of its bytes are defined, whatever the width of
    // boolean.
    result = {OZMVARIANT_BOOLEAN, 0, {.uint64 = truth}};
    return OZMERROR_SUCCESS;
}

// One real operand makes the result REAL64; two integers give SINT64 holding the low 64 bits of
// the exact result. For uint8 operands, 3 - 5 wraps to 2^64 - 2, which reads back as -2. The
// operation must accept both double and uint64_t, as std::plus() does.
template <typename Operation>
OZMERROR calculate(const OZMVARIANT& a, const OZMVARIANT& b, Operation operation, OZMVARIANT& result) {
    if (!isNumber(a) || !isNumber(b)) return OZMERROR_TYPE_MISMATCH;
    if (isReal(a) || isReal(b)) {
        result = {OZMVARIANT_REAL64, 0, {.real64 = operation(realOf(a), realOf(b))}};
    } else {
        // Unsigned, where wrapping is defined.
        const uint64_t bits =
            operation(static_cast<uint64_t>(integerOf(a)), static_cast<uint64_t>(integerOf(b)));
        result = {OZMVARIANT_SINT64, 0, {.uint64 = bits}};
    }
    return OZMERROR_SUCCESS;
}

// Integers compare by their exact 128-bit values, so sint64 -1 is less than the largest uint64.
// Converted to uint64_t, the two would be equal.
template <typename Relation>
OZMERROR compareNumbers(const OZMVARIANT& a, const OZMVARIANT& b, Relation holds, OZMVARIANT& result) {
    if (!isNumber(a) || !isNumber(b)) {
        result.type = OZMVARIANT_BOOLEAN;
        return OZMERROR_TYPE_MISMATCH;
    }
    return storeTruth(
        isReal(a) || isReal(b) ? holds(realOf(a), realOf(b)) : holds(integerOf(a), integerOf(b)), result);
}

// Two null pointers are equal, but null differs from an empty string.
bool sameText(const char16_t* a, const char16_t* b) {
    return a && b ? std::u16string_view(a) == b : a == b;
}

}  // namespace

// The copy holds the same string pointer as the source, since no text is duplicated here.
OZMERROR ozmVariantShallowCopy(OZMVARIANT* destination, const OZMVARIANT* source) {
    *destination = *source;
    return OZMERROR_SUCCESS;
}

OZMERROR ozmVariantAdd(const OZMVARIANT* a, const OZMVARIANT* b, OZMVARIANT* result) {
    return calculate(*a, *b, std::plus(), *result);
}

OZMERROR ozmVariantSubtract(const OZMVARIANT* a, const OZMVARIANT* b, OZMVARIANT* result) {
    return calculate(*a, *b, std::minus(), *result);
}

OZMERROR ozmVariantMultiply(const OZMVARIANT* a, const OZMVARIANT* b, OZMVARIANT* result) {
    return calculate(*a, *b, std::multiplies(), *result);
}

OZMERROR ozmVariantDivide(const OZMVARIANT*, const OZMVARIANT*, OZMVARIANT*) {
    return OZMERROR_FAILURE;
}

OZMERROR ozmVariantEqual(const OZMVARIANT* a, const OZMVARIANT* b, OZMVARIANT* result) {
    if (isString(*a) && isString(*b)) return storeTruth(sameText(a->value.string, b->value.string), *result);
    // The negations reduce every nonzero value to one truth, so 1 equals 2 here. Mixed pairs fall
    // through to compareNumbers.
    if (isBoolean(*a) && isBoolean(*b)) return storeTruth(!a->value.boolean == !b->value.boolean, *result);
    return compareNumbers(*a, *b, std::equal_to(), *result);
}

OZMERROR ozmVariantNotEqual(const OZMVARIANT* a, const OZMVARIANT* b, OZMVARIANT* result) {
    // On a type mismatch ozmVariantEqual sets the type of result but not its value, so there is
    // nothing to negate.
    OZM_TRY(ozmVariantEqual(a, b, result));
    return storeTruth(!result->value.boolean, *result);
}

// A NaN operand makes this and the other three orderings false.
OZMERROR ozmVariantLess(const OZMVARIANT* a, const OZMVARIANT* b, OZMVARIANT* result) {
    return compareNumbers(*a, *b, std::less(), *result);
}

OZMERROR ozmVariantLessOrEqual(const OZMVARIANT* a, const OZMVARIANT* b, OZMVARIANT* result) {
    return compareNumbers(*a, *b, std::less_equal(), *result);
}

OZMERROR ozmVariantGreater(const OZMVARIANT* a, const OZMVARIANT* b, OZMVARIANT* result) {
    return compareNumbers(*a, *b, std::greater(), *result);
}

OZMERROR ozmVariantGreaterOrEqual(const OZMVARIANT* a, const OZMVARIANT* b, OZMVARIANT* result) {
    return compareNumbers(*a, *b, std::greater_equal(), *result);
}

OZMERROR ozmVariantLogicalAnd(const OZMVARIANT* a, const OZMVARIANT* b, OZMVARIANT* result) {
    return storeTruth(a->value.boolean && b->value.boolean, *result);
}

OZMERROR ozmVariantLogicalOr(const OZMVARIANT* a, const OZMVARIANT* b, OZMVARIANT* result) {
    return storeTruth(a->value.boolean || b->value.boolean, *result);
}
