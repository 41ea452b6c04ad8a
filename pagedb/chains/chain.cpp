// Creating, opening and closing chains.
#include "chains/chain.h"

#include "chains/catalogue.h"
#include "ozmlib/memory.h"

using namespace kelvor;
using namespace kelvor::db;

bool kelvor::db::isValidItemSize(uint32_t itemSize, uint32_t flags) {
    if (flags & OZMDB_TABLE_BLOCKS) {
        return itemSize > 0 && BlockPage::capacityFor(kUsableSize, itemSize) > 0 &&
               BlockPage::extentFor(kUsableSize, itemSize) <= kAreaBytes;
    }
    const uint32_t minimum = flags & OZMDB_TABLE_IDENTIFIED ? sizeof(OZMDBID) : 1;
    return itemSize >= minimum && itemSize <= OZMDB_MAX_RECORD_SIZE;
}

OZMERROR ozmdbCreateChain(int32_t type, const char16_t* name, uint32_t itemSize, uint32_t flags) {
    if (!storage.pages) return OZMERROR_NOT_INITIALIZED;
    if (!isValidItemSize(itemSize, flags)) return OZMERROR_INVALID_PARAMETER;
    return guarded([&] {
        ChainState chain{catalogueKey(type, name)};
        OZMDBRootRecord& record = chain.record;
        record.nextId = OZMDB_NO_ID;
        record.nextId.counter = 0;
        record.itemSize = itemSize;
        record.flags = flags;
        if (chain.isCatalogue()) return createCatalogue(chain);

        ChainPage first;
        OZM_TRY(first.create(chain));
        record.searchPage = record.sequencePage = first.number();
        first.release();
        return ozmdbInsertRootObject(&record);
    });
}

OZMERROR ozmdbOpenChain(int32_t type, const char16_t* name, const OZMDBTableCallbacks* callbacks,
                        void* context, OZMDBChain** chain) {
    ChainState* state = nullptr;
    OZM_TRY(findChain(type, name, state));
    auto* handle = newHandle<OZMDBChain>(*state, callbacks ? *callbacks : OZMDBTableCallbacks{}, context);
    if (!handle) return OZMERROR_FAILURE;
    *chain = handle;
    return OZMERROR_SUCCESS;
}

OZMERROR ozmdbCloseChain(OZMDBChain* chain) {
    deleteHandle(chain);
    return OZMERROR_SUCCESS;
}

OZMERROR ozmdbGetChainFlags(OZMDBChain* chain, uint32_t* flags) {
    *flags = chain->state.record.flags;
    return OZMERROR_SUCCESS;
}
