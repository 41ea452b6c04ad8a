// Var-strings and variants, in memory and in their blocks.
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <random>

#include "support/forced_collections.h"
#include "test_database.h"
#include "values/heap_value.h"

namespace kelvor::db {
namespace {

/// The variant's address field lies at 4 mod 8.
struct Entry {
    // Filled in by the table on insertion, and a second way to a row beside its name: deletion by
    // ID uses it.
    OZMDBID id;
    OZMDBVarStringField<32> name;
    // Carries no data and takes part only in the layout; the assertion below stops the build if a
    // change of fields moves the address off 4 mod 8.
    uint32_t spacer;
    OZMDBVariantField<64> value;
};
// An 8-byte pointer at such an offset is not aligned, which is why the tests below copy addresses
// with memcpy instead of reading them through a pointer type.
static_assert((offsetof(Entry, value) + offsetof(OZMDBVariant, value)) % 8 == 4);

// An Entry that frees its long name and value at its end. Copying it to a plain Entry copies the
// addresses without the duty to free them, which the stale-address test uses; a copy as OwnedEntry
// would free them twice.
struct OwnedEntry : Entry {
    explicit OwnedEntry(std::string_view text = "", std::string_view bytes = "") : Entry{} {
        ozmdbVarStringCreate(32, &name.string, widen(text).c_str());
        ozmdbVariantInitialize(64, &value.variant);
        ozmdbVariantSetBinary(&value.variant, OZMDB_VARIANT_BINARY, bytes.data(), bytes.size());
    }
    ~OwnedEntry() {
        ozmdbVarStringDelete(&name.string);
        ozmdbVariantDeinitialize(&value.variant);
    }

    // Takes the size from the variant itself, so a value of the wrong length shows as a different
    // string.
    std::string bytes() const {
        std::string data(value.variant.size, '\0');
        uint32_t size = data.size();
        EXPECT_OK(ozmdbVariantGetData(&value.variant, data.data(), &size));
        return data;
    }
};

// Orders rows by name without regard to case, so two names that differ in case alone are the same
// primary key, and the second insertion is refused as a duplicate.
int compareNames(const void* a, const void* b) {
    int order = 0;
    ozmdbVarStringICompare(&static_cast<const Entry*>(a)->name.string,
                           &static_cast<const Entry*>(b)->name.string, &order);
    return order;
}

// Ties the blocks of long values to the life of their row. They are written before the row, so
// that the row can record where they are, loaded after a read, and removed before a deletion. An
// insertion that fails afterwards, for example on a duplicate key, removes them again. It returns
// success even if a load fails: a row with a damaged value can still be read, and the error comes
// when the value is asked for.
OZMERROR keepLongValues(OZMDBTrigger operation, OZMERROR result, void* record) {
    auto* entry = static_cast<Entry*>(record);
    if (operation == OZMDBTrigger::BeforeInsert || operation == OZMDBTrigger::BeforeUpdate) {
        ozmdbVarStringInsertRecord(&entry->name.string);
        ozmdbVariantInsertRecord(&entry->value.variant);
    } else if (operation == OZMDBTrigger::AfterRead) {
        ozmdbVarStringGetRecord(&entry->name.string);
        ozmdbVariantGetRecord(&entry->value.variant);
    } else if (operation == OZMDBTrigger::BeforeDelete ||
               (operation == OZMDBTrigger::AfterInsert && result)) {
        ozmdbVarStringDeleteRecord(&entry->name.string);
        ozmdbVariantDeleteRecord(&entry->value.variant);
    }
    return OZMERROR_SUCCESS;
}

// The period 251 does not divide into blocks of 64 or 128 bytes, so blocks in the wrong order
// show: byte 0 is 0, byte 64 is 64, and byte 256 is 5.
std::string pattern(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 251);
    return bytes;
}

class LongValues : public DatabaseTest {
protected:
    static constexpr OZMDBTableCallbacks kCallbacks = {.compare = compareNames, .trigger = keepLongValues};

    // Runs after the test body, when its local entries are gone, so a value that a test or the
    // library did not free fails the test.
    ~LongValues() override { EXPECT_EQ(heap_value::liveBlocks(), 0U); }

    // Forces the next reads to come from the file. The callbacks are passed again because
    // openTable needs them to compare names and load long values.
    OZMDBTable* reopen() {
        EXPECT_OK(close());
        EXPECT_OK(open());
        return openTable(u"T", kCallbacks);
    }

