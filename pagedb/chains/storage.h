// The state of the one open database.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "chains/page_directory.h"
#include "ozmdb/chains.h"
#include "pages/page_manager.h"

namespace kelvor::db {

/// What is known about a chain, shared by all its handles.
struct ChainState {
    OZMDBRootRecord record;  ///< Always equal to the stored one.

    // For a chain of items.
    PageDirectory directory;
    uint64_t reshapes = 0;  ///< Counts what may move or remove an item, so that cursors can notice.

    // For a chain of blocks, once its list has been walked.
    uint32_t lastBlockPage = OZMDB_NO_PAGE;
    std::set<uint32_t> blockPagesWithRoom;

    /// Whether the next identifier is known to follow every one in the chain's index.
    bool idsAreCounted = false;

    bool holdsBlocks() const { return (record.flags & OZMDB_TABLE_BLOCKS) != 0; }
    bool isIdentified() const { return (record.flags & OZMDB_TABLE_IDENTIFIED) != 0; }
    bool isCatalogue() const { return record.type == OZMDB_CHAIN_ROOT; }
};

struct Storage {
    OZMFILE* processLock = nullptr;
    OZMPAGEMANAGER* pages = nullptr;
    OZMDBChain* catalogue = nullptr;
    OZMDBIndexRecord ownRecordLocation = OZMDB_NO_LOCATION;  ///< Of the catalogue's own record.
    std::map<std::pair<int32_t, std::u16string>, ChainState> chains;
};

extern Storage storage;

/// A key compare has no way to fail, so what it calls leaves a failure here.
extern thread_local OZMERROR compareFailure;

/// Runs a search that calls key compares. What it found is worth nothing unless this succeeds.
template <typename Search>
OZMERROR comparing(Search&& search) {
    compareFailure = OZMERROR_SUCCESS;
    search();
    return compareFailure;
}

/// Runs a change that spans pages and cannot be undone. If it does not finish, the database is given up.
template <typename Change>
OZMERROR wholeOrDamaged(Change&& change) {
    ScopeGuard giveUp([] { storage.pages->markDamaged(); });
    OZM_TRY(change());
    giveUp.dismiss();
    return OZMERROR_SUCCESS;
}

}  // namespace kelvor::db
