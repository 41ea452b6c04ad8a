/*
 * Exercises the hash table, cache, dictionary, list and sorted queue through their C interfaces,
 * with owners that destroy each container at the end of its test. The hash table is compared with
 * a standard multiset over thousands of random steps, while the others follow short scripts with
 * known outcomes. The cache tests also count live copies, so that a lost or doubled release shows.
 */
#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <random>

#include "ozmlib.h"

namespace kelvor::test {
namespace {

uint32_t defaultHash(std::string_view key) {
    uint32_t hash = 0;
    ozmHashTableGetHash(key.data(), key.size(), &hash);
    return hash;
}

TEST(HashTable, HashesToKnownValuesAndTellsCollidingKeysApart) {
    EXPECT_EQ(defaultHash(""), 0xB196DE71);
    EXPECT_EQ(defaultHash("abc"), 0x201C4023U);
    EXPECT_EQ(defaultHash("abcdefghijklm"), 0x87F323CC);
    // An assertion, because the rest needs two keys of equal length and equal hash. Only a
    // comparison of the key bytes can then tell them apart.
    ASSERT_EQ(defaultHash("k111756"), defaultHash("k138684"));

    Owned<OZMHASHTABLE, ozmHashTableDestroy> table;
    ozmHashTableCreate(u"colliding", nullptr, 0, out(table));
    ozmHashTableInsert(table.get(), "k111756", 7, nullptr);
    void* value = nullptr;
    EXPECT_EQ(ozmHashTableRetrieve(table.get(), "k138684", 7, &value), OZMERROR_NOT_FOUND);
}

TEST(HashTable, AgreesWithAModelUnderAHashWithFourValues) {
    // Forty keys share four hash values, ten to each, so nearly every operation has to walk past
    // colliding entries.
    const auto poorHash = [](const void* key, uint32_t, uint32_t* hash, uint32_t) {
        *hash = *static_cast<const int*>(key) % 4;
        return OZMERROR_SUCCESS;
    };
    Owned<OZMHASHTABLE, ozmHashTableDestroy> table;
    ozmHashTableCreate(nullptr, poorHash, 3, out(table));
    // The table is given addresses of these elements, so the vector must not grow after this.
    std::vector<int> keys(40);
    std::iota(keys.begin(), keys.end(), 0);
    // A multiset, because inserting a key that is already present adds a second entry instead of
    // replacing the first.
    std::multiset<void*> model;
    std::mt19937 random(1);

    for (int step = 0; step < 3000; ++step) {
        int* key = &keys[random() % keys.size()];
        const auto known = model.find(key);
        void* value = nullptr;
        ozmHashTableRetrieve(table.get(), key, sizeof *key, &value);
        // Each key is stored as its own value, so a hit gives back the key's address and a miss
        // leaves the null.
        ASSERT_EQ(value, known != model.end() ? key : nullptr);
        // Two steps in five insert and three delete, so the table stays sparse and deletes often
        // meet an absent key.
        if (random() % 5 < 2) {
            ozmHashTableInsert(table.get(), key, sizeof *key, key);
            model.insert(key);
        } else {
            ASSERT_EQ(ozmHashTableDelete(table.get(), key, sizeof *key), value ? 0 : OZMERROR_NOT_FOUND);
            // Erasing by iterator drops one copy, as one delete does; erasing by value would drop
            // all duplicates.
            if (value) model.erase(known);
        }
    }

    OwnedEnumerator enumerator;
    ASSERT_EQ(ozmHashTableEnumerate(table.get(), out(enumerator)), 0U);
    std::multiset<void*> listed;
    forEachItem<void*>(enumerator.get(), [&](void* value) {
        listed.insert(value);
        return OZMERROR_SUCCESS;
    });
    EXPECT_EQ(listed, model);

    ozmHashTableDeleteAll(table.get());
    // Starts at 1 so that the 0 must come from the call.
    uint32_t count = 1;
    ozmHashTableGetCount(table.get(), &count);
    EXPECT_EQ(count, 0U);
    // An empty table gives no enumerator at all, but OZMERROR_NOT_FOUND.
    EXPECT_EQ(ozmHashTableEnumerate(table.get(), out(enumerator)), OZMERROR_NOT_FOUND);
}

/// Items are numbers that match when their absolute values do; a negative one cannot be copied.
class Cache : public testing::Test {
protected:
    // Copies made less copies released, including those handed out to a caller.
    static inline int liveItems = 0;

    static Owned<OZMCACHE, ozmCacheDestroy> make(uint32_t slots) {
        const OZMCACHEFUNCS funcs = {
            [](void* destination, const void* source) {
                if (*static_cast<const int*>(source) < 0) return OZMERROR_IO_ERROR;
                *static_cast<int*>(destination) = *static_cast<const int*>(source);
                ++liveItems;
                return OZMERROR_SUCCESS;
            },
            [](const void* item, const void* key) -> int {
                return *static_cast<const int*>(item) == std::abs(*static_cast<const int*>(key));
            },
            [](void*) { --liveItems; },
        };
        Owned<OZMCACHE, ozmCacheDestroy> cache;
        EXPECT_EQ(ozmCacheCreate(sizeof(int), slots, &funcs, out(cache)),
                  slots ? 0 : OZMERROR_INVALID_PARAMETER);
        return cache;
    }

    static OZMERROR insert(OZMCACHE* cache, int item) { return ozmCacheInsert(cache, &item); }

