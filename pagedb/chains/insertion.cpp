// How a record enters a chain, and how the page tree grows.
//
// A page takes records beyond its ends until it is three quarters full; the next one starts a child
// page. It takes records between its ends until it is full; the next one splits it.
#include "chains/catalogue.h"
#include "chains/page_tree.h"

namespace kelvor::db {
namespace {

OZMERROR placeOf(const OZMDBChain& chain, const ChainPage& page, const void* record, int& place) {
    return comparing([&] { place = page.items().place(record, chain.callbacks.compare); });
}

/// Moves the smaller half of the items to the fresh page.
OZMERROR dbchainDoSplit(const OZMDBChain& chain, const ChainPage& page, const ChainPage& fresh) {
    ItemTree items = page.items();
    for (uint32_t left = items.count() / 2; left > 0; --left) {
        const uint16_t from = items.smallest();
        uint16_t to = OZMDB_NO_SLOT;
        OZM_TRY(fresh.items().append(items.item(from), to));
        if (chain.state.isIdentified())
            OZM_TRY(chain.reportMove(page.number(), from, {idOf(items.item(from)), fresh.number(), to}));
        items.erase(from);
    }
    return OZMERROR_SUCCESS;
}

OZMERROR dbchainPerformInsertSplit(const OZMDBChain& chain, const ChainPage& page, ChainPage& fresh) {
    ChainState& state = chain.state;
    OZM_TRY(checkCanRelink(state, page));
    OZM_TRY(fresh.create(state));
    return wholeOrDamaged([&] {
        ++state.reshapes;
        OZM_TRY(dbchainDoSplit(chain, page, fresh));
        state.directory.insert(fresh.number(), page.number());
        state.directory.noteSmallest(fresh.number(), fresh.items());
        state.directory.noteSmallest(page.number(), page.items());
        return dbchainRelink(state, page, fresh);
    });
}

/// For a record between the ends of the page.
OZMERROR dbchainFindInsertMidPage(const OZMDBChain& chain, const void* record, ChainPage& page) {
    if (!page.items().isFull()) return OZMERROR_SUCCESS;
    ChainPage fresh;
    OZM_TRY(dbchainPerformInsertSplit(chain, page, fresh));
    int place = 0;
    OZM_TRY(placeOf(chain, page, record, place));
    if (place < 0) page = std::move(fresh);
    return OZMERROR_SUCCESS;
}

/// For a record beyond an end of the page, on a side where it has no child.
OZMERROR dbchainFindInsertLeafPage(ChainState& chain, bool onLeft, ChainPage& page) {
    if (!page.items().shouldSplit()) return OZMERROR_SUCCESS;
    ChainPage child;
    OZM_TRY(child.create(chain));
    chain.directory.insert(child.number(), onLeft ? page.number() : chain.directory.after(page.number()));
    child.links().parent = page.number();
    (onLeft ? page.links().left : page.links().right) = child.number();
    page.markDirty();
    page = std::move(child);
    return OZMERROR_SUCCESS;
}

/// Gives a page with room for the record, locked for writing.
OZMERROR dbchainFindInsertPage(const OZMDBChain& chain, const void* record, ChainPage& page) {
    OZM_TRY(dbchainFindSearchPage(chain, record, page));
    int place = 0;
    OZM_TRY(placeOf(chain, page, record, place));

    // Of the two pages beside a gap, exactly one has no child on the side that faces the other.
    if (place > 0 && page.links().right != OZMDB_NO_PAGE) {
        OZM_TRY(page.load(chain.state, chain.state.directory.after(page.number())));
        place = -1;
    }
    OZM_TRY(page.lock(OZMPAGELOCK_WRITE));
    return place == 0 ? dbchainFindInsertMidPage(chain, record, page)
                      : dbchainFindInsertLeafPage(chain.state, place < 0, page);
}

OZMERROR storeItem(const OZMDBChain& chain, const ChainPage& page, const void* record, uint16_t& slot) {
    ItemTree items = page.items();
    ItemTree::Spot spot;
    OZM_TRY(comparing([&] { spot = items.locate(record, chain.callbacks.compare); }));
    OZM_TRY(items.insert(spot, record, slot));
    page.markDirty();
    if (slot == items.smallest()) chain.state.directory.noteSmallest(page.number(), items);
    return OZMERROR_SUCCESS;
}

/// Gives the record the chain's next identifier, if it is to have one.
OZMERROR identify(ChainState& chain, const ChainPage& page, void* record) {
    if (!chain.isIdentified()) return OZMERROR_SUCCESS;
    OZMDBID id = OZMDB_NO_ID;
    const OZMERROR result = guarded([&] { return takeNextId(chain, id); });
    if (result == OZMERROR_SUCCESS) {
        setId(record, id);
    } else if (page.items().isEmpty()) {  // It was made for this record.
        wholeOrDamaged([&] { return dbchainOrphanPage(chain, page); });
    }
    return result;
}

}  // namespace
}  // namespace kelvor::db

using namespace kelvor::db;

OZMERROR ozmdbInsertChainRecord(OZMDBChain* chain, void* record, OZMDBIndexRecord* location) {
    return onItems(chain, [&] {
        OZM_TRY(chain->dbchainCheckConstraints(OZMDBConstraintMode::InsertOrUpdate, record));
        OZM_TRY(chain->fire(OZMDBTrigger::BeforeInsert, OZMERROR_SUCCESS, record));
        // A page for the record and one for its index entry, which must not fail once the record is in.
        if (chain->state.isIdentified()) OZM_TRY(storage.pages->reserve(2));
        ChainPage page;
        OZM_TRY(dbchainFindInsertPage(*chain, record, page));
        OZM_TRY(identify(chain->state, page, record));

        uint16_t slot = OZMDB_NO_SLOT;
        const OZMERROR result = storeItem(*chain, page, record, slot);
        if (result == OZMERROR_SUCCESS && location && chain->state.isIdentified())
            *location = {idOf(record), page.number(), slot};
        chain->fire(OZMDBTrigger::AfterInsert, result, record);
        return result;
    });
}
