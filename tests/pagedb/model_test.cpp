// Random operations on a table, checked against a map.
#include <map>
#include <random>

#include "test_database.h"

namespace kelvor::db {
namespace {

enum class KeyOrder { Ascending, Descending, Random };

// The parameters are the cache size, the record size and the order of new keys. Each operation
// goes to the table and to the map, and the status expected from the table is worked out from the
// map.
class Model : public DatabaseTest,
              public testing::WithParamInterface<std::tuple<uint32_t, uint32_t, KeyOrder>> {
protected:
    static constexpr uint32_t kKeys = 4000;
    static constexpr uint32_t kBand = 40;

    struct Expected {
        // The counter in the identifier that the table is expected to give the record.
        uint64_t counter;
        uint32_t value;
    };

    uint32_t below(uint32_t bound) { return random_() % bound; }

    /// Ordered keys leave gaps, which the few random ones among them split open.
    uint32_t newKey() {
        const KeyOrder order = std::get<2>(GetParam());
        if (order == KeyOrder::Random || below(4) == 0) return below(kKeys);
        // 3 does not divide 4000, so each lap fills other gaps: 3999 is followed by 2, and three
        // laps reach every key.
        cursor_ = (cursor_ + 3) % kKeys;
        return order == KeyOrder::Ascending ? cursor_ : kKeys - 1 - cursor_;
    }

    uint32_t likelyKey() {
        const uint32_t key = below(kKeys);
        // Moves a random key up to the next stored one, so that most updates and deletions hit a
        // record. One in eight keeps the random key, which may be absent.
        const auto stored = model_.lower_bound(key);
        return stored == model_.end() || below(8) == 0 ? key : stored->first;
    }

    OZMERROR outcomeFor(uint32_t key) const {
        return model_.contains(key) ? OZMERROR_SUCCESS : OZMERROR_NOT_FOUND;
    }
    // The key must be in the map, since `at` throws otherwise.
    OZMDBID idFor(uint32_t key) const { return {.tag = 0xFFFF, .counter = model_.at(key).counter}; }

    void forget(uint32_t key) {
        // The identifier has to be taken before the entry is erased. An absent key is ignored,
        // which lets deleteBand pass its whole range.
        if (model_.contains(key)) deletedIds_.push_back(idFor(key));
        model_.erase(key);
    }

    void insertOne(OZMDBTable* table) {
        Row row = rowOf(newKey(), random_());
        // The counter advances even when the key exists, because a refused insert uses up an
        // identifier too. If key 5 gets counter 0 and is refused once, the next new record gets 2.
        // The old entry stays unchanged.
        const bool isNew = model_.try_emplace(row.key, Expected{nextCounter_++, row.value}).second;
        ASSERT_EQ(ozmdbTableInsertRecord(table, &row, 0, nullptr),
                  isNew ? OZMERROR_SUCCESS : OZMERROR_ALREADY_EXISTS);
    }

    void updateOne(OZMDBTable* table) {
        Row row = rowOf(likelyKey(), random_());
        ASSERT_EQ(ozmdbTableUpdateRecord(table, &row), outcomeFor(row.key));
        // An update changes the value but keeps the identifier, so the counter is left alone.
        if (model_.contains(row.key)) model_[row.key].value = row.value;
    }

    void deleteOne(OZMDBTable* table) {
        const uint32_t key = likelyKey();
        if (model_.contains(key) && below(2) == 0) {
            const OZMDBID id = idFor(key);
            ASSERT_OK(ozmdbTableDeleteRecordByID(table, &id));
        } else {
            ASSERT_EQ(erase(table, key), outcomeFor(key));
        }
        forget(key);
    }

    void deleteBand(OZMDBTable* table) {
        // Rounds down to the start of a band: 1234 becomes 1200. Deleting an empty band counts as
        // success, whereas querying one gives OZMERROR_NOT_FOUND.
        const Row key = rowOf(below(kKeys) / kBand * kBand);
        ASSERT_OK(ozmdbTableDeletePartialPK(table, &key, compareBands<kBand>));
        for (uint32_t i = 0; i < kBand; ++i) forget(key.key + i);
    }

    std::vector<uint32_t> keysBetween(uint32_t first, uint32_t end) const {
        std::vector<uint32_t> keys;
        // The end is exclusive, and neither bound needs to be a stored key.
        for (auto i = model_.lower_bound(first); i != model_.lower_bound(end); ++i) keys.push_back(i->first);
        return keys;
    }

    void checkBand(OZMDBTable* table, uint32_t first) {
        const Row key = rowOf(first);
        std::vector<uint32_t> keys;
        OwnedEnumerator band;
        if (ozmdbTableQueryPartialPK(table, 1, &key, compareBands<kBand>, out(band)) != OZMERROR_NOT_FOUND) {
            ASSERT_OK(
                forEachItem<Row>(band.get(), [&](const Row& row) { return keys.push_back(row.key), 0U; }));
        }
        ASSERT_EQ(keys, keysBetween(first, first + kBand));
    }

    void checkKey(OZMDBTable* table, uint32_t key) {
        // The same row serves as the key and as the output.
        Row row = rowOf(key);
        ASSERT_EQ(ozmdbTableQueryPK(table, &row, &row, 0), outcomeFor(key)) << key;
        if (!model_.contains(key)) return;
        ASSERT_TRUE(row.value == model_[key].value && row.id.counter == model_[key].counter) << key;
        const OZMDBID id = idFor(key);
        Row byId{};
        ASSERT_OK(ozmdbTableQueryID(table, &id, &byId, 0)) << key;
        ASSERT_EQ(byId.key, key);
    }

    void checkAll(OZMDBTable* table) {
        ASSERT_EQ(keysIn(table), keysBetween(0, kKeys));
        // An assertion in checkKey returns from that function alone, so the loop has to look for
        // failures itself.
        for (uint32_t key = 0; key < kKeys && !HasFailure(); ++key) checkKey(table, key);
        for (uint32_t first = 0; first < kKeys; first += kBand) checkBand(table, first);

        OZMDBIndex* index = nullptr;
        ASSERT_OK(ozmdbIndexOpen(nullptr, u"TIndex", &index));
        OZMDBIndexRecord entry;
        // The exchange empties the list, so each check covers the deletions since the last one.
        // Counters are not reused, so these identifiers must stay unknown to the index.
        for (const OZMDBID& id : std::exchange(deletedIds_, {}))
            ASSERT_EQ(ozmdbIndexGetRecord(index, &id, &entry), OZMERROR_NOT_FOUND);
        ozmdbIndexClose(index);
        expectNothingHeld();
    }

    void changeOnce(OZMDBTable* table, uint32_t percentInserts) {
        // With 60 percent inserts, the other 40 split into 2 for whole bands, 8 for updates and 30
        // for single deletions. With 0 nothing is inserted.
        if (below(100) < percentInserts) return insertOne(table);
        const uint32_t choice = below(20);
        if (choice == 0) return deleteBand(table);
        choice < 5 ? updateOne(table) : deleteOne(table);
    }

    // The fixed seed makes a failing run repeatable.
    std::mt19937 random_{7};
    std::map<uint32_t, Expected> model_;
    std::vector<OZMDBID> deletedIds_;
    uint64_t nextCounter_ = 0;
    uint32_t cursor_ = 0;
};

TEST_P(Model, AgreesWithAMapAcrossReopens) {
    const auto [cacheBytes, recordSize, order] = GetParam();
    ASSERT_OK(open(cacheBytes));
    ASSERT_OK(create(u"T", recordSize));

    // The table grows, shrinks to nothing and grows again, which empties roots and inner pages.
    for (const uint32_t percentInserts : {95, 60, 0, 90}) {
        OZMDBTable* table = openTable(u"T");
        ASSERT_EQ(keysIn(table), keysBetween(0, kKeys));
        for (int step = 0; step < 2500; ++step) ASSERT_NO_FATAL_FAILURE(changeOnce(table, percentInserts));
        while (percentInserts == 0 && !model_.empty()) ASSERT_NO_FATAL_FAILURE(deleteOne(table));
        ASSERT_NO_FATAL_FAILURE(checkAll(table));

        // The pages are checked on the closed file, and the next round starts from what was
        // stored, not from the cache.
        ASSERT_OK(close());
        ASSERT_EQ(pageErrors(), 0U);
        ASSERT_OK(open(cacheBytes));
    }
    checkAll(openTable(u"T"));
}

// Two cache sizes, three record sizes and three key orders give 18 runs.
INSTANTIATE_TEST_SUITE_P(
    , Model,
    testing::Combine(testing::Values(kSmallestCache, kLargeCache), testing::Values(24, 168, 273),
                     testing::Values(KeyOrder::Ascending, KeyOrder::Descending, KeyOrder::Random)));

}  // namespace
}  // namespace kelvor::db
