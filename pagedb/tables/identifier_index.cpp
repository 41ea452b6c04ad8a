// The chain that maps a table's identifiers to the places of their records.
#include "chains/page_tree.h"
#include "ozmlib/memory.h"

using namespace kelvor;

struct OZMDBIndex {
    Owned<OZMDBChain, ozmdbCloseChain> chain;
};

int ozmdbIndexCompare(const void* a, const void* b) {
    return db::compareIds(static_cast<const OZMDBIndexRecord*>(a)->id,
                          static_cast<const OZMDBIndexRecord*>(b)->id);
}

namespace kelvor::db {

OZMERROR largestIndexedId(const OZMDBIndex& index, OZMDBID& id) {
    ChainState& chain = index.chain->state;
    if (!chain.directory.isBuilt()) OZM_TRY(buildDirectory(chain));
    ChainPage last;
    OZM_TRY(last.load(chain, chain.directory.lastPageWhere([](const void*) { return true; })));
    const ItemTree entries = last.items();
    id = entries.isEmpty() ? OZMDB_NO_ID : idOf(entries.item(entries.largest()));
    return OZMERROR_SUCCESS;
}

}  // namespace kelvor::db

OZMERROR ozmdbindexCreate(OZMDBHandle*, const char16_t* name) {
    return ozmdbCreateChain(OZMDB_CHAIN_INDEX, name, sizeof(OZMDBIndexRecord), OZMDB_TABLE_SYSTEM);
}

OZMERROR ozmdbIndexOpen(OZMDBHandle*, const char16_t* name, OZMDBIndex** index) {
    const OZMDBTableCallbacks callbacks = {.compare = ozmdbIndexCompare};
    Owned<OZMDBChain, ozmdbCloseChain> chain;
    OZM_TRY(ozmdbOpenChain(OZMDB_CHAIN_INDEX, name, &callbacks, nullptr, out(chain)));
    return createHandle(index, std::move(chain));
}

OZMERROR ozmdbIndexClose(OZMDBIndex* index) {
    deleteHandle(index);
    return OZMERROR_SUCCESS;
}

OZMERROR ozmdbIndexInsertRecord(OZMDBIndex* index, const OZMDBIndexRecord* entry) {
    OZMDBIndexRecord record = *entry;
    return ozmdbInsertChainRecord(index->chain.get(), &record, nullptr);
}

OZMERROR ozmdbIndexUpdateRecord(OZMDBIndex* index, const OZMDBIndexRecord* entry) {
    OZMDBIndexRecord record = *entry;
    return ozmdbUpdateChainRecord(index->chain.get(), &record);
}

OZMERROR ozmdbIndexDeleteRecord(OZMDBIndex* index, const OZMDBIndexRecord* entry) {
    OZMDBIndexRecord key = *entry;
    return ozmdbDeleteChainRecord(index->chain.get(), &key, nullptr);
}

OZMERROR ozmdbIndexGetRecord(OZMDBIndex* index, const OZMDBID* id, OZMDBIndexRecord* entry) {
    const OZMDBIndexRecord key = {*id};
    return ozmdbQueryChainPrimaryKey(index->chain.get(), &key, entry);
}