    // The entry is freed on return, so what a later read finds comes from the stored blocks and
    // not from this memory.
    static OZMERROR put(OZMDBTable* table, std::string_view name, std::string_view bytes = "") {
        OwnedEntry entry(name, bytes);
        return ozmdbTableInsertRecord(table, &entry, 0, nullptr);
    }

    // The key needs just a name. On success the trigger has loaded the long parts of the row into
    // found, which frees them at its end.
    static OZMERROR get(OZMDBTable* table, std::string_view name, OwnedEntry& found) {
        const OwnedEntry key(name);
        return ozmdbTableQueryPK(table, &key, &found, 0);
    }
};

TEST_F(LongValues, LongKeysAreFoundOrderedAndDeletedAfterARestart) {
    std::vector<std::string> names;
    // The lengths run from 29 to 327 bytes without a repeat, across the inline room and several
    // blocks. The last letters test the folding: '_' sorts before 'k' but after 'K', and 'Z' sorts
    // before 'k' until it is folded.
    for (size_t i = 0; i < 200; ++i) names.push_back(std::string(28 + i * 3 / 2, 'k') + (i % 2 ? "_" : "Z"));
    // A fixed seed, so that a failure can be repeated.
    std::shuffle(names.begin(), names.end(), std::mt19937(1));
    OZMDBTable* table = openWithTable(kCallbacks, sizeof(Entry));
    for (const std::string& name : names) ASSERT_OK(put(table, name));
    table = reopen();

    std::vector<std::string> walked;
    // The callback gets the row as stored, without a loaded name, so it duplicates the name into
    // an entry of its own before it asks for the text.
    ASSERT_OK(ozmdbTableEnumWithCallback(table, &walked, [](void* context, const void* stored) {
        OwnedEntry copy;
        OZM_TRY(ozmdbVarStringDup(&copy.name.string, &static_cast<const Entry*>(stored)->name.string));
        static_cast<std::vector<std::string>*>(context)->emplace_back(
            ozmdbVarStringGetPSZ(&copy.name.string));
        return OZMERROR_SUCCESS;
    }));
    // Sorts the names without regard to case and expects exactly the order of the walk.
    EXPECT_THAT(names, testing::WhenSortedBy(CaseBlindLess(), walked));

    for (std::string name : names) {
        // From here on the name is in capitals, so the duplicate check, the search and the
        // deletion must each match it without regard to case.
        std::transform(name.begin(), name.end(), name.begin(), asciiUpper<char>);
        ASSERT_EQ(put(table, name), OZMERROR_ALREADY_EXISTS);
        OwnedEntry found;
        ASSERT_OK(get(table, name, found));
        // The counter decides between the two ways to delete, by ID and by row, so that both have
        // to remove the blocks.
        const OZMDBID id = found.id;
        ASSERT_OK(id.counter % 2 ? ozmdbTableDeleteRecordByID(table, &id)
                                 : ozmdbTableDeleteRecord(table, &found, 0, nullptr));
    }
    EXPECT_THAT(keysIn(table), testing::IsEmpty());
    expectNothingHeld();
}

TEST_F(LongValues, ValuesAroundTheRoomAndTheBlockSizeSurviveARestart) {
    // The sizes lie on either side of each limit: 64 is the inline room and also the block size,
    // 128 is two blocks, and 23 * 64 fills the 23 slots of a page. 1 << 20 takes 16384 blocks, a
    // list over more than 700 pages.
    constexpr size_t kSizes[] = {0, 1, 63, 64, 65, 127, 128, 129, 23 * 64, 23 * 64 + 1, 1 << 20};
    OZMDBTable* table = openWithTable(kCallbacks, sizeof(Entry));
    for (const size_t size : kSizes) ASSERT_OK(put(table, std::to_string(size), pattern(size)));
    table = reopen();

    for (const size_t size : kSizes) {
        OwnedEntry found;
        ASSERT_OK(get(table, std::to_string(size), found));
        // Collects between load and use, so that a value whose memory the collector took back
        // would differ from the pattern.
        test::collectAndChurn();
        EXPECT_TRUE(found.bytes() == pattern(size)) << size;
    }
    ASSERT_OK(close());
    EXPECT_EQ(pageErrors(), 0U);
}

TEST_F(LongValues, BlocksGoInBackToFrontAndFreedSlotsAreTakenInListOrder) {
    ASSERT_OK(open());
    // The entry is freed on return. The variant that comes back serves for its head, the place of
    // its first block, and its data must not be read through its address.
    const auto store = [](OwnedEntry&& entry) {
        EXPECT_OK(ozmdbVariantInsertRecord(&entry.value.variant));
        return entry.value.variant;
    };
    const auto placeOf = [](const OZMDBVariant& value) {
        return std::pair<int, int>(value.head.page, value.head.slot);
    };

    // Page 2 is the first of SysBinary, and stays the last of its list.
    const OZMDBVariant onFirst = store(OwnedEntry("", pattern(130)));
    // 130 bytes take three blocks. The last goes in first, to slot 0, and the front ends up in
    // slot 2, which is the head. The next 20 blocks take slots 3 to 22 and fill the page.
    EXPECT_EQ(placeOf(onFirst), std::pair(2, 2));
    EXPECT_EQ(placeOf(store(OwnedEntry("", pattern(20 * 64)))), std::pair(2, 22));
    const OZMDBVariant onSecond = store(OwnedEntry("", pattern(64)));
    EXPECT_EQ(placeOf(onSecond), std::pair(3, 0));
    // 44 blocks: 22 go to slots 1 to 22 of page 3, and the other 22 to slots 0 to 21 of page 4, so
    // the head is in slot 21.
    EXPECT_EQ(placeOf(store(OwnedEntry("", pattern(44 * 64)))), std::pair(4, 21));

    ASSERT_OK(ozmdbVariantDeleteRecord(&onFirst));
    ASSERT_OK(ozmdbVariantDeleteRecord(&onSecond));
    // The slot is already free, and a second deletion must fail instead of putting it on the free
    // list twice.
    EXPECT_EQ(ozmdbVariantDeleteRecord(&onSecond), OZMERROR_OBJECT_INVALID);
    EXPECT_EQ(placeOf(store(OwnedEntry("", pattern(64)))), std::pair(3, 0));
    reopen();
    // The places of the free slots come from the file after the restart. Page 4 has one left, slot
    // 22; page 2, the last of the list, is used once that is gone.
    EXPECT_EQ(placeOf(store(OwnedEntry("", pattern(64)))), std::pair(4, 22));
    EXPECT_EQ(placeOf(store(OwnedEntry("", pattern(64)))), std::pair(2, 0));
}

TEST_F(LongValues, DamagedBlocksFailTheReadOfAValueAndTheSearchForAKey) {
    // 200 bytes take two blocks of 128, stored back to front, so the head is in slot 1. The three
    // blocks of the value put its head in slot 2.
    const std::string name(200, 'n');
    OZMDBTable* table = openWithTable(kCallbacks, sizeof(Entry));
    ASSERT_OK(put(table, name, pattern(130)));
    ASSERT_OK(close());
    const std::string sound = test::readFile("db");

    // The fields of the name's first block (page 1, slot 1) and of the value's (page 2, slot 2).
    constexpr size_t kNameBlock = inPage(1, 72 + 148);
    constexpr size_t kValueBlock = inPage(2, 72 + 2 * 84);
    constexpr std::pair<size_t, uint32_t> kDamage[] = {
        {0, 0},            // free
        {4, 1},            // another total length
        {8, 0},            // empty
        {8, 5000},         // longer than its slot
        {12, 0},           // followed by a page of items
        {12, 999},         // followed by a page that the file does not have
        {12, 0xFFFFFFFF},  // the last too early
        {16, 500},         // followed by a slot that the page does not have
    };
    for (const auto& [field, word] : kDamage) {
        for (const size_t block : {kNameBlock, kValueBlock}) {
            SCOPED_TRACE(testing::Message() << field << " = " << word << " at " << block);
            test::writeFile("db", sound);
            patch("db", block + field, word);
            const std::string damaged = test::readFile("db");
            // The start sees it, and leaves the file as it is.
            EXPECT_EQ(open(), OZMERROR_OBJECT_INVALID);
            EXPECT_TRUE(test::readFile("db") == damaged);

            // Damage that comes while the file is open shows when the block is read.
            test::writeFile("db", sound);
            // Begins with close(), which has to succeed after the refused start as well.
            table = reopen();
            ASSERT_NE(table, nullptr);
            patch("db", block + field, word);

            OwnedEntry found;
            const void* data = nullptr;
            if (block == kNameBlock) {
                // The name is the key, so damage to it stops the search for this row and also the
                // insertion of another, which must compare its name with this one.
                EXPECT_EQ(get(table, name, found), OZMERROR_OBJECT_INVALID);
                EXPECT_EQ(put(table, "other"), OZMERROR_OBJECT_INVALID);
            } else {
                // The key is sound, so the row is found; the damaged value fails once its data is
                // asked for.
                ASSERT_OK(get(table, name, found));
                EXPECT_EQ(ozmdbVariantGetDataPointer(&found.value.variant, &data), OZMERROR_OBJECT_INVALID);
            }
            // And the stop's copy keeps it out of the backup.
            EXPECT_EQ(close(), OZMERROR_OBJECT_INVALID);
        }
    }
}

/// Lists of blocks patched in a cleanly closed file: the start takes a sound one, and refuses every other
/// with both files left as they are, before anything reads them.
TEST_F(LongValues, TheStartRefusesBlocksThatDoNotMakeListsThatEnd) {
    ASSERT_OK(open());
    // Writes a single block past the variant and string functions, so the test decides its lengths
    // and its link. The fields are data, total length, length in this block, next page and next
    // slot.
    const auto insert = [&](const char16_t* store, OZMDBBinaryRecord block) {
        char bytes[64] = "abcdefghij";
        block.data = bytes;
        OZMDBIndexRecord location = OZMDB_NO_LOCATION;
        EXPECT_OK(ozmdbBinaryTableInsertRecord(openTable(store, {}), &block, &location));
        return std::pair<int, int>(location.page, location.slot);
    };
    // Values of 10 bytes in two blocks in each store, and one of 7 in one block.
    EXPECT_EQ(insert(u"SysBinary", {nullptr, 10, 5, OZMDB_NO_PAGE, OZMDB_NO_SLOT}), std::pair(2, 0));
    // The front of the value comes second, because it has to name the place of the block that
    // follows it, (2, 0).
    EXPECT_EQ(insert(u"SysBinary", {nullptr, 10, 5, 2, 0}), std::pair(2, 1));
    EXPECT_EQ(insert(u"SysBinary", {nullptr, 7, 7, OZMDB_NO_PAGE, OZMDB_NO_SLOT}), std::pair(2, 2));
    EXPECT_EQ(insert(u"SysVarString", {nullptr, 10, 5, OZMDB_NO_PAGE, OZMDB_NO_SLOT}), std::pair(1, 0));
    EXPECT_EQ(insert(u"SysVarString", {nullptr, 10, 5, 1, 0}), std::pair(1, 1));
    ASSERT_OK(close());
    const std::string sound = test::readFile("db");

    // Finds a field in the file. The next page of slot 1 in page 2 lies at 72 + 84 + 12 = 168
    // within that page.
    const auto field = [](uint32_t page, uint32_t blockSize, uint32_t slot, size_t offset) {
        return inPage(page, 72 + slot * (blockSize + 20) + offset);
    };
    constexpr size_t kTotal = 4;
    constexpr size_t kLength = 8;
    constexpr size_t kNextPage = 12;
    constexpr size_t kNextSlot = 16;  // With the two unused bytes after it.
    struct Case {
        const char* what;
        std::vector<std::pair<size_t, uint32_t>> patches;
    };
    // Each case breaks one rule. In the ring, slots 0 and 1 name each other. In the crossed lists
    // the lengths still add up to 10, so the store alone gives them away. One byte short means 5 +
    // 4 = 9 of 10 bytes, one byte long 5 + 6 = 11. Slot 3 is free because slots 0 to 2 were the
    // ones filled.
    const Case cases[] = {
        {"a ring", {{field(2, 64, 0, kNextPage), 2}, {field(2, 64, 0, kNextSlot), 1}}},
        {"a block that two name",
         {{field(2, 64, 2, kTotal), 10},
          {field(2, 64, 2, kLength), 5},
          {field(2, 64, 2, kNextPage), 2},
          {field(2, 64, 2, kNextSlot), 0}}},
        {"lists that cross into the other store",
         {{field(2, 64, 1, kNextPage), 1}, {field(1, 128, 1, kNextPage), 2}}},
        {"a list one byte short", {{field(2, 64, 0, kLength), 4}}},
        {"a list one byte long", {{field(2, 64, 0, kLength), 6}}},
        {"another length of the value", {{field(2, 64, 0, kTotal), 11}}},
        {"a block that reaches the length and names a next one",
         {{field(2, 64, 2, kNextPage), 2}, {field(2, 64, 2, kNextSlot), 0}}},
        {"a last block that names a free slot",
         {{field(2, 64, 0, kNextPage), 2}, {field(2, 64, 0, kNextSlot), 3}}},
    };
    for (const auto& [what, patches] : cases) {
        SCOPED_TRACE(what);
        test::writeFile("db", sound);
        // The backup is set too, so that a start that overwrote it with the damaged file would
        // show.
        test::writeFile("db.backup", sound);
        for (const auto& [offset, word] : patches) patch("db", offset, word);
        const std::string damaged = test::readFile("db");
        EXPECT_EQ(open(), OZMERROR_OBJECT_INVALID);
        EXPECT_TRUE(test::readFile("db") == damaged);
        EXPECT_TRUE(test::readFile("db.backup") == sound);
    }
    // The unpatched file opens, so the refusals above come from the patches.
    test::writeFile("db", sound);
    ASSERT_OK(open());
}

/// The back of a value without its front would be a list that does not add up, which the start refuses.
TEST_F(LongValues, AValueThatCannotBeStoredWholeLeavesNoneOfItsBlocks) {
    ASSERT_OK(open());
    // 22 blocks take slots 0 to 21 of page 2, which leaves slot 22.
    OwnedEntry filling("", pattern(22 * 64));
    ASSERT_OK(ozmdbVariantInsertRecord(&filling.value.variant));  // Page 2 has one slot left.
    reopen();                                                     // With no room reserved ahead.
    {
        // The file cannot grow: the last block of the value takes the slot, the next one finds no page.
        rlimit unlimited{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &unlimited), 0);
        // Writing past the limit raises SIGXFSZ, which ends the process by default. While it is
        // ignored, the write fails with an error that the library can handle.
        const auto ignored = std::signal(SIGXFSZ, SIG_IGN);
        // Lowers the soft limit to the present size and keeps the hard one, so that the soft limit
        // can be raised again without privileges.
        const rlimit full = {std::filesystem::file_size("db"), unlimited.rlim_max};
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
        // Restores both when the block ends, however it ends, since the limit would also stop the
        // writes of whatever runs later in this process.
        const ScopeGuard lift([&] {
            setrlimit(RLIMIT_FSIZE, &unlimited);
            std::signal(SIGXFSZ, ignored);
        });
        // Three blocks: the last one takes slot 22 and the middle one needs a new page, so the
        // insertion fails with a block already written.
        OwnedEntry cut("", pattern(130));
        EXPECT_NE(ozmdbVariantInsertRecord(&cut.value.variant), OZMERROR_SUCCESS);
    }
    OwnedEntry next("", pattern(64));
    ASSERT_OK(ozmdbVariantInsertRecord(&next.value.variant));
    const OZMDBIndexRecord& head = next.value.variant.head;
    // Slot 22 is free again, which shows that the block written before the failure was taken back.
    EXPECT_EQ((std::pair<int, int>(head.page, head.slot)), std::pair(2, 22));
    ASSERT_OK(close());
    EXPECT_OK(open());
}

