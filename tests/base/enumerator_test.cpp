/*
 * Tests how an enumerator keeps its position while a producer answers its moves. The enumerator
 * proposes a position, the producer records it and answers with a preset code, and the item read
 * back is the position itself. So a test sees both what was asked and what was kept.
 */
#include <gtest/gtest.h>

#include "ozmlib.h"

namespace kelvor::test {
namespace {

/// A producer that records each move it is asked for, answers with a set code, and lends its
/// position as the item.
struct Producer {
    struct Move {
        OZMEnumMove operation;
        // The position as proposed, recorded before the producer changes it.
        uint32_t position;
        bool operator==(const Move&) const = default;
    };

    OZMERROR answer = OZMERROR_SUCCESS;
    std::vector<Move> moves;
    int frees = 0;

    static Producer& of(void* state) { return *static_cast<Producer*>(state); }

    static constexpr OZMENUMFUNCS kFuncs = {
        .move =
            [](OZMENUMERATOR*, void* state, OZMEnumMove operation, uint32_t* position) {
                Producer& producer = of(state);
                producer.moves.push_back({operation, *position});
                // Only the producer knows where the end is, so it overwrites the proposed
                // UINT32_MAX with a position of its own.
                if (operation == OZMEnumMove::Last) *position = 9;
                return producer.answer;
            },
        .moveTo = [](OZMENUMERATOR*, void*, uint32_t*) { return OZMERROR_NOT_IMPLEMENTED; },
        .getItem =
            [](OZMENUMERATOR*, void*, uint32_t position, void* buffer, uint32_t) {
                *static_cast<uint32_t*>(buffer) = position;
                return OZMERROR_SUCCESS;
            },
        .free =
            [](OZMENUMERATOR*, void* state) {
                ++of(state).frees;
                // A failure here must not reach the caller: ozmEnumeratorFree is expected to
                // answer 0.
                return OZMERROR_FAILURE;
            },
    };
};

uint32_t positionOf(OZMENUMERATOR* enumerator) {
    uint32_t position = 0;
    ozmEnumeratorGetItem(enumerator, &position, sizeof position);
    return position;
}

TEST(Enumerator, CommitsAForwardMoveOnlyOnSuccessAndAStepBackAlways) {
    Producer producer;
    OZMENUMERATOR* enumerator = nullptr;
    ASSERT_EQ(ozmEnumeratorCreate(&Producer::kFuncs, &producer, &enumerator), 0U);
    // At position 0 the enumerator refuses by itself, without asking the producer.
    EXPECT_EQ(ozmEnumeratorMovePrev(enumerator), OZMERROR_AT_BEGINNING);
    EXPECT_TRUE(producer.moves.empty());

    EXPECT_EQ(ozmEnumeratorMoveNext(enumerator), 0U);
    EXPECT_EQ(positionOf(enumerator), 1U);
    producer.answer = OZMERROR_AT_END;
    // Proposes 2, is refused and stays at 1.
    EXPECT_EQ(ozmEnumeratorMoveNext(enumerator), OZMERROR_AT_END);
    EXPECT_EQ(positionOf(enumerator), 1U);
    // Proposes 0 and passes the refusal on, but moves to 0 all the same.
    EXPECT_EQ(ozmEnumeratorMovePrev(enumerator), OZMERROR_AT_END);
    EXPECT_EQ(positionOf(enumerator), 0U);

    producer.answer = OZMERROR_SUCCESS;
    EXPECT_EQ(ozmEnumeratorMoveLast(enumerator), 0U);
    EXPECT_EQ(positionOf(enumerator), 9U);
    EXPECT_EQ(ozmEnumeratorMoveFirst(enumerator), 0U);
    EXPECT_EQ(positionOf(enumerator), 0U);

    using enum OZMEnumMove;
    // The first step back is absent because it never reached the producer; the two refused moves
    // are listed, since they were asked for.
    const std::vector<Producer::Move> expected = {
        {Next, 1}, {Next, 2}, {Previous, 0}, {Last, UINT32_MAX}, {First, 0}};
    EXPECT_EQ(producer.moves, expected);

    EXPECT_EQ(ozmEnumeratorFree(enumerator), 0U);
    EXPECT_EQ(producer.frees, 1);
}

}  // namespace
}  // namespace kelvor::test
