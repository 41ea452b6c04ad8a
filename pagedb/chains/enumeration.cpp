// The operations on many items of a chain: enumerating, walking, and deleting by partial key.
#include "chains/page_tree.h"

namespace kelvor::db {
namespace {

int matchEverything(const void*, const void*) {
    return 0;
}

OZMERROR requireMatch(const void* key, OZMDBCOMPAREFUNC compare, const void* item) {
    int order = 0;
    OZM_TRY(comparing([&] { order = compare(key, item); }));
    return order == 0 ? OZMERROR_SUCCESS : OZMERROR_NOT_FOUND;
}

/// Loads the page of the first match, without a lock.
OZMERROR dbchainFindFirstItemPage(ChainState& chain, const void* key, OZMDBCOMPAREFUNC compare,
                                  ChainPage& page, uint16_t& slot) {
    OZM_TRY(findFirstItemNot(
        chain, [=](const void* item) { return compare(key, item) > 0; }, page, slot));
    return requireMatch(key, compare, page.items().item(slot));
}

/// Stands on one of the items that match a partial key. It keeps that item's page locked, but not in the
/// cache. Some changes pass its lock; it then finds its place again by the key of the item it stood on.
class OZMDBChainEnum {
public:
    OZMDBChainEnum(const OZMDBChain& chain, OZMPAGELOCK lockType, OZMDBCOMPAREFUNC compare)
        : chain_(&chain), lockType_(lockType), compare_(compare) {}

    /// A compare that matches everything needs no key.
    OZMERROR start(const void* key) {
        if (key) key_.assign(key, itemSize());
        ChainPage page;
        uint16_t slot = OZMDB_NO_SLOT;
        OZM_TRY(dbchainFindFirstItemPage(chain_->state, key_.data(), compare_, page, slot));
        return standOn(page, slot);
    }

    OZMERROR next() {
        const OZMERROR result = dbchainEnumMoveNext();
        return result == OZMERROR_NOT_FOUND ? OZMERROR_AT_END : result;
    }

    OZMERROR getItem(void* buffer, uint32_t) {
        ChainPage page;
        void* item = nullptr;
        const OZMERROR result = loadCurrent(page, item);
        if (result == OZMERROR_SUCCESS) std::memcpy(buffer, item, itemSize());
        chain_->fire(OZMDBTrigger::AfterRead, result, buffer);
        return result;
    }

    /// OZMERROR_NOT_FOUND when the item has been deleted.
    OZMERROR loadCurrent(ChainPage& page, void*& item) {
        if (isInPlace()) {
            OZM_TRY(page.load(chain_->state, lock_.page()));
        } else {
            uint16_t slot = OZMDB_NO_SLOT;
            OZM_TRY(dbchainFindFirstItemPage(chain_->state, current_.data(), chain_->callbacks.compare, page,
                                             slot));
            OZM_TRY(standOn(page, slot));
        }
        item = page.items().item(slot_);
        return OZMERROR_SUCCESS;
    }

private:
    uint32_t itemSize() const { return chain_->state.record.itemSize; }
    bool isInPlace() const { return reshapes_ == chain_->state.reshapes; }

    OZMERROR dbchainEnumMoveNext() {
        ChainPage page;
        uint16_t slot = OZMDB_NO_SLOT;
        OZM_TRY(findFollower(page, slot));
        OZM_TRY(requireMatch(key_.data(), compare_, page.items().item(slot)));
        return standOn(page, slot);
    }

    OZMERROR findFollower(ChainPage& page, uint16_t& slot) const {
        if (!isInPlace()) {
            const auto isPassed = [&](const void* item) {
                return chain_->callbacks.compare(current_.data(), item) >= 0;
            };
            return findFirstItemNot(chain_->state, isPassed, page, slot);
        }
        OZM_TRY(page.load(chain_->state, lock_.page()));
        slot = page.items().next(slot_);
        return slot != OZMDB_NO_SLOT ? OZMERROR_SUCCESS : dbchainEnumFindNextPage(chain_->state, page, slot);
    }

    OZMERROR standOn(const ChainPage& page, uint16_t slot) {
        if (page.number() != lock_.page())
            OZM_TRY(lock_.acquire(storage.pages->tracker(), page.number(), lockType_));
        slot_ = slot;
        current_.assign(page.items().item(slot), itemSize());
        reshapes_ = chain_->state.reshapes;
        return OZMERROR_SUCCESS;
    }

