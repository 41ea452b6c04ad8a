// The handle of an open chain, and the steps that its operations share.
#pragma once

#include <cstring>
#include <functional>

#include "chains/chain_page.h"
#include "chains/storage.h"

struct OZMDBChain {
    kelvor::db::ChainState& state;
    OZMDBTableCallbacks callbacks;
    void* context;

    OZMERROR dbchainCheckConstraints(OZMDBConstraintMode mode, const void* record) const {
        uint32_t field = 0;
        const uint32_t verdict = callbacks.checkConstraints ? callbacks.checkConstraints(mode, record, &field)
                                                            : OZMDB_FIELD_SUCCESS;
        if (verdict == OZMDB_FIELD_SUCCESS) return OZMERROR_SUCCESS;
        return verdict != OZMERROR_SUCCESS ? verdict : OZMDB_FIELD_FAILURE;  // A refusal must not read as 0.
    }

    OZMERROR fire(OZMDBTrigger operation, OZMERROR result, void* record) const {
        return callbacks.trigger ? callbacks.trigger(operation, result, record) : OZMERROR_SUCCESS;
    }

    /// Tells the index update that the item in a slot has gone elsewhere, or to OZMDB_NO_LOCATION.
    OZMERROR reportMove(uint32_t page, uint16_t slot, const OZMDBIndexRecord& to) const {
        const OZMDBIndexRecord from = {OZMDB_NO_ID, page, slot};
        return callbacks.updateIndex ? callbacks.updateIndex(&from, &to, context) : OZMERROR_SUCCESS;
    }
};

namespace kelvor::db {

/// Whether a chain's pages can be formatted for such items.
bool isValidItemSize(uint32_t itemSize, uint32_t flags);

/// Runs the body of an export that takes a chain of items.
template <typename Body>
OZMERROR onItems(const OZMDBChain* chain, Body&& body) {
    if (chain->state.holdsBlocks() || !chain->callbacks.compare) return OZMERROR_INAPPROPRIATE_CALL;
    return guarded(body);
}

// The identifier at the front of an item, which may lie at any address.

inline OZMDBID idOf(const void* item) {
    OZMDBID stored;
    std::memcpy(&stored, item, sizeof(stored));
    OZMDBID id = OZMDB_NO_ID;
    ozmdbIDCopy(&id, &stored);
    return id;
}

inline void setId(void* item, const OZMDBID& id) {
    OZMDBID stored;
    std::memcpy(&stored, item, sizeof(stored));
    ozmdbIDCopy(&stored, &id);
    std::memcpy(item, &stored, sizeof(stored));
}

/// The slot of the item that has the key, or OZMDB_NO_SLOT.
inline OZMERROR findSlot(const ChainPage& page, const void* key, OZMDBCOMPAREFUNC compare, uint16_t& slot) {
    return comparing([&] { slot = page.items().find(key, compare); });
}

/// Overwrites the item on the page that has the record's key. It keeps its identifier.
OZMERROR overwriteItem(const OZMDBChain& chain, const ChainPage& page, const void* record);

/// Removes an item, and with its last item the page. The index update is told.
OZMERROR eraseItem(const OZMDBChain& chain, const ChainPage& page, uint16_t slot);

/// The largest identifier that an index holds, or OZMDB_NO_ID when it is empty.
OZMERROR largestIndexedId(const OZMDBIndex& index, OZMDBID& id);

/// ozmdbDeleteChainPartialKey that hands the identifier of each deleted item to a function, if there
/// is one.
OZMERROR eraseMatches(OZMDBChain* chain, const void* key, OZMDBCOMPAREFUNC compare,
                      const std::function<OZMERROR(const OZMDBID&)>& onErased);

}  // namespace kelvor::db
