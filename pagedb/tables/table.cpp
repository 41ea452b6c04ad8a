// A table is a chain and, when its records are identified, an index that is kept in step with it.
#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include "chains/catalogue.h"
#include "chains/chain.h"
#include "ozmlib/memory.h"
#include "ozmlib/text.h"

using namespace kelvor;
using namespace kelvor::db;

struct OZMDBTable {
    Owned<OZMDBChain, ozmdbCloseChain> chain;
    Owned<OZMDBIndex, ozmdbIndexClose> index;

    OZMERROR locate(const OZMDBID* id, OZMDBIndexRecord& location) const {
        return index ? ozmdbIndexGetRecord(index.get(), id, &location) : OZMERROR_INAPPROPRIATE_CALL;
    }

    OZMERROR removeFromIndex(const OZMDBID& id) const {
        const OZMDBIndexRecord entry = {id};
        return ozmdbIndexDeleteRecord(index.get(), &entry);
    }
};

namespace {

constexpr size_t kMaxNameLength = std::size(OZMDBTableInfo{}.name) - 1;

std::u16string indexNameFor(std::u16string_view tableName) {
    return std::u16string(tableName) + u"Index";
}

std::u16string_view boundedName(const char16_t* name) {
    return {name, static_cast<size_t>(std::find(name, name + kMaxNameLength, u'\0') - name)};
}

/// Once the table's chain exists, a failure to create its index gives the database up. So what could
/// refuse that creation is asked while nothing has changed.
OZMERROR checkCanCreateIndex(const std::u16string& name) {
    const std::pair<int32_t, std::u16string> chains[] = {{OZMDB_CHAIN_TABLE, name},
                                                         {OZMDB_CHAIN_INDEX, indexNameFor(name)}};
    for (const auto& [type, chainName] : chains) {
        OZMDBRootRecord record;
        const OZMERROR found = ozmdbGetRootObject(type, chainName.c_str(), &record);
        if (found != OZMERROR_NOT_FOUND) return found == OZMERROR_SUCCESS ? OZMERROR_ALREADY_EXISTS : found;
    }
    return checkCatalogueIsUnlocked();
}

/// A file that a crash left is opened as it is when it has no usable backup, and records and index
/// entries may have reached its disk without the catalogue record that counts them. So before its
/// first insertion a table makes sure that its next identifier follows every one in its index.
OZMERROR countIndexedIds(const OZMDBTable& table) {
    ChainState& chain = table.chain->state;
    if (chain.idsAreCounted) return OZMERROR_SUCCESS;
    OZMDBID largest = OZMDB_NO_ID;
    OZM_TRY(largestIndexedId(*table.index, largest));
    if (compareIds(largest, OZMDB_NO_ID) != 0 && compareIds(largest, chain.record.nextId) >= 0) {
        OZMDBRootRecord record = chain.record;
        ozmdbIDCopy(&record.nextId, &largest);
        ozmdbIDIncrement(&record.nextId);
        OZM_TRY(ozmdbUpdateRootObject(&record));
    }
    chain.idsAreCounted = true;
    return OZMERROR_SUCCESS;
}

/// Presents the catalogue's records of tables as OZMDBTableInfo.
struct TableCursor {
    OwnedEnumerator records;

    OZMERROR next() const { return ozmEnumeratorMoveNext(records.get()); }

    OZMERROR getItem(void* buffer, uint32_t) const {
        OZMDBRootRecord record;
        OZM_TRY(ozmEnumeratorGetItem(records.get(), &record, sizeof(record)));
        OZMDBTableInfo info = {.recordSize = record.itemSize, .flags = record.flags};
        boundedName(record.name).copy(info.name, kMaxNameLength);
        *static_cast<OZMDBTableInfo*>(buffer) = info;
        return OZMERROR_SUCCESS;
    }
};

}  // namespace

// ---- Tables

OZMERROR ozmdbTableCreate(OZMDBHandle* database, const OZMDBTableInfo* info) {
    return guarded([&] {
        const std::u16string name(boundedName(info->name));
        const bool indexed = (info->flags & OZMDB_TABLE_IDENTIFIED) != 0;
        if (indexed && indexNameFor(name).size() > kMaxNameLength) return OZMERROR_INVALID_PARAMETER;
        if (indexed) OZM_TRY(checkCanCreateIndex(name));

        uint32_t flags = info->flags;
        if (flags & OZMDB_TABLE_BLOCKS) flags &= ~OZMDB_TABLE_IDENTIFIED;
        OZM_TRY(ozmdbCreateChain(OZMDB_CHAIN_TABLE, name.c_str(), info->recordSize, flags));
        if (!indexed) return OZMERROR_SUCCESS;
        // The table cannot be dropped again, and without its index no record of it is ever found by ID.
        return wholeOrDamaged([&] { return ozmdbindexCreate(database, indexNameFor(name).c_str()); });
    });
}