    const OZMDBChain* chain_;
    OZMPAGELOCK lockType_;
    OZMDBCOMPAREFUNC compare_;
    PageLock lock_;
    uint16_t slot_ = OZMDB_NO_SLOT;
    uint64_t reshapes_ = 0;
    ItemCopy key_;
    ItemCopy current_;
};

}  // namespace

OZMERROR eraseMatches(OZMDBChain* chain, const void* key, OZMDBCOMPAREFUNC compare,
                      const std::function<OZMERROR(const OZMDBID&)>& onErased) {
    return onItems(chain, [&] {
        for (;;) {
            ChainPage page;
            uint16_t slot = OZMDB_NO_SLOT;
            const OZMERROR found = dbchainFindFirstItemPage(chain->state, key, compare, page, slot);
            if (found != OZMERROR_SUCCESS) return found == OZMERROR_NOT_FOUND ? OZMERROR_SUCCESS : found;
            OZM_TRY(page.lock(OZMPAGELOCK_WRITE));

            // The matches go from the top of the page's tree down. Only in a page that is out of order can
            // that search miss the one just found.
            OZM_TRY(findSlot(page, key, compare, slot));
            if (slot == OZMDB_NO_SLOT) return OZMERROR_OBJECT_INVALID;
            while (slot != OZMDB_NO_SLOT) {
                OZM_TRY(eraseItem(*chain, page, slot));
                if (onErased) OZM_TRY(onErased(idOf(page.items().item(slot))));
                OZM_TRY(findSlot(page, key, compare, slot));
            }
        }
    });
}

}  // namespace kelvor::db

using namespace kelvor::db;

OZMERROR ozmdbQueryChainPartialKey(OZMDBChain* chain, uint32_t readOnly, const void* key,
                                   OZMDBCOMPAREFUNC compare, OZMENUMERATOR** enumerator) {
    return onItems(chain, [&] {
        OZMDBChainEnum cursor(*chain, readOnly ? OZMPAGELOCK_READ : OZMPAGELOCK_READWRITE, compare);
        OZM_TRY(cursor.start(key));
        return kelvor::makeEnumerator(std::move(cursor), enumerator);
    });
}

OZMERROR ozmdbUpdateCurrentChainRecord(OZMDBChain* chain, OZMENUMERATOR* enumerator, void* record) {
    return onItems(chain, [&] {
        void* cursor = nullptr;
        OZM_TRY(ozmEnumeratorGetUserData(enumerator, &cursor));
        OZM_TRY(chain->dbchainCheckConstraints(OZMDBConstraintMode::UpdateCurrent, record));
        ChainPage page;
        void* current = nullptr;
        OZM_TRY(static_cast<OZMDBChainEnum*>(cursor)->loadCurrent(page, current));

        OZM_TRY(chain->fire(OZMDBTrigger::BeforeDelete, OZMERROR_SUCCESS, current));
        OZM_TRY(chain->fire(OZMDBTrigger::BeforeInsert, OZMERROR_SUCCESS, record));
        OZM_TRY(overwriteItem(*chain, page, record));
        chain->fire(OZMDBTrigger::AfterInsert, OZMERROR_SUCCESS, record);
        chain->fire(OZMDBTrigger::AfterDelete, OZMERROR_SUCCESS, current);
        return OZMERROR_SUCCESS;
    });
}

OZMERROR ozmdbDeleteChainPartialKey(OZMDBChain* chain, const void* key, OZMDBCOMPAREFUNC compare) {
    return eraseMatches(chain, key, compare, nullptr);
}

OZMERROR ozmdbEnumChainWithCallback(OZMDBChain* chain, void* context, OZMDBWALKFUNC visit) {
    return onItems(chain, [&] {
        OZMDBChainEnum cursor(*chain, OZMPAGELOCK_READ, matchEverything);
        OZMERROR moved = cursor.start(nullptr);
        for (; moved == OZMERROR_SUCCESS; moved = cursor.next()) {
            ChainPage page;
            void* item = nullptr;
            OZM_TRY(cursor.loadCurrent(page, item));
            OZM_TRY(visit(context, item));
        }
        return moved == OZMERROR_AT_END ? OZMERROR_SUCCESS : moved;
    });
}