    // A hit copies the item into the local variable through the copy function, which counts it;
    // the decrement takes that copy off again, so liveItems covers the cache's slots alone. A
    // lookup also counts as a hit and so affects later evictions.
    static bool holds(OZMCACHE* cache, int key) {
        int copy = 0;
        if (ozmCacheCheck(cache, &key, &copy) != 0) return false;
        --liveItems;
        return copy == key;
    }
};

TEST_F(Cache, EvictsTheColderNeighbourOrElseTheNewest) {
    const auto cache = make(2);
    insert(cache.get(), 1);
    // Gives 1 and 2 different ages, since age decides when the hits are equal.
    ozmSleepMilliseconds(5);
    insert(cache.get(), 2);
    insert(cache.get(), 3);  // 1 has as many hits as 2, and is older.
    EXPECT_FALSE(holds(cache.get(), 1));

    ozmSleepMilliseconds(5);
    // Five hits make 2 the warmer of the two, so 4 displaces 3 although 2 is older.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(holds(cache.get(), 2));
    insert(cache.get(), 4);
    EXPECT_FALSE(holds(cache.get(), 3));
    EXPECT_TRUE(holds(cache.get(), 2));
    EXPECT_EQ(make(0), nullptr);
}

TEST_F(Cache, LosesNoSlotAndReleasesOnceWhenACopyFails) {
    auto cache = make(2);
    insert(cache.get(), 1);
    // The key -1 matches the cached 1, so this insert replaces it. The copy fails after the old
    // item has gone, and 1 is no longer found.
    EXPECT_EQ(insert(cache.get(), -1), OZMERROR_IO_ERROR);
    EXPECT_FALSE(holds(cache.get(), 1));
    EXPECT_EQ(insert(cache.get(), -2), OZMERROR_IO_ERROR);
    // After two failed inserts both slots must still be usable, or 3 and 4 could not stay
    // together. The second 4 replaces the first, which must be released once.
    for (const int item : {3, 4, 4}) insert(cache.get(), item);
    EXPECT_TRUE(holds(cache.get(), 3) && holds(cache.get(), 4));
    cache.reset();
    // A leaked item would leave this above zero, and a double release below it.
    EXPECT_EQ(liveItems, 0);
}

TEST(Dictionary, FindsWithAndWithoutCase) {
    Owned<OZMDICTIONARY, ozmDictionaryDestroy> dictionary;
    ozmDictionaryCreate(0, out(dictionary));
    for (const char16_t* text : {u"name", u"Name", u"Name", u"Other"})
        ozmDictionaryAddEntry(dictionary.get(), text);
    uint32_t count = 0;
    ozmDictionaryGetCount(dictionary.get(), &count);
    // The repeated "Name" counts as an entry of its own.
    EXPECT_EQ(count, 4U);
    // With the flag 0 case is ignored; with 1 it must match.
    EXPECT_EQ(ozmDictionaryContainsEntry(dictionary.get(), 0, u"NAME"), 0U);
    EXPECT_EQ(ozmDictionaryContainsEntry(dictionary.get(), 1, u"Name"), 0U);
    EXPECT_EQ(ozmDictionaryContainsEntry(dictionary.get(), 1, u"NAME"), OZMERROR_NOT_FOUND);
}

TEST(List, GivesAndTakesAtBothEnds) {
    Owned<OZMLIST, ozmListDestroy> list;
    ozmListCreate(u"a name that is longer than thirty-two characters", out(list));
    int items[3];
    // Adding 1 at the head, 2 at the tail and 0 at the head gives the order 0, 1, 2.
    ozmListAddHead(list.get(), &items[1]);
    ozmListAddTail(list.get(), &items[2]);
    ozmListAddHead(list.get(), &items[0]);
    void* taken[4] = {};
    EXPECT_EQ(ozmListRemoveTail(list.get(), &taken[0]), 1);
    EXPECT_EQ(ozmListRemoveHead(list.get(), &taken[1]), 1);
    EXPECT_EQ(ozmListRemoveHead(list.get(), &taken[2]), 1);
    // The list is empty by now: the call answers 0 and leaves the null in place.
    EXPECT_EQ(ozmListRemoveTail(list.get(), &taken[3]), 0);
    EXPECT_EQ(std::to_array(taken), (std::array<void*, 4>{&items[2], &items[0], &items[1], nullptr}));
}

TEST(SortedQueue, OrdersByKeyThenNewestFirstAndKeepsOneSlotFree) {
    Owned<OZMSIQUEUE, ozmSIQueueDestroy> queue;
    ozmSIQueueCreate(nullptr, 4, out(queue));
    // Dequeuing from an empty queue yields this value, so it cannot be queued itself.
    EXPECT_EQ(ozmSIQueueEnqueue(queue.get(), OZMSIQUEUE_EMPTY, u"a"), OZMERROR_INVALID_PARAMETER);
    ozmSIQueueEnqueue(queue.get(), 1, u"b");
    ozmSIQueueEnqueue(queue.get(), 2, u"a");
    ozmSIQueueEnqueue(queue.get(), 3, u"b");
    // A queue made with 4 slots holds 3 entries.
    EXPECT_EQ(ozmSIQueueEnqueue(queue.get(), 4, u"c"), OZMERROR_OBJECT_FULL);
    // "a" sorts before "b", and of the two entries under "b" the newer 3 leaves before 1. The
    // fourth call finds the queue empty and still succeeds.
    for (const uint32_t expected : {2U, 3U, 1U, OZMSIQUEUE_EMPTY}) {
        uint32_t value = 0;
        EXPECT_EQ(ozmSIQueueDequeue(queue.get(), &value), 0U);
        EXPECT_EQ(value, expected);
    }
}

}  // namespace
}  // namespace kelvor::test
