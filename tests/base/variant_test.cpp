/*
 * Runs a table of operand pairs through the variant operators and checks the type, the value and
 * the cleared auxiliary field of each result. The small helpers build operands with a nonzero
 * auxiliary value, so a result that merely kept its operand's field would be noticed. Rows without
 * an expected value must end in a type mismatch.
 */
#include <gtest/gtest.h>

#include "ozmlib.h"

namespace kelvor::test {
namespace {

// Stores all 64 bits whatever the type, so a narrow type can carry stray high bits that an
// operator must ignore: 0xAB01 as UINT8 counts as 1.
OZMVARIANT integer(uint16_t type, uint64_t bits) {
    return {type, 9, {.uint64 = bits}};
}
OZMVARIANT sint64(int64_t value) {
    return integer(OZMVARIANT_SINT64, value);
}
OZMVARIANT real(double value) {
    return {OZMVARIANT_REAL64, 9, {.real64 = value}};
}
OZMVARIANT truth(uint32_t value) {
    return integer(OZMVARIANT_BOOLEAN, value);
}
OZMVARIANT text(const char16_t* value) {
    return {OZMVARIANT_STRING, 9, {.string = value}};
}

TEST(Variant, AppliesEachOperatorToEachKindOfOperand) {
    // This is 2^63, one more than the largest signed value; read as signed it would be INT64_MIN,
    // which the comparisons below must not confuse.
    const OZMVARIANT huge = integer(OZMVARIANT_UINT64, 1ULL << 63);
    const std::optional<OZMVARIANT> mismatch;
    // Integer results are 64 bits wide and wrap: -1 + 4294967295 gives 4294967294, and 2^62 * 4
    // gives 0. Any two nonzero booleans are equal. In the logical operators 2^32 counts as false,
    // its low 32 bits being zero.
    const struct {
        decltype(&ozmVariantAdd) operation;
        OZMVARIANT a, b;
        std::optional<OZMVARIANT> expected;
    } cases[] = {
        {ozmVariantAdd, integer(OZMVARIANT_SINT32, UINT32_MAX), integer(OZMVARIANT_UINT32, UINT32_MAX),
         sint64(4294967294)},
        {ozmVariantAdd, integer(OZMVARIANT_UINT8, 0xAB01), real(2.5), real(3.5)},
        {ozmVariantAdd, huge, real(0), real(0x1p63)},
        {ozmVariantSubtract, integer(OZMVARIANT_SINT8, 0xFF), sint64(2), sint64(-3)},
        {ozmVariantMultiply, sint64(1LL << 62), sint64(4), sint64(0)},
        {ozmVariantAdd, text(u"1"), sint64(1), mismatch},
        {ozmVariantLess, sint64(3), {OZMVARIANT_REAL32, 0, {.real32 = 3.5F}}, truth(1)},
        {ozmVariantGreater, huge, sint64(0), truth(1)},
        {ozmVariantGreaterOrEqual, sint64(-1), huge, truth(0)},
        {ozmVariantEqual, huge, sint64(INT64_MIN), truth(0)},
        {ozmVariantLessOrEqual, text(u"z"), text(u"a"), mismatch},
        {ozmVariantLess, truth(0), truth(1), mismatch},
        {ozmVariantEqual, text(u"abc"), text(u"ABC"), truth(0)},
        {ozmVariantEqual, text(nullptr), text(nullptr), truth(1)},
        {ozmVariantEqual, text(nullptr), text(u""), truth(0)},
        {ozmVariantEqual, truth(1), truth(2), truth(1)},
        {ozmVariantNotEqual, text(u"a"), text(u"b"), truth(1)},
        {ozmVariantNotEqual, truth(1), truth(0), truth(1)},
        {ozmVariantNotEqual, text(u"1"), sint64(1), mismatch},
        {ozmVariantLogicalAnd, sint64(1LL << 32), truth(1), truth(0)},
        {ozmVariantLogicalOr, truth(0), sint64(2), truth(1)},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(&row - cases);
        // The result shares its storage with the first operand, so an operator must read before it
        // writes.
        OZMVARIANT result = row.a;
        ASSERT_EQ(row.operation(&result, &row.b, &result), row.expected ? 0 : OZMERROR_TYPE_MISMATCH);
        if (!row.expected) continue;
        EXPECT_EQ(result.type, row.expected->type);
        EXPECT_EQ(result.auxiliary, 0U);
        // Comparing the raw bits covers reals exactly and catches leftovers above a boolean.
        EXPECT_EQ(result.value.uint64, row.expected->value.uint64);
    }
}

}  // namespace
}  // namespace kelvor::test
