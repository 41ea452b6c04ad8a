// The contract of the table calls: callbacks, locks and refusals.
#include "test_database.h"

namespace kelvor::db {
namespace {

using testing::ElementsAre;

/// Each callback as "trigger:result:key" or "c<mode>".
std::string calls;
std::optional<OZMDBTrigger> cancelled;
constexpr uint32_t kRefusedValue = 666;

OZMERROR noteTrigger(OZMDBTrigger operation, OZMERROR result, void* row) {
    calls += std::to_string(static_cast<int>(operation)) + ":" + std::to_string(result) + ":" +
             (row ? std::to_string(keyOf(row)) : "-") + " ";
    return operation == cancelled ? OZMERROR_ACTION_CANCELLED : OZMERROR_SUCCESS;
}

uint32_t checkValue(OZMDBConstraintMode mode, const void* row, uint32_t*) {
    calls += "c" + std::to_string(static_cast<int>(mode)) + " ";
    return static_cast<const Row*>(row)->value == kRefusedValue ? OZMDB_FIELD_REQUIRED : OZMDB_FIELD_SUCCESS;
}

class Table : public DatabaseTest {
protected:
    static OwnedEnumerator enumerate(OZMDBTable* table, uint32_t readOnly, uint32_t first = 0) {
        const Row key = rowOf(first);
        OwnedEnumerator rows;
        EXPECT_OK(ozmdbTableQueryPartialPK(table, readOnly, &key, compareBands<1000>, out(rows)));
        return rows;
    }

