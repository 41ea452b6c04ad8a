// A small typed value with the arithmetic, comparisons and logic that queries need.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ozmlib/errors.h"

/// Bits of the type word.
inline constexpr uint16_t OZMVARIANT_NUMERIC_BIT = 0x100;
inline constexpr uint16_t OZMVARIANT_STRING_BIT = 0x400;

inline constexpr uint16_t OZMVARIANT_BOOLEAN = 1;
inline constexpr uint16_t OZMVARIANT_UINT8 = 0x105;
inline constexpr uint16_t OZMVARIANT_SINT8 = 0x106;
inline constexpr uint16_t OZMVARIANT_UINT16 = 0x107;
inline constexpr uint16_t OZMVARIANT_SINT16 = 0x108;
inline constexpr uint16_t OZMVARIANT_UINT32 = 0x109;
inline constexpr uint16_t OZMVARIANT_SINT32 = 0x10A;
inline constexpr uint16_t OZMVARIANT_UINT64 = 0x10B;
inline constexpr uint16_t OZMVARIANT_SINT64 = 0x10C;
inline constexpr uint16_t OZMVARIANT_REAL32 = 0x10D;
inline constexpr uint16_t OZMVARIANT_REAL64 = 0x10E;
inline constexpr uint16_t OZMVARIANT_STRING = 0x40F;

struct OZMVARIANT {
    uint16_t type;
    uint32_t auxiliary;  ///< The length of a string in the query engine; 0 in every result.
    union {
        uint64_t uint64;
        int64_t sint64;
        uint32_t uint32;
        int32_t sint32;
        uint16_t uint16;
        int16_t sint16;
        uint8_t uint8;
        int8_t sint8;
        uint32_t boolean;  ///< Nonzero is true.
        float real32;
        double real64;
        const char16_t* string;  ///< Borrowed; may be NULL.
        void* pointer;           ///< For type words that a caller defines.
    } value;
};
static_assert(sizeof(OZMVARIANT) == 16 && offsetof(OZMVARIANT, auxiliary) == 4 &&
              offsetof(OZMVARIANT, value) == 8);

OZM_API OZMERROR ozmVariantShallowCopy(OZMVARIANT* destination, const OZMVARIANT* source);

// Below, result may be one of the operands. Operands of other kinds than an operation names give
// OZMERROR_TYPE_MISMATCH.

/// Of two numbers: a REAL64 when either is real, else a SINT64 that wraps.
OZM_API OZMERROR ozmVariantAdd(const OZMVARIANT* a, const OZMVARIANT* b, OZMVARIANT* result);
OZM_API OZMERROR ozmVariantSubtract(const OZMVARIANT* a, const OZMVARIANT* b, OZMVARIANT* result);
OZM_API OZMERROR ozmVariantMultiply(const OZMVARIANT* a, const OZMVARIANT* b, OZMVARIANT* result);
/// Not offered: answers OZMERROR_FAILURE.
OZM_API OZMERROR ozmVariantDivide(const OZMVARIANT* a, const OZMVARIANT* b, OZMVARIANT* result);

/// Of two numbers, two booleans, or two strings with their case.
OZM_API OZMERROR ozmVariantEqual(const OZMVARIANT* a, const OZMVARIANT* b, OZMVARIANT* result);
OZM_API OZMERROR ozmVariantNotEqual(const OZMVARIANT* a, const OZMVARIANT* b, OZMVARIANT* result);

/// Of two numbers.
OZM_API OZMERROR ozmVariantLess(const OZMVARIANT* a, const OZMVARIANT* b, OZMVARIANT* result);
OZM_API OZMERROR ozmVariantLessOrEqual(const OZMVARIANT* a, const OZMVARIANT* b, OZMVARIANT* result);
OZM_API OZMERROR ozmVariantGreater(const OZMVARIANT* a, const OZMVARIANT* b, OZMVARIANT* result);
OZM_API OZMERROR ozmVariantGreaterOrEqual(const OZMVARIANT* a, const OZMVARIANT* b, OZMVARIANT* result);

/// Of the low 32 bits of any two values.
OZM_API OZMERROR ozmVariantLogicalAnd(const OZMVARIANT* a, const OZMVARIANT* b, OZMVARIANT* result);
OZM_API OZMERROR ozmVariantLogicalOr(const OZMVARIANT* a, const OZMVARIANT* b, OZMVARIANT* result);
