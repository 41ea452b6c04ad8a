// Chains of blocks. Their pages form a list through the right links, from the sequence page on. A new
// page goes in front of the last one, so the list is in the order of the page numbers but for the
// chain's first page, which is its last.
#include "chains/page_tree.h"

namespace kelvor::db {
namespace {

template <typename Body>
OZMERROR onBlocks(const OZMDBChain* chain, Body&& body) {
    return chain->state.holdsBlocks() ? guarded(body) : OZMERROR_INAPPROPRIATE_CALL;
}

/// Runs the body of an export on the locked page of a location.
template <typename Body>
OZMERROR atLocation(const OZMDBChain* chain, const OZMDBIndexRecord* location, OZMPAGELOCK lock,
                    Body&& body) {
    return onBlocks(chain, [&] {
        ChainPage page;
        OZM_TRY(page.load(chain->state, location->page, lock));
        return body(page);
    });
}

OZMERROR findPagesWithRoom(ChainState& chain) {
    chain.blockPagesWithRoom.clear();
    uint32_t previous = OZMDB_NO_PAGE;
    uint32_t number = chain.record.sequencePage;
    do {
        ChainPage page;
        OZM_TRY(page.load(chain, number));
        if (page.links().parent != previous) return OZMERROR_OBJECT_INVALID;  // This also rules out a ring.
        if (!page.blocks().isFull()) chain.blockPagesWithRoom.insert(number);
        previous = std::exchange(number, page.links().right);
    } while (number != OZMDB_NO_PAGE);
    chain.lastBlockPage = previous;
    return OZMERROR_SUCCESS;
}

OZMERROR growList(ChainState& chain, ChainPage& fresh) {
    ChainPage last;
    OZM_TRY(last.load(chain, chain.lastBlockPage));
    OZM_TRY(checkCanRelink(chain, last));
    OZM_TRY(fresh.create(chain));
    return wholeOrDamaged([&] {
        chain.blockPagesWithRoom.insert(fresh.number());
        return dbchainRelink(chain, last, fresh);
    });
}

/// Gives the first page of the list that has a free slot, locked for writing.
OZMERROR dbchainFindBinaryPage(ChainState& chain, ChainPage& page) {
    if (chain.lastBlockPage == OZMDB_NO_PAGE) OZM_TRY(findPagesWithRoom(chain));
    const std::set<uint32_t>& candidates = chain.blockPagesWithRoom;
    if (candidates.empty()) return growList(chain, page);

    auto first = candidates.begin();
    if (*first == chain.lastBlockPage && candidates.size() > 1) ++first;
    return page.load(chain, *first, OZMPAGELOCK_WRITE);
}

}  // namespace
}  // namespace kelvor::db

using namespace kelvor::db;

OZMERROR ozmdbInsertBinaryChainRecord(OZMDBChain* chain, OZMDBBinaryRecord* block,
                                      OZMDBIndexRecord* location) {
    return onBlocks(chain, [&] {
        ChainPage page;
        OZM_TRY(dbchainFindBinaryPage(chain->state, page));
        OZM_TRY(chain->fire(OZMDBTrigger::BeforeInsert, OZMERROR_SUCCESS, block));

        const OZMERROR result = page.blocks().insert(*block, location->slot);
        if (result == OZMERROR_SUCCESS) {
            location->page = page.number();
            page.markDirty();
            if (page.blocks().isFull()) chain->state.blockPagesWithRoom.erase(page.number());
        }
        chain->fire(OZMDBTrigger::AfterInsert, result, block);
        return result;
    });
}

OZMERROR ozmdbDeleteBinaryChainRecord(OZMDBChain* chain, const OZMDBIndexRecord* location) {
    return atLocation(chain, location, OZMPAGELOCK_WRITE, [&](const ChainPage& page) {
        OZM_TRY(page.blocks().erase(location->slot));
        page.markDirty();
        chain->state.blockPagesWithRoom.insert(page.number());
        return OZMERROR_SUCCESS;
    });
}

OZMERROR ozmdbUpdateBinaryChainRecord(OZMDBChain* chain, const OZMDBIndexRecord* location,
                                      const OZMDBBinaryRecord* block) {
    return atLocation(chain, location, OZMPAGELOCK_WRITE, [&](const ChainPage& page) {
        OZM_TRY(page.blocks().update(location->slot, *block));
        page.markDirty();
        return OZMERROR_SUCCESS;
    });
}

OZMERROR ozmdbGetBinaryChainRecord(OZMDBChain* chain, const OZMDBIndexRecord* location,
                                   OZMDBBinaryRecord* block) {
    return atLocation(chain, location, OZMPAGELOCK_READ, [&](const ChainPage& page) {
        OZMDBBinaryRecord stored;
        OZM_TRY(page.blocks().get(location->slot, stored));
        std::memcpy(block->data, stored.data, stored.blockLength);
        stored.data = block->data;
        *block = stored;
        return OZMERROR_SUCCESS;
    });
}
