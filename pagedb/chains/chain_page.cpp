#include "chains/chain_page.h"

namespace kelvor::db {
namespace {

/// Among a cached page's flags: its item tree has been checked since the page was read.
constexpr uint32_t kTreeIsChecked = 0x100;

}  // namespace

bool belongsTo(const ChainState& chain, PageImage& page) {
    if (chain.holdsBlocks()) {
        const BlockPage blocks(areaOf(page));
        return blocks.fitsIn(kAreaBytes) && blocks.blockSize() == chain.record.itemSize;
    }
    const ItemTree items(areaOf(page));
    if (!(page.header.flags & kTreeIsChecked)) {
        if (!items.isConsistent(kAreaBytes)) return false;
        if (items.capacity() != ItemTree::capacityFor(kUsableSize, items.itemSize())) return false;
        page.header.flags |= kTreeIsChecked;
    }
    return items.itemSize() == chain.record.itemSize;
}

OZMERROR ChainPage::load(const ChainState& chain, uint32_t page) {
    release();
    PageImage* image = nullptr;
    OZM_TRY(storage.pages->fetch(page, image));
    if (!belongsTo(chain, *image)) return OZMERROR_OBJECT_INVALID;
    hold(*image);
    return OZMERROR_SUCCESS;
}

OZMERROR ChainPage::create(const ChainState& chain) {
    release();
    if (storage.pages->tracker().freeEntries() == 0) return OZMERROR_OBJECT_FULL;
    PageImage* image = nullptr;
    OZM_TRY(storage.pages->append(image));
    hold(*image);

    links() = {number(), OZMDB_NO_PAGE, OZMDB_NO_PAGE, OZMDB_NO_PAGE};
    if (chain.holdsBlocks()) {
        blocks().format(kUsableSize, chain.record.itemSize);
    } else {
        items().format(kUsableSize, chain.record.itemSize);
    }
    return lock(OZMPAGELOCK_WRITE);
}

}  // namespace kelvor::db
