#include "areas/block_page.h"

#include <cstring>

#include "pages/page_file.h"

namespace kelvor::db {
namespace {

constexpr OZMDBBLOCKPAGEHEADER kBlankHeader = {
    .headerLength = sizeof(OZMDBBLOCKPAGEHEADER), .magic = "BPG", .reserved = 0xFFFF};

constexpr OZMDBBinaryRecord kNoBlock = {.nextPage = OZMDB_NO_PAGE, .nextSlot = OZMDB_NO_SLOT};

}  // namespace

void BlockPage::format(uint32_t areaSize, uint32_t blockSize) {
    *header_ = kBlankHeader;
    header_->areaSize = areaSize;
    header_->blockSize = blockSize;
    header_->capacity = capacityFor(areaSize, blockSize);
    for (uint32_t slot = 0; slot < capacity(); ++slot) write(slot, 0, kNoBlock);
}

bool BlockPage::fitsIn(size_t bytesAvailable) const {
    return isOfKind(*header_, kBlankHeader) && header_->areaSize != 0 &&
           capacity() == capacityFor(header_->areaSize, blockSize()) &&
           extentFor(header_->areaSize, blockSize()) <= bytesAvailable;
}

bool BlockPage::isConsistent(size_t bytesAvailable) const {
    if (!fitsIn(bytesAvailable)) return false;
    for (uint32_t slot = 0; slot < capacity(); ++slot) {
        const SlotHeader& stored = slotAt(slot);
        const bool blank = stored.totalLength == 0 && stored.blockLength == 0 &&
                           stored.nextPage == OZMDB_NO_PAGE && stored.nextSlot == OZMDB_NO_SLOT;
        const bool filled = stored.totalLength != 0 && stored.blockLength != 0;
        if (stored.used ? !filled : !blank) return false;
    }
    return true;
}

OZMERROR BlockPage::insert(const OZMDBBinaryRecord& block, uint16_t& slot) {
    if (block.blockLength > blockSize()) return OZMERROR_INVALID_PARAMETER;
    uint32_t vacant = 0;
    while (holds(vacant)) ++vacant;
    if (vacant == capacity()) return OZMERROR_OBJECT_INVALID;

    write(vacant, 1, block);
    ++header_->count;
    slot = static_cast<uint16_t>(vacant);
    return OZMERROR_SUCCESS;
}

OZMERROR BlockPage::get(uint16_t slot, OZMDBBinaryRecord& block) const {
    if (!holds(slot) || slotAt(slot).blockLength > blockSize()) return OZMERROR_OBJECT_INVALID;
    SlotHeader& stored = slotAt(slot);
    block = {&stored + 1, stored.totalLength, stored.blockLength, stored.nextPage, stored.nextSlot};
    return OZMERROR_SUCCESS;
}

OZMERROR BlockPage::update(uint16_t slot, const OZMDBBinaryRecord& block) {
    if (block.blockLength > blockSize()) return OZMERROR_INVALID_PARAMETER;
    if (!holds(slot)) return OZMERROR_OBJECT_INVALID;
    write(slot, 1, block);
    return OZMERROR_SUCCESS;
}

OZMERROR BlockPage::erase(uint16_t slot) {
    if (!holds(slot) || count() == 0) return OZMERROR_OBJECT_INVALID;
    write(slot, 0, kNoBlock);
    --header_->count;
    return OZMERROR_SUCCESS;
}

BlockPage::SlotHeader& BlockPage::slotAt(uint32_t slot) const {
    auto* slots = reinterpret_cast<std::byte*>(header_ + 1);
    return *reinterpret_cast<SlotHeader*>(slots + slot * (sizeof(SlotHeader) + blockSize()));
}

void BlockPage::write(uint32_t slot, uint32_t used, const OZMDBBinaryRecord& block) {
    SlotHeader& stored = slotAt(slot);
    stored = {used, block.totalLength, block.blockLength, block.nextPage, block.nextSlot};
    if (block.blockLength > 0) std::memmove(&stored + 1, block.data, block.blockLength);
}

}  // namespace kelvor::db

using kelvor::db::BlockPage;

OZMERROR ozmdbBinaryPageFormat(void* area, uint32_t areaSize, uint32_t blockSize) {
    BlockPage(area).format(areaSize, blockSize);
    return OZMERROR_SUCCESS;
}

OZMERROR ozmdbBinaryPageInsertItem(void* page, const OZMDBBinaryRecord* block, uint16_t* slot) {
    return BlockPage(page).insert(*block, *slot);
}

OZMERROR ozmdbBinaryPageGetItem(void* page, uint16_t slot, OZMDBBinaryRecord* block) {
    return BlockPage(page).get(slot, *block);
}

OZMERROR ozmdbBinaryPageUpdateItem(void* page, uint16_t slot, const OZMDBBinaryRecord* block) {
    return BlockPage(page).update(slot, *block);
}

OZMERROR ozmdbBinaryPageDeleteItem(void* page, uint16_t slot) {
    return BlockPage(page).erase(slot);
}

OZMERROR ozmdbBinaryPageIsFull(void* page, uint32_t* full) {
    *full = BlockPage(page).isFull();
    return OZMERROR_SUCCESS;
}

OZMERROR ozmdbBinaryPageGetCount(void* page, uint32_t* count) {
    *count = BlockPage(page).count();
    return OZMERROR_SUCCESS;
}

OZMERROR ozmdbBinaryPageGetMaxCount(void* page, uint32_t* capacity) {
    *capacity = BlockPage(page).capacity();
    return OZMERROR_SUCCESS;
}
