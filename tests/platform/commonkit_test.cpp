/*
 * Exercises shared C helpers that keep their state in plain structs: a growing string buffer, a
 * map with a lock, the host address lookup, and the filters for qualifiers and properties. Each
 * test drives them through their C functions and compares the outcome with ordinary C++ values.
 * Two of the tests force collections between the steps, which shows whether a helper keeps alive
 * what it still needs.
 */
#include "platform/commonkit.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <memory>

#include "cimapi.h"
#include "support/forced_collections.h"

namespace kelvor::test {
namespace {

TEST(PoolString, GrowsFromARecordOfGarbageAndStaysTerminated) {
    PoolString pool;
    // With every byte set beforehand, init_PoolString has to set each field that later calls read;
    // a field it skipped would hold garbage, not zero.
    std::memset(&pool, 0xA5, sizeof pool);
    ASSERT_TRUE(init_PoolString(&pool, 0, 1, 1, 0, "test"));
    EXPECT_STREQ(pool.text, "");

    std::string expected;
    for (int i = 0; i < 3000; ++i) {
        ASSERT_EQ(pool.append(&pool, "copied,", 0, 0), 1);
        ASSERT_EQ(pool.append(&pool, real_dupChar("taken,"), 0, 1), 1);
        // The view ends after "view;", so "cut" must not reach the pool: the length decides here,
        // not the terminator.
        ASSERT_TRUE(appendToPool(pool, std::string_view("view;cut", 5)));
        expected += "copied,taken,view;";
        if (i % 1000 == 0) collectAndChurn();
    }
    // The source lies in the buffer that may have to move to make room, so append must not read it
    // from its old place.
    ASSERT_EQ(pool.append(&pool, pool.text, 0, 0), 1);
    EXPECT_EQ(pool.append(&pool, nullptr, 0, 1), 0);
    EXPECT_TRUE(resize_PoolString(&pool, 0, 2048));
    EXPECT_TRUE(resize_PoolString(&pool, SIZE_MAX, 2048));
    EXPECT_EQ(pool.text, expected + expected);

    release_PoolStringBuffer(&pool);
    release_PoolStringBuffer(&pool);
}

// A long text leaves the collector's heap for mapped pages, and a text appended to itself must survive
// each move: from a block to a mapping, and from one mapping to the next.
TEST(PoolString, KeepsItsTextWhileALongOneMovesToMappedPages) {
    PoolString pool;
    ASSERT_TRUE(init_PoolString(&pool, 0, 0, 0, 16, "test"));
    std::string expected = "0123456789abcdef";
    ASSERT_TRUE(appendToPool(pool, expected));
    // Each round turns a length n into 2n + 1: 16, 33, 67 and so on, until 19 rounds have made
    // 8,912,895 bytes.
    while (expected.size() < (size_t{6} << 20)) {
        ASSERT_EQ(pool.append(&pool, pool.text, pool.length, 0), 1);
        expected += expected;
        ASSERT_TRUE(appendToPool(pool, "!"));
        expected += '!';
    }
    ASSERT_TRUE(resize_PoolString(&pool, 1, 8u << 20));
    EXPECT_EQ(std::string_view(pool.text, pool.length), expected);
    EXPECT_EQ(pool.text[pool.length], '\0');
    release_PoolStringBuffer(&pool);
    EXPECT_EQ(pool.text, nullptr);
}

TEST(SyncMap, OwnsItsKeysAndKeepsItsDataAlive) {
    pthread_mutex_t mutex;
    ASSERT_EQ(initializeRecursiveMutex(&mutex), 0);
    const auto unseen = std::make_unique<SyncMap>();
    SyncMap* map = unseen.get();
    ASSERT_TRUE(initSyncMap(map, &mutex));
    EXPECT_FALSE(isOpenSyncMap(map));
    enableSyncMap(map, 1);
    EXPECT_TRUE(isOpenSyncMap(map));

    const auto keyOf = [](int i) { return widen("a key that is not short " + std::to_string(i)); };
    lockSyncMap(map);
    // The test keeps no pointer to these integers, so after the collection only the map can have
    // kept them.
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(appendPairToSyncMap(map, keyOf(i).c_str(), gc::make<int>(i), nullptr), 1);
    unlockSyncMap(map);
    // A key that is present is refused, and the loop below still finds the first data under it.
    EXPECT_EQ(appendPairToSyncMap(map, keyOf(0).c_str(), nullptr, nullptr), 0);
    collectAndChurn();

    for (int i = 0; i < 49; ++i) {
        const auto* data = static_cast<int*>(getSyncMapDataFromKey(map, keyOf(i).c_str()));
        ASSERT_TRUE(data && *data == i);
        ASSERT_EQ(digSyncMapData(map, data), keyOf(i));
        // The key passed here is the map's own string, so the removal must be done with it before
        // it frees the pair.
        ASSERT_TRUE(removeSyncMapPair(map, digSyncMapData(map, data)));
        ASSERT_EQ(getSyncMapDataFromKey(map, keyOf(i).c_str()), nullptr);
    }
    EXPECT_EQ(getSyncMapFirstKey(map), keyOf(49));
    clearSyncMap(map, 0);
    EXPECT_EQ(getSyncMapFirstKey(map), nullptr);
}

TEST(SystemAddress, IsANewCopyOfOneAddressEachTime) {
    char* first = get_system_ip();
    in_addr parsed{};
    ASSERT_EQ(inet_pton(AF_INET, first, &parsed), 1);
    const std::string address = first;
    // If both calls shared one buffer, the second address would begin with this 'x'.
    first[0] = 'x';
    EXPECT_EQ(get_system_ip(), address);
}

TEST(Filters, KeysOutliveTheirQualifiersAndThePropertyList) {
    OwnedInstance owner(newInstanceEmpty());
    CIMInstance* instance = owner.get();
    for (const char16_t* name : {u"Id", u"Kept", u"Dropped"}) {
        instanceAddProperty(instance,
                            newProperty(newCIMString(name), nullptr, nullptr, kTypeString, nullptr, 0));
    }
    CIMProperty* id = getCIMPropertyAt(instance->properties, 0);
    elementAddQualifier(&id->qualifiers, newQualifierKey());  // Leaves the property unmarked.

    // The key mark must be taken over from the qualifier before the qualifier is dropped.
    applyIncludeQualifiersFilter(&instance->properties);
    EXPECT_EQ(getLength(id->qualifiers), 0U);
    EXPECT_TRUE(propertyIsKey(id));

    markInstancePrimaryKey(instance, id->name);
    applyInstPropertyListFilter(nullptr, &instance);
    EXPECT_EQ(getLength(instance->properties), 3U);
    // "KEPT" selects Kept in spite of its case, and names that match nothing are ignored. Id is
    // not listed and goes, yet the instance still reports one key.
    const char* const wanted[] = {"Unknown", "KEPT", "another"};
    applyInstPropertyListFilter(newCIMStringListFromChar(wanted, 3), &instance);
    ASSERT_EQ(getLength(instance->properties), 1U);
    EXPECT_EQ(nameOf(getCIMPropertyAt(instance->properties, 0)), u"Kept");
    EXPECT_EQ(getLength(getCIMInstanceKeys(instance)), 1U);
}

}  // namespace
}  // namespace kelvor::test
