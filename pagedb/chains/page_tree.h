// The tree that the pages of a chain form: finding a page in it, and changing its links.
//
// Only a root without children is ever empty. Pages that leave the tree stay in the file.
#pragma once

#include "chains/chain.h"

namespace kelvor::db {

/// Walks the chain's pages on first use, which also checks that their links make a tree.
OZMERROR buildDirectory(ChainState& chain);

/// Loads, without a lock, the page that PageDirectory::lastPageWhere picks.
template <typename Predicate>
OZMERROR dbchainFindSearchHelper(ChainState& chain, Predicate&& holds, ChainPage& page) {
    if (!chain.directory.isBuilt()) OZM_TRY(buildDirectory(chain));
    uint32_t number = OZMDB_NO_PAGE;
    OZM_TRY(comparing([&] { number = chain.directory.lastPageWhere(holds); }));
    return page.load(chain, number);
}

/// Loads, without a lock, the only page that can hold the key.
inline OZMERROR dbchainFindSearchPage(const OZMDBChain& chain, const void* key, ChainPage& page) {
    const OZMDBCOMPAREFUNC compare = chain.callbacks.compare;
    return dbchainFindSearchHelper(
        chain.state, [=](const void* smallest) { return compare(key, smallest) >= 0; }, page);
}

/// Goes on to the smallest item of the following page. OZMERROR_NOT_FOUND after the last page.
OZMERROR dbchainEnumFindNextPage(const ChainState& chain, ChainPage& page, uint16_t& slot);

/// Finds the chain's first item that does not satisfy comesBefore, and loads its page without a lock.
/// OZMERROR_NOT_FOUND when there is none.
template <typename Predicate>
OZMERROR findFirstItemNot(ChainState& chain, Predicate&& comesBefore, ChainPage& page, uint16_t& slot) {
    OZM_TRY(dbchainFindSearchHelper(chain, comesBefore, page));
    OZM_TRY(comparing([&] { slot = page.items().firstNot(comesBefore); }));
    return slot != OZMDB_NO_SLOT ? OZMERROR_SUCCESS : dbchainEnumFindNextPage(chain, page, slot);
}

/// These fail, while nothing has changed yet, where a lock would stop the change half-way.
OZMERROR checkCanRelink(const ChainState& chain, const ChainPage& page);
OZMERROR checkCanOrphan(const ChainState& chain, const ChainPage& page);

// A failure of these two leaves the tree broken: run them in wholeOrDamaged.

/// Puts a new page in the place of an existing one, which becomes its right child.
OZMERROR dbchainRelink(ChainState& chain, const ChainPage& existing, const ChainPage& fresh);
/// Takes an emptied page out of the tree, unless it is the only one.
OZMERROR dbchainOrphanPage(ChainState& chain, const ChainPage& page);

}  // namespace kelvor::db