TEST_F(LongValues, AnAddressFromTheFileIsNeverFollowed) {
    OwnedEntry stale;
    stale.name.string.length = 100;  // Long, with no stored blocks and 0xDD for an address.
    int order = 0;
    // Even a comparison of the string with itself fails, so the result is not decided without
    // looking at the text.
    EXPECT_EQ(ozmdbVarStringCompare(&stale.name.string, &stale.name.string, &order), OZMERROR_OBJECT_INVALID);
    EXPECT_EQ(ozmdbVarStringGetPSZ(&stale.name.string), nullptr);
    // No database has been opened in this test, so there are no blocks to load from.
    EXPECT_EQ(ozmdbVarStringGetRecord(&stale.name.string), OZMERROR_NOT_INITIALIZED);
}

TEST_F(LongValues, AStoredRecordWhoseAddressNamesAnotherLiveValueNeitherReadsNorFreesIt) {
    ASSERT_OK(open());
    const std::string text(40, 't');
    OwnedEntry stored(text, pattern(130));
    ASSERT_OK(ozmdbVarStringInsertRecord(&stored.name.string));
    ASSERT_OK(ozmdbVariantInsertRecord(&stored.value.variant));
    // The row as the file gives it back, where a value of the same sizes has since taken the address.
    const OwnedEntry other(std::string(40, 'o'), std::string(130, 'o'));
    // A plain copy that owns nothing: it keeps the places of the blocks, and the next two lines
    // overwrite its addresses with those of the other entry.
    Entry read = stored;
    std::memcpy(read.name.string.text, other.name.string.text, sizeof(char*));
    std::memcpy(read.value.variant.value, other.value.variant.value, sizeof(char*));
    // Taken while the values of stored and other are live, to show at the end that none of them
    // was freed through read.
    const size_t live = heap_value::liveBlocks();

    const char* found = nullptr;
    const void* data = nullptr;
    EXPECT_EQ(ozmdbVarStringGetPSZ(&read.name.string), nullptr);
    EXPECT_EQ(ozmdbVarStringGet(&read.name.string, &found), OZMERROR_OBJECT_INVALID);
    EXPECT_EQ(ozmdbVariantGetDataPointer(&read.value.variant, &data), OZMERROR_OBJECT_INVALID);
    EXPECT_EQ(ozmdbVarStringInsertRecord(&read.name.string), OZMERROR_OBJECT_INVALID);
    char16_t copy[64];
    ASSERT_OK(ozmdbVarStringCopy(&read.name.string, copy, 64));  // From the blocks.
    EXPECT_EQ(narrow(copy), text);

    // Loading gives the row memory of its own in place of the foreign address, so this entry has
    // to be freed by hand below.
    Entry loaded = read;
    ASSERT_OK(ozmdbVarStringGetRecord(&loaded.name.string));
    ASSERT_OK(ozmdbVariantGetRecord(&loaded.value.variant));
    // Shares the memory of loaded, so it is read before loaded is freed and is not freed itself.
    const Entry moved = loaded;  // A loaded row may be copied.
    EXPECT_EQ(ozmdbVarStringGetPSZ(&moved.name.string), text);
    EXPECT_OK(ozmdbVariantGetDataPointer(&moved.value.variant, &data));
    EXPECT_EQ(std::string(static_cast<const char*>(data), 130), pattern(130));
    ozmdbVarStringDelete(&loaded.name.string);
    ozmdbVariantDeinitialize(&loaded.value.variant);

    // Freeing a row with a foreign address must do nothing; the count and the other entry's text
    // are checked next.
    ozmdbVarStringDelete(&read.name.string);
    ozmdbVariantDeinitialize(&read.value.variant);
    EXPECT_EQ(heap_value::liveBlocks(), live);
    EXPECT_EQ(ozmdbVarStringGetPSZ(&other.name.string), std::string(40, 'o'));
    EXPECT_EQ(other.bytes(), std::string(130, 'o'));
    // The row that was written keeps its value, and frees it at its end.
    EXPECT_EQ(ozmdbVarStringGetPSZ(&stored.name.string), text);
    EXPECT_EQ(stored.bytes(), pattern(130));
}