    static OZMERROR update(OZMDBTable* table, uint32_t key, uint32_t value = 0) {
        Row row = rowOf(key, value);
        return ozmdbTableUpdateRecord(table, &row);
    }
};

TEST_F(Table, CallbacksFireInOrderAndCanCancel) {
    OZMDBTable* table = openWithTable({compareBands<1>, checkValue, nullptr, noteTrigger});
    insertAll(table, {10, 20, 30});
    const OZMDBID second = {.counter = 1};
    Row row = rowOf(10);
    const auto updateCurrent = [&] {
        return ozmdbTableUpdateCurrentRecord(table, enumerate(table, 0).get(), &row);
    };

    const struct {
        std::function<OZMERROR()> operation;
        OZMERROR result;
        const char* calls;
        std::optional<OZMDBTrigger> cancelled;
    } steps[] = {
        {[&] { return insert(table, 40); }, 0, "c0 0:0:40 1:0:40 ", OZMDBTrigger::AfterInsert},
        {[&] { return insert(table, 40); }, 17, "c0 0:0:40 1:17:40 "},
        {[&] { return insert(table, 41); }, 22, "c0 0:0:41 ", OZMDBTrigger::BeforeInsert},
        {[&] { return insert(table, 42, kRefusedValue); }, OZMDB_FIELD_REQUIRED, "c0 "},
        {[&] { return update(table, 10); }, 0, "c0 4:0:10 5:0:10 "},
        {[&] { return update(table, 10); }, 22, "c0 4:0:10 ", OZMDBTrigger::BeforeUpdate},
        {[&] { return update(table, 15); }, 16, "c0 4:0:15 5:16:15 "},
        {[&] { return update(table, 99); }, 16, "c0 "},
        {updateCurrent, 0, "c1 2:0:10 0:0:10 1:0:10 3:0:10 "},
        {updateCurrent, 22, "c1 2:0:10 ", OZMDBTrigger::BeforeDelete},
        {[&] { return ozmdbTableQueryPK(table, &row, &row, 0); }, 0, "6:0:10 ", OZMDBTrigger::AfterRead},
        {[&] { return ozmEnumeratorGetItem(enumerate(table, 1).get(), &row, 0); }, 0, "6:0:10 "},
        {[&] { return ozmdbTableQueryID(table, &second, &row, 0); }, 0, "6:0:20 "},
        {[&] { return erase(table, 30); }, 22, "2:0:30 ", OZMDBTrigger::BeforeDelete},
        {[&] { return erase(table, 30); }, 0, "2:0:30 3:0:30 "},
        {[&] { return erase(table, 30); }, 16, "2:0:30 3:16:30 "},
        {[&] { return erase(table, 99); }, 16, ""},
        {[&] { return ozmdbTableDeleteRecordByID(table, &second); }, 0, "2:0:20 3:0:- "},
        {[&] { return ozmdbTableDeletePartialPK(table, &row, compareBands<40>); }, 0, ""},
    };
    for (const auto& step : steps) {
        calls.clear();
        cancelled = step.cancelled;
        EXPECT_EQ(step.operation(), step.result) << step.calls;
        EXPECT_EQ(calls, step.calls);
    }
    EXPECT_THAT(keysIn(table), ElementsAre(40));
    expectNothingHeld();
    EXPECT_EQ(viewOf(ozmdbGetErrorString(OZMDB_FIELD_REQUIRED | 0xFF0000)), u"Field required");
    EXPECT_EQ(viewOf(ozmdbGetErrorString(OZMDB_FIELD_INVALID_VALUE + 1)), u"Unknown");
}

TEST_F(Table, AReadOnlyEnumeratorGuardsItsOwnPageAlone) {
    OZMDBTable* table = openWithTable();
    insertAll(table, {1000, 1100, 1010, 1020, 1030, 1040, 1050, 1060, 1070, 1080, 1090, 1, 2});
    OwnedEnumerator onLeftChild = enumerate(table, 1);
    const Row key = rowOf(0);
    const OZMDBID id = {.counter = 11};
    OZMENUMERATOR* refused = nullptr;
    EXPECT_EQ(insert(table, 3), OZMERROR_OBJECT_IN_USE);
    EXPECT_EQ(update(table, 1), OZMERROR_OBJECT_IN_USE);
    EXPECT_EQ(ozmdbTableDeleteRecordByID(table, &id), OZMERROR_OBJECT_IN_USE);
    EXPECT_EQ(ozmdbTableDeletePartialPK(table, &key, compareBands<1000>), OZMERROR_OBJECT_IN_USE);
    EXPECT_EQ(ozmdbTableQueryPartialPK(table, 0, &key, compareBands<1000>, &refused), OZMERROR_OBJECT_IN_USE);
    EXPECT_EQ(ozmEnumeratorMoveFirst(onLeftChild.get()), OZMERROR_NOT_IMPLEMENTED);

    // The split gives the locked page another parent.
    EXPECT_OK(insert(table, 1055));
    onLeftChild.reset();
    EXPECT_OK(update(table, 1));
    EXPECT_EQ(keysIn(table).size(), 14U);
    expectNothingHeld();
}

TEST_F(Table, ALockedCatalogueRefusesAChangeBeforeAnythingHasMoved) {
    OZMDBTable* table = openWithTable();
    insertAll(table, {0, 100, 10, 20, 30, 40, 50, 60, 70, 80, 90});
    OwnedEnumerator tables;
    ASSERT_OK(ozmdbTableEnumerate(nullptr, out(tables)));
    EXPECT_EQ(insert(table, 55), OZMERROR_OBJECT_IN_USE);   // It would split the root.
    EXPECT_EQ(insert(table, 200), OZMERROR_OBJECT_IN_USE);  // It has a new page, but gets no identifier.
    tables.reset();

    insertAll(table, {55, 200});
    EXPECT_EQ(keysIn(table).size(), 13U);
    ASSERT_OK(close());
    EXPECT_EQ(pageErrors(), 0U);
}

TEST_F(Table, ALockedCatalogueRefusesAnIdentifiedTableWhoseIndexCouldNotFollow) {
    ASSERT_OK(open());
    for (uint32_t i = 10; i < 40; ++i) ASSERT_OK(create(widen("N" + std::to_string(i)), 24, 0));
    // The enumerator ends on the last page of the catalogue, where the record of an index would go,
    // while the record of the table "A" would go to another page.
    OwnedEnumerator tables;
    ASSERT_OK(ozmdbTableEnumerate(nullptr, out(tables)));
    while (ozmEnumeratorMoveNext(tables.get()) == OZMERROR_SUCCESS) {
    }
    EXPECT_EQ(create(u"A", 24), OZMERROR_OBJECT_IN_USE);
    EXPECT_EQ(create(u"N10", 24), OZMERROR_ALREADY_EXISTS);
    tables.reset();

    EXPECT_OK(create(u"A", 24));
    insertAll(openTable(u"A"), {1});
    ASSERT_OK(close());
    EXPECT_EQ(pageErrors(), 0U);
    ASSERT_OK(open());
    EXPECT_THAT(keysIn(openTable(u"A")), ElementsAre(1));
}

TEST_F(Table, AnEnumeratorKeepsItsPlaceThroughDeletesAndSplits) {
    OZMDBTable* table = openWithTable();
    std::vector<uint32_t> expected;
    for (uint32_t key = 100; key < 900; key += 20) {
        ASSERT_OK(insert(table, key));
        expected.push_back(key);
    }

    std::vector<uint32_t> seen;
    ASSERT_OK(forEachItem<Row>(enumerate(table, 0).get(), [&](const Row& row) {
        seen.push_back(row.key);
        if (row.key % 60 != 0) return erase(table, row.key);
        for (uint32_t behind = 1; behind < 20; ++behind) OZM_TRY(insert(table, row.key - behind));
        return OZMERROR_SUCCESS;
    }));
    EXPECT_EQ(seen, expected);
    expectNothingHeld();
}

TEST_F(Table, AWalkEndsWithTheFailureOfItsCallback) {
    OZMDBTable* table = openWithTable();
    insertAll(table, {1, 2});
    EXPECT_EQ(
        ozmdbTableEnumWithCallback(
            table, table, [](void* own, const void*) { return insert(static_cast<OZMDBTable*>(own), 3); }),
        OZMERROR_OBJECT_IN_USE);
    expectNothingHeld();
}

TEST_F(Table, WhatDoesNotFitIsRefused) {
    EXPECT_EQ(create(u"T", 24), OZMERROR_NOT_INITIALIZED);
    EXPECT_EQ(open(0, std::u16string(260, u'f').c_str()), OZMERROR_INVALID_PARAMETER);
    openWithTable();
    const std::tuple<std::u16string, uint32_t, uint32_t, OZMERROR> cases[] = {
        {u"T", 24, 0, OZMERROR_ALREADY_EXISTS},
        {u"Wide", 274, 0, OZMERROR_INVALID_PARAMETER},
        {u"Narrow", 15, OZMDB_TABLE_IDENTIFIED, OZMERROR_INVALID_PARAMETER},
        {u"Overrun", 4, OZMDB_TABLE_BLOCKS, OZMERROR_INVALID_PARAMETER},
        {u"Huge", 5000, OZMDB_TABLE_BLOCKS, OZMERROR_INVALID_PARAMETER},
        {std::u16string(27, u'n'), 24, OZMDB_TABLE_IDENTIFIED, OZMERROR_INVALID_PARAMETER},
        {std::u16string(26, u'n'), 24, OZMDB_TABLE_IDENTIFIED, OZMERROR_SUCCESS},
        {std::u16string(31, u'n'), 24, 0, OZMERROR_SUCCESS},
    };
    for (const auto& [name, size, flags, result] : cases)
        EXPECT_EQ(create(name, size, flags), result) << narrow(name);

    OZMDBTable* plain = openTable(std::u16string(40, u'n').c_str());
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(ozmdbTableDeleteRecordByID(plain, &OZMDB_NO_ID), OZMERROR_INAPPROPRIATE_CALL);
    EXPECT_EQ(ozmdbBinaryTableDeleteRecord(plain, &OZMDB_NO_LOCATION), OZMERROR_INAPPROPRIATE_CALL);
    EXPECT_EQ(insert(openTable(u"SysBinary"), 1), OZMERROR_INAPPROPRIATE_CALL);
}

TEST_F(Table, ABlockIsRewrittenInPlace) {
    ASSERT_OK(open());
    OZMDBTable* blocks = openTable(u"SysBinary", {});
    char bytes[65] = "first";
    // The rewritten block comes to lead a value of 9 bytes whose last 7 lie in another block, so that
    // the file stays one that the start takes.
    OZMDBBinaryRecord block = {bytes, 9, 7, OZMDB_NO_PAGE, OZMDB_NO_SLOT};
    OZMDBIndexRecord last = OZMDB_NO_LOCATION;
    ASSERT_OK(ozmdbBinaryTableInsertRecord(blocks, &block, &last));
    block = {bytes, 5, 5, OZMDB_NO_PAGE, OZMDB_NO_SLOT};
    OZMDBIndexRecord location = OZMDB_NO_LOCATION;
    ASSERT_OK(ozmdbBinaryTableInsertRecord(blocks, &block, &location));
    block = {bytes + 2, 9, 65, last.page, last.slot};
    EXPECT_EQ(ozmdbBinaryTableUpdateRecord(blocks, &location, &block), OZMERROR_INVALID_PARAMETER);
    block.blockLength = 2;
    ASSERT_OK(ozmdbBinaryTableUpdateRecord(blocks, &location, &block));
    ASSERT_OK(close());

    ASSERT_OK(open());
    block = {bytes};
    ASSERT_OK(ozmdbBinaryTableGetRecord(openTable(u"SysBinary", {}), &location, &block));
    EXPECT_STREQ(bytes, "rsrst");
    EXPECT_EQ(std::tuple(block.totalLength, block.nextPage, block.nextSlot),
              std::tuple(9, last.page, last.slot));
}

}  // namespace
}  // namespace kelvor::db
