// An array of slots inside one area, each with room for one block of a long value.
//
//     | OZMDBBLOCKPAGEHEADER, 28 | SlotHeader, 20 | block | SlotHeader, 20 | block | ...
#pragma once

#include <cstddef>
#include <cstdint>

#include "ozmdb/areas.h"

namespace kelvor::db {

/// A view: copies of it work on the same area.
class BlockPage {
public:
    static constexpr uint32_t capacityFor(uint32_t areaSize, uint32_t blockSize) {
        if (areaSize < sizeof(OZMDBBLOCKPAGEHEADER)) return 0;
        return (areaSize - sizeof(OZMDBBLOCKPAGEHEADER)) / (blockSize + sizeof(SlotHeader));
    }

    /// How far the slots of such an area reach.
    static constexpr size_t extentFor(uint32_t areaSize, uint32_t blockSize) {
        return sizeof(OZMDBBLOCKPAGEHEADER) +
               capacityFor(areaSize, blockSize) * (blockSize + sizeof(SlotHeader));
    }

    explicit BlockPage(void* area) : header_(static_cast<OZMDBBLOCKPAGEHEADER*>(area)) {}

    void format(uint32_t areaSize, uint32_t blockSize);

    /// Whether the header is sound and the area lies within that many bytes. With that, everything
    /// below is safe on an area from the file.
    bool fitsIn(size_t bytesAvailable) const;
    /// The same, and every slot is either blank or has both its lengths.
    bool isConsistent(size_t bytesAvailable) const;

    uint32_t blockSize() const { return header_->blockSize; }
    uint32_t count() const { return header_->count; }
    uint32_t capacity() const { return header_->capacity; }
    bool isFull() const { return count() == capacity(); }
    bool holds(uint32_t slot) const { return slot < capacity() && slotAt(slot).used; }

    OZMERROR insert(const OZMDBBinaryRecord& block, uint16_t& slot);
    /// OZMERROR_OBJECT_INVALID for a slot that is free or whose block overruns it.
    OZMERROR get(uint16_t slot, OZMDBBinaryRecord& block) const;
    OZMERROR update(uint16_t slot, const OZMDBBinaryRecord& block);
    OZMERROR erase(uint16_t slot);

private:
    /// A block size need not be a multiple of 4, so a slot may lie at any address.
    struct [[gnu::packed]] SlotHeader {
        uint32_t used;
        uint32_t totalLength;
        uint32_t blockLength;
        uint32_t nextPage;
        uint16_t nextSlot;
        uint16_t unused;
    };
    static_assert(sizeof(SlotHeader) == 20);

    SlotHeader& slotAt(uint32_t slot) const;
    void write(uint32_t slot, uint32_t used, const OZMDBBinaryRecord& block);

    OZMDBBLOCKPAGEHEADER* header_;
};

}  // namespace kelvor::db