TEST_F(LongValues, VarStringsCountBytesAndFoldToLowerCase) {
    // 'é' takes two bytes in UTF-8. This name has 31 bytes and fits the room of 32 with its
    // terminator; the next has 32 and does not, so it is the one live block below. Storing blocks
    // for a name kept in place is refused.
    OwnedEntry shortest(std::string(29, 'a') + "é");
    OwnedEntry longest(std::string(30, 'a') + "é");
    EXPECT_EQ(ozmdbVarStringInsertRecord(&shortest.name.string), OZMERROR_INAPPROPRIATE_CALL);
    EXPECT_EQ(heap_value::liveBlocks(), 1U);

    // The room asked for follows the bytes: the text has 31 characters, yet 32 units are too few,
    // and 33, one for each byte and the terminator, are enough.
    char16_t buffer[33];
    EXPECT_EQ(ozmdbVarStringCopy(&longest.name.string, buffer, 32), OZMERROR_BUFFER_TOO_SMALL);
    ASSERT_OK(ozmdbVarStringCopy(&longest.name.string, buffer, 33));
    EXPECT_EQ(buffer, std::u16string(30, u'a') + u"é");

    const OwnedEntry underscore("_");
    const OwnedEntry letter("A");
    // The unused room after the terminator is filled with 0xDD.
    EXPECT_EQ(std::string(letter.name.string.text, 4), std::string("A\0\xDD\xDD", 4));
    int blind = 0;
    int exact = 0;
    int wide = 1;
    // '_' is 0x5F, between 'A' (0x41) and 'a' (0x61). Compared exactly it comes after the letter,
    // and folded to lower case it comes before it.
    ozmdbVarStringICompare(&underscore.name.string, &letter.name.string, &blind);
    ozmdbVarStringCompare(&underscore.name.string, &letter.name.string, &exact);
    ozmdbVarStringIComparePSZ(&letter.name.string, u"a", &wide);
    EXPECT_EQ(std::tuple(blind, exact, wide), std::tuple(-1, 1, 0));

    // Null is taken as the empty string. A lone half of a surrogate pair has no UTF-8 form and is
    // refused.
    ASSERT_OK(ozmdbVarStringSet(&shortest.name.string, nullptr));
    EXPECT_STREQ(ozmdbVarStringGetPSZ(&shortest.name.string), "");
    EXPECT_EQ(ozmdbVarStringSet(&shortest.name.string, u"\xD800"), OZMERROR_INVALID_FORMAT);
}