OZMERROR ozmdbTableExists(const char16_t* name, uint32_t* exists) {
    OZMDBRootRecord record;
    const OZMERROR result = ozmdbGetRootObject(OZMDB_CHAIN_TABLE, name, &record);
    if (result != OZMERROR_SUCCESS && result != OZMERROR_NOT_FOUND) return result;
    *exists = result == OZMERROR_SUCCESS;
    return OZMERROR_SUCCESS;
}

OZMERROR ozmdbTableOpen(OZMDBHandle* database, const char16_t* name, const OZMDBTableCallbacks* callbacks,
                        OZMDBTable** table) {
    return guarded([&] {
        OwnedHandle<OZMDBTable> opened(newHandle<OZMDBTable>());
        if (!opened) return OZMERROR_OUT_OF_MEMORY;
        OZMDBTableCallbacks filled = callbacks ? *callbacks : OZMDBTableCallbacks{};
        if (!filled.updateIndex) filled.updateIndex = ozmdbDefaultIndexUpdate;
        OZM_TRY(ozmdbOpenChain(OZMDB_CHAIN_TABLE, name, &filled, opened.get(), out(opened->chain)));

        if (opened->chain->state.isIdentified()) {
            // An index that exists must be kept in step, so only a missing one can be done without.
            const OZMERROR result = ozmdbIndexOpen(database, indexNameFor(name).c_str(), out(opened->index));
            if (result != OZMERROR_NOT_FOUND) OZM_TRY(result);
        }
        *table = opened.release();
        return OZMERROR_SUCCESS;
    });
}

OZMERROR ozmdbTableClose(OZMDBTable* table) {
    deleteHandle(table);
    return OZMERROR_SUCCESS;
}

OZMERROR ozmdbTableGetRecordSize(OZMDBTable* table, uint32_t* recordSize) {
    *recordSize = table->chain->state.record.itemSize;
    return OZMERROR_SUCCESS;
}

OZMERROR ozmdbTableEnumerate(OZMDBHandle*, OZMENUMERATOR** enumerator) {
    OZMDBChain* catalogue = nullptr;
    OZM_TRY(ozmdbGetRootChain(&catalogue));
    const OZMDBRootRecord key = {.type = OZMDB_CHAIN_TABLE};
    TableCursor cursor;
    OZM_TRY(ozmdbQueryChainPartialKey(catalogue, 1, &key, ozmdbRootTypeCompare, out(cursor.records)));
    return makeEnumerator(std::move(cursor), enumerator);
}

// ---- Callbacks

OZMERROR ozmdbDefaultIndexUpdate(const OZMDBIndexRecord*, const OZMDBIndexRecord* to, void* table) {
    if (to->page == OZMDB_NO_PAGE) return OZMERROR_NOT_FOUND;  // Whoever deletes removes the entry.
    OZMDBIndex* index = static_cast<OZMDBTable*>(table)->index.get();
    return index ? ozmdbIndexUpdateRecord(index, to) : OZMERROR_SUCCESS;
}

const char16_t* ozmdbGetErrorString(uint32_t code) {
    static constexpr const char16_t* kNames[] = {u"Success",
                                                 u"Failure",
                                                 u"Field value out of range",
                                                 u"Field required",
                                                 u"Field NULL",
                                                 u"Invalid relationship",
                                                 u"Invalid field format",
                                                 u"Field value too short",
                                                 u"Field value too long",
                                                 u"Invalid field value"};
    const uint32_t number = code & 0xFFFF;
    return (code & 0xFF000000) == OZMDB_FIELD_SUCCESS && number < std::size(kNames) ? kNames[number]
                                                                                    : u"Unknown";
}

// ---- Records

OZMERROR ozmdbTableInsertRecord(OZMDBTable* table, void* record, uint32_t, OZMDBID* id) {
    if (table->index) OZM_TRY(guarded([&] { return countIndexedIds(*table); }));
    OZMDBIndexRecord location = OZMDB_NO_LOCATION;
    OZM_TRY(ozmdbInsertChainRecord(table->chain.get(), record, &location));
    if (table->index)
        OZM_TRY(wholeOrDamaged([&] { return ozmdbIndexInsertRecord(table->index.get(), &location); }));
    if (id && table->chain->state.isIdentified()) ozmdbIDCopy(id, &location.id);
    return OZMERROR_SUCCESS;
}

