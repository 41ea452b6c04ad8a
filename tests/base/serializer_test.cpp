/*
 * Checks the serializer's byte format, its ways of reading fields back, its growth and its refusal
 * of corrupt input. pack() runs a list of strings through a serializer and returns the detached
 * block as bytes, which the tests then compare, reopen or use as the expected result. The corrupt
 * blocks are assembled by hand from the tag, 32-bit words and text.
 */
#include <gtest/gtest.h>

#include "guard_page.h"
#include "ozmlib.h"
#include "support/texts.h"

namespace kelvor::test {
namespace {

using Fields = std::vector<std::string>;

std::string bytesOf(const void* data, uint32_t length) {
    return {static_cast<const char*>(data), length};
}

// The explicit length keeps the NUL, which a string built from the bare literal would lose.
const std::string kTag("SZR\0", 4);

std::string pack(const Fields& fields) {
    OZMSERIALIZER* serializer = nullptr;
    ozmSerializerCreate(&serializer);
    for (const std::string& field : fields) ozmSerializerInsert(serializer, field.data(), field.size());
    OwnedBlock<void> buffer;
    uint32_t length = 0;
    ozmSerializerDetach(serializer, out(buffer), &length);
    return bytesOf(buffer.get(), length);
}

TEST(Serializer, WritesTheStoredFormat) {
    // The words are the field count, the total size and the field's length: 4 bytes of tag, 8 for
    // count and total, 4 for the length and 3 of text make 19.
    EXPECT_EQ(pack({"abc"}), kTag + words({1, 19, 3}) + "abc");
    // Without a field not even a header is produced.
    EXPECT_EQ(pack({}), "");
}

TEST(Serializer, ReadsFieldsBackInEveryWay) {
    const Fields fields = {"", "one", std::string(5000, 'x'), "", "last"};
    OwnedSerializer serializer;
    ASSERT_EQ(ozmSerializerOpen(pack(fields).data(), out(serializer)), 0U);

    const void* data = nullptr;
    uint32_t length = 0;
    // The indexes jump about so that a lookup cannot lean on the one before it.
    for (const uint32_t index : {4, 0, 2, 3, 1}) {
        ASSERT_EQ(ozmSerializerGetField(serializer.get(), index, &data, &length), 0U);
        EXPECT_EQ(bytesOf(data, length), fields[index]);
        // An empty field comes back as a null pointer, not as a pointer to zero bytes.
        EXPECT_EQ(data == nullptr, length == 0);
    }
    EXPECT_EQ(ozmSerializerGetField(serializer.get(), 5, &data, &length), OZMERROR_NOT_IN_RANGE);

    Fields seen;
    const auto takeThree = [](uint32_t index, const void* bytes, uint32_t size, void* list) -> int {
        static_cast<Fields*>(list)->push_back(bytesOf(bytes, size));
        // Zero ends the parse, but only after the field at index 2 was stored, so three fields are
        // seen and the parse still reports success.
        return index < 2;
    };
    EXPECT_EQ(ozmSerializerParse(serializer.get(), takeThree, &seen), 0U);
    EXPECT_EQ(seen, Fields(fields.begin(), fields.begin() + 3));

    OwnedEnumerator enumerator;
    ASSERT_EQ(ozmSerializerEnumerate(serializer.get(), out(enumerator)), 0U);
    EXPECT_EQ(ozmEnumeratorMovePrev(enumerator.get()), OZMERROR_AT_BEGINNING);
    // The second pass shows that moving to the first item makes a finished enumerator usable
    // again.
    for (int pass = 0; pass < 2; ++pass) {
        seen.clear();
        forEachItem<OZMSerializerField>(enumerator.get(), [&](const OZMSerializerField& field) {
            seen.push_back(bytesOf(field.data, field.length));
            return OZMERROR_SUCCESS;
        });
        EXPECT_EQ(seen, fields);
        EXPECT_EQ(ozmEnumeratorMoveFirst(enumerator.get()), 0U);
    }
}

TEST(Serializer, InsertsItsOwnBytesWhileGrowing) {
    OwnedSerializer serializer;
    ASSERT_EQ(ozmSerializerOpen(pack({"self"}).data(), out(serializer)), 0U);
    const void* data = nullptr;
    uint32_t length = 0;
    ozmSerializerGetField(serializer.get(), 0, &data, &length);
    // The bytes inserted lie in the serializer's own storage, so they must survive its growing.
    EXPECT_EQ(ozmSerializerInsert(serializer.get(), data, length), 0U);
    // The block holds 12 + 2 * (4 + 4) = 28 bytes by now, so this length would push the total past
    // 32 bits. The refusal must leave the contents usable for the next insert.
    EXPECT_EQ(ozmSerializerInsert(serializer.get(), nullptr, UINT32_MAX - 20), OZMERROR_OUT_OF_MEMORY);
    // A null pointer with a length inserts that many zero bytes.
    EXPECT_EQ(ozmSerializerInsert(serializer.get(), nullptr, 2), 0U);
    ozmSerializerGetData(serializer.get(), &data, &length);
    EXPECT_EQ(bytesOf(data, length), pack({"self", "self", std::string(2, '\0')}));
}

TEST(Serializer, RefusesCorruptBuffersWithoutReadingPastThem) {
    const GuardPage guard;
    // A valid empty block would be the tag, a count of 0 and a total of 12. In the wrapping case 4
    // + 0xFFFFFFFC is 0 in 32 bits, so a careless sum would find that the first field takes no
    // room.
    const std::string corrupt[] = {
        "SZRx" + words({0, 12}),
        kTag + words({0}),                     // No whole header
        kTag + words({0, 11}),                 // A total inside the header
        kTag + words({1, 20, 4}),              // A total beyond the block
        kTag + words({2, 19, 3}) + "abc",      // Too few fields
        kTag + words({0, 16, 0}),              // Too many
        kTag + words({1, 14}) + "ab",          // Half a length
        kTag + words({2, 20, 0xFFFFFFFC, 0}),  // Lengths that would wrap
        kTag + words({1, 16, 0xFFFFFFFF}),
    };
    for (const std::string& bytes : corrupt) {
        // The bytes are placed right before the guard page, so that a read past their end faults
        // instead of passing unnoticed.
        OZMSERIALIZER* serializer = nullptr;
        EXPECT_EQ(ozmSerializerOpenBounded(guard.placeBefore(bytes), bytes.size(), &serializer),
                  OZMERROR_INVALID_FORMAT)
            << testing::PrintToString(bytes);
    }
}

}  // namespace
}  // namespace kelvor::test