TEST_F(LongValues, VariantsTakeTheirSizesFromTheirCodes) {
    const std::u16string longText(100, u'é');
    // The size passed in is 5 each time, but only codes 20 and 21 use it. Strings count their
    // terminator: "ab" has 3 bytes under 16 and 6 as UTF-16 under 18. Code 17 stores UTF-8 and
    // gives back UTF-16: 'é' is 2 + 1 = 3 bytes stored and 2 * 2 = 4 returned, and 100 of them are
    // 201 and 202.
    const struct {
        uint32_t code;
        const void* data;
        uint32_t size;
        uint32_t sizeGot;
    } cases[] = {{3, "x", 1, 1},
                 {11, "12345678", 8, 8},
                 {9, nullptr, 0, 0},
                 {16, "ab", 3, 3},
                 {18, u"ab", 6, 6},
                 {17, u"é", 3, 4},
                 {17, longText.c_str(), 201, 202},
                 {18, nullptr, 0, 0},
                 {20, u"abc", 5, 5},
                 {21, "abcde", 5, 5}};
    // One variant serves the whole table, so each setting has to release the value before it; the
    // fixture's count of live blocks would show one left behind.
    OwnedEntry entry;
    OZMDBVariant* variant = &entry.value.variant;
    for (const auto& [code, data, size, sizeGot] : cases) {
        SCOPED_TRACE(code);
        ASSERT_OK(ozmdbVariantSet(variant, code, data, 5));
        EXPECT_EQ(std::tuple(variant->type, variant->size, variant->isNull),
                  std::tuple(code, size, data == nullptr));

        char16_t buffer[512];
        // For UTF-8 the call wants four bytes of room for each stored byte, whatever comes back:
        // 12 for the single 'é'. One byte less is refused.
        uint32_t room = code == OZMDB_VARIANT_UTF8_STRING ? 4 * size : size;
        // With null data the size is 0 and this difference wraps around to the largest value, so
        // the test for data keeps it from being used.
        if (uint32_t tooLittle = room - 1; data) {
            EXPECT_EQ(ozmdbVariantGetData(variant, buffer, &tooLittle), OZMERROR_BUFFER_TOO_SMALL);
        }
        // The call takes the room in bytes and leaves the number of bytes written in the same
        // variable.
        ASSERT_OK(ozmdbVariantGetData(variant, buffer, &room));
        ASSERT_EQ(room, sizeGot);
        EXPECT_TRUE(!data || std::memcmp(buffer, data, room) == 0);
    }

    // Code 19 can be set but not stored in blocks, and code 22 is refused at once.
    ASSERT_OK(ozmdbVariantSet(variant, 19, longText.data(), 64));
    EXPECT_EQ(ozmdbVariantInsertRecord(variant), OZMERROR_FAILURE);
    EXPECT_EQ(ozmdbVariantSet(variant, 22, "", 1), OZMERROR_INVALID_PARAMETER);
}

}  // namespace
}  // namespace kelvor::db