OZMERROR ozmdbTableUpdateRecord(OZMDBTable* table, void* record) {
    return ozmdbUpdateChainRecord(table->chain.get(), record);
}

OZMERROR ozmdbTableDeleteRecord(OZMDBTable* table, void* key, uint32_t, OZMDBID* id) {
    OZMDBIndexRecord location = OZMDB_NO_LOCATION;
    OZM_TRY(ozmdbDeleteChainRecord(table->chain.get(), key, &location));
    if (!table->index) return OZMERROR_SUCCESS;
    if (id) ozmdbIDCopy(id, &location.id);
    return table->removeFromIndex(location.id);
}

OZMERROR ozmdbTableDeleteRecordByID(OZMDBTable* table, const OZMDBID* id) {
    OZMDBIndexRecord location;
    OZM_TRY(table->locate(id, location));
    OZM_TRY(ozmdbDeleteChainRecordByID(table->chain.get(), &location));
    return table->removeFromIndex(location.id);
}

OZMERROR ozmdbTableDeletePartialPK(OZMDBTable* table, const void* key, OZMDBCOMPAREFUNC compare) {
    if (!table->index) return ozmdbDeleteChainPartialKey(table->chain.get(), key, compare);
    return eraseMatches(table->chain.get(), key, compare,
                        [=](const OZMDBID& id) { return table->removeFromIndex(id); });
}

OZMERROR ozmdbTableQueryID(OZMDBTable* table, const OZMDBID* id, void* record, uint32_t) {
    OZMDBIndexRecord location;
    OZM_TRY(table->locate(id, location));
    return ozmdbQueryChainID(table->chain.get(), &location, record);
}

OZMERROR ozmdbTableQueryPK(OZMDBTable* table, const void* key, void* record, uint32_t) {
    return ozmdbQueryChainPrimaryKey(table->chain.get(), key, record);
}

OZMERROR ozmdbTableQueryPartialPK(OZMDBTable* table, uint32_t readOnly, const void* key,
                                  OZMDBCOMPAREFUNC compare, OZMENUMERATOR** enumerator) {
    return ozmdbQueryChainPartialKey(table->chain.get(), readOnly, key, compare, enumerator);
}

OZMERROR ozmdbTableUpdateCurrentRecord(OZMDBTable* table, OZMENUMERATOR* enumerator, void* record) {
    return ozmdbUpdateCurrentChainRecord(table->chain.get(), enumerator, record);
}

OZMERROR ozmdbTableEnumWithCallback(OZMDBTable* table, void* context, OZMDBWALKFUNC visit) {
    return ozmdbEnumChainWithCallback(table->chain.get(), context, visit);
}

// ---- Blocks

OZMERROR ozmdbBinaryTableInsertRecord(OZMDBTable* table, OZMDBBinaryRecord* block,
                                      OZMDBIndexRecord* location) {
    return ozmdbInsertBinaryChainRecord(table->chain.get(), block, location);
}

OZMERROR ozmdbBinaryTableDeleteRecord(OZMDBTable* table, const OZMDBIndexRecord* location) {
    return ozmdbDeleteBinaryChainRecord(table->chain.get(), location);
}

OZMERROR ozmdbBinaryTableUpdateRecord(OZMDBTable* table, const OZMDBIndexRecord* location,
                                      const OZMDBBinaryRecord* block) {
    return ozmdbUpdateBinaryChainRecord(table->chain.get(), location, block);
}

OZMERROR ozmdbBinaryTableGetRecord(OZMDBTable* table, const OZMDBIndexRecord* location,
                                   OZMDBBinaryRecord* block) {
    return ozmdbGetBinaryChainRecord(table->chain.get(), location, block);
}

// ---- Not offered

OZMERROR ozmdbTableDrop() {
    return OZMERROR_NOT_IMPLEMENTED;
}

OZMERROR ozmdbTableDeleteCurrentRecord() {
    return OZMERROR_NOT_IMPLEMENTED;
}

OZMERROR ozmdbTableQuery() {
    return OZMERROR_FAILURE;
}

OZMERROR ozmdbTableGetInfo() {
    return OZMERROR_SUCCESS;
}
