// Reading, updating and deleting one item of a chain.
#include "chains/page_tree.h"

namespace kelvor::db {
namespace {

/// Loads and locks the page between whose ends the key lies. An empty page covers every key.
OZMERROR loadCoveringPage(const OZMDBChain& chain, const void* key, OZMPAGELOCK lock, ChainPage& page) {
    OZM_TRY(dbchainFindSearchPage(chain, key, page));
    int place = 0;
    OZM_TRY(comparing([&] { place = page.items().place(key, chain.callbacks.compare); }));
    return place == 0 ? page.lock(lock) : OZMERROR_NOT_FOUND;
}

OZMERROR loadLocation(ChainState& chain, const OZMDBIndexRecord& location, OZMPAGELOCK lock,
                      ChainPage& page) {
    OZM_TRY(page.load(chain, location.page, lock));
    const ItemTree items = page.items();
    if (!items.holds(location.slot)) return OZMERROR_NOT_FOUND;
    const bool isAnother =
        chain.isIdentified() && compareIds(idOf(items.item(location.slot)), location.id) != 0;
    return isAnother ? OZMERROR_NOT_FOUND : OZMERROR_SUCCESS;
}

OZMERROR readItem(const OZMDBChain& chain, const ChainPage& page, uint16_t slot, void* record) {
    std::memcpy(record, page.items().item(slot), chain.state.record.itemSize);
    chain.fire(OZMDBTrigger::AfterRead, OZMERROR_SUCCESS, record);
    return OZMERROR_SUCCESS;
}

}  // namespace

OZMERROR overwriteItem(const OZMDBChain& chain, const ChainPage& page, const void* record) {
    uint16_t slot = OZMDB_NO_SLOT;
    OZM_TRY(findSlot(page, record, chain.callbacks.compare, slot));
    if (slot == OZMDB_NO_SLOT) return OZMERROR_NOT_FOUND;

    const ItemTree items = page.items();
    const bool identified = chain.state.isIdentified();
    const OZMDBID id = identified ? idOf(items.item(slot)) : OZMDB_NO_ID;
    items.overwrite(slot, record);
    if (identified) setId(items.item(slot), id);
    page.markDirty();
    // The key is the same, but a long text in it may now lie in other blocks.
    if (slot == items.smallest()) chain.state.directory.noteSmallest(page.number(), items);
    return OZMERROR_SUCCESS;
}

OZMERROR eraseItem(const OZMDBChain& chain, const ChainPage& page, uint16_t slot) {
    ChainState& state = chain.state;
    ItemTree items = page.items();
    if (!items.holds(slot)) return OZMERROR_NOT_FOUND;
    if (items.count() == 1) OZM_TRY(checkCanOrphan(state, page));

    const bool wasSmallest = slot == items.smallest();
    items.erase(slot);
    page.markDirty();
    ++state.reshapes;
    if (items.isEmpty()) {
        OZM_TRY(wholeOrDamaged([&] { return dbchainOrphanPage(state, page); }));
    } else if (wasSmallest) {
        state.directory.noteSmallest(page.number(), items);
    }
    if (state.isIdentified()) chain.reportMove(page.number(), slot, OZMDB_NO_LOCATION);
    return OZMERROR_SUCCESS;
}

}  // namespace kelvor::db

using namespace kelvor::db;

OZMERROR ozmdbQueryChainPrimaryKey(OZMDBChain* chain, const void* key, void* record) {
    return onItems(chain, [&] {
        ChainPage page;
        OZM_TRY(dbchainFindSearchPage(*chain, key, page));
        OZM_TRY(page.lock(OZMPAGELOCK_READ));
        uint16_t slot = OZMDB_NO_SLOT;
        OZM_TRY(findSlot(page, key, chain->callbacks.compare, slot));
        return slot == OZMDB_NO_SLOT ? OZMERROR_NOT_FOUND : readItem(*chain, page, slot, record);
    });
}

OZMERROR ozmdbQueryChainRecords(OZMDBChain* chain, const void* key) {
    ChainPage page;
    return onItems(chain, [&] { return loadCoveringPage(*chain, key, OZMPAGELOCK_READ, page); });
}

OZMERROR ozmdbQueryChainID(OZMDBChain* chain, const OZMDBIndexRecord* location, void* record) {
    return onItems(chain, [&] {
        ChainPage page;
        OZM_TRY(loadLocation(chain->state, *location, OZMPAGELOCK_READ, page));
        return readItem(*chain, page, location->slot, record);
    });
}

OZMERROR ozmdbUpdateChainRecord(OZMDBChain* chain, void* record) {
    return onItems(chain, [&] {
        OZM_TRY(chain->dbchainCheckConstraints(OZMDBConstraintMode::InsertOrUpdate, record));
        ChainPage page;
        OZM_TRY(loadCoveringPage(*chain, record, OZMPAGELOCK_WRITE, page));
        OZM_TRY(chain->fire(OZMDBTrigger::BeforeUpdate, OZMERROR_SUCCESS, record));
        const OZMERROR result = overwriteItem(*chain, page, record);
        chain->fire(OZMDBTrigger::AfterUpdate, result, record);
        return result;
    });
}

OZMERROR ozmdbDeleteChainRecord(OZMDBChain* chain, void* key, OZMDBIndexRecord* location) {
    return onItems(chain, [&] {
        ChainPage page;
        OZM_TRY(loadCoveringPage(*chain, key, OZMPAGELOCK_READ, page));
        // The item is found before the trigger runs, as that may free the blocks of its key.
        uint16_t slot = OZMDB_NO_SLOT;
        OZM_TRY(findSlot(page, key, chain->callbacks.compare, slot));
        OZM_TRY(chain->fire(OZMDBTrigger::BeforeDelete, OZMERROR_SUCCESS, key));

        const OZMERROR result = eraseItem(*chain, page, slot);
        // A freed slot keeps its bytes.
        if (result == OZMERROR_SUCCESS && location && chain->state.isIdentified())
            *location = {idOf(page.items().item(slot)), page.number(), slot};
        chain->fire(OZMDBTrigger::AfterDelete, result, key);
        return result;
    });
}

OZMERROR ozmdbDeleteChainRecordByID(OZMDBChain* chain, const OZMDBIndexRecord* location) {
    return onItems(chain, [&] {
        ChainState& state = chain->state;
        if (!state.directory.isBuilt()) OZM_TRY(buildDirectory(state));
        if (!state.directory.contains(location->page)) return OZMERROR_NOT_FOUND;
        ChainPage page;
        OZM_TRY(loadLocation(state, *location, OZMPAGELOCK_WRITE, page));
        OZM_TRY(chain->fire(OZMDBTrigger::BeforeDelete, OZMERROR_SUCCESS, page.items().item(location->slot)));

        const OZMERROR result = eraseItem(*chain, page, location->slot);
        chain->fire(OZMDBTrigger::AfterDelete, result, nullptr);
        return result;
    });
}
