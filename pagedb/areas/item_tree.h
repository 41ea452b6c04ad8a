// A binary search tree of fixed-size items inside one area.
//
//     | OZMBTREEHEADER, 32 | OZMBTREENODE, 8, for each slot | an item for each slot |
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "ozmdb/areas.h"

namespace kelvor::db {

/// A view: copies of it work on the same area.
class ItemTree {
public:
    /// Where a search for a key ended: at the item that has it, or at the link from which it would hang.
    struct Spot {
        uint16_t match = OZMDB_NO_SLOT;
        uint16_t parent = OZMDB_NO_SLOT;
        bool onLeft = false;
    };

    static constexpr uint32_t capacityFor(uint32_t areaSize, uint32_t itemSize) {
        constexpr uint64_t kBytesPerNode = 10;  // A node takes 8; the format reckons with 10.
        if (areaSize < sizeof(OZMBTREEHEADER)) return 0;
        return static_cast<uint32_t>((areaSize - sizeof(OZMBTREEHEADER)) / (itemSize + kBytesPerNode));
    }

    explicit ItemTree(void* area) : header_(static_cast<OZMBTREEHEADER*>(area)) {}

    void format(uint32_t areaSize, uint32_t itemSize);

    /// Whether the area lies within that many bytes and its links make one tree. Nothing below may be
    /// called on an area from the file before this has been.
    bool isConsistent(size_t bytesAvailable) const;

    uint32_t itemSize() const { return header_->itemSize; }
    uint32_t count() const { return header_->count; }
    uint32_t capacity() const { return header_->capacity; }
    bool isEmpty() const { return count() == 0; }
    bool isFull() const { return count() == capacity(); }
    bool shouldSplit() const { return count() >= capacity() / 4 * 3; }

    uint16_t smallest() const { return header_->smallest; }
    uint16_t largest() const { return header_->largest; }
    bool holds(uint16_t slot) const { return slot < capacity() && !node(slot).isFree; }

    std::byte* item(uint16_t slot) const {
        return reinterpret_cast<std::byte*>(nodes() + capacity()) + size_t{slot} * itemSize();
    }

    /// The slot that follows in key order, or none.
    uint16_t next(uint16_t slot) const;

    Spot locate(const void* key, OZMDBCOMPAREFUNC compare) const;
    uint16_t find(const void* key, OZMDBCOMPAREFUNC compare) const { return locate(key, compare).match; }

    /// The first slot in key order whose item does not satisfy comesBefore, or none.
    template <typename Predicate>
    uint16_t firstNot(Predicate&& comesBefore) const {
        uint16_t first = OZMDB_NO_SLOT;
        for (uint16_t slot = header_->root; slot != OZMDB_NO_SLOT;) {
            const bool before = comesBefore(item(slot));
            if (!before) first = slot;
            slot = before ? node(slot).right : node(slot).left;
        }
        return first;
    }

    /// -1 before the smallest item, 1 after the largest, and 0 between them or in an empty tree.
    int place(const void* key, OZMDBCOMPAREFUNC compare) const;

    /// Copies the item into the lowest free slot and hangs that at the spot.
    OZMERROR insert(const Spot& spot, const void* newItem, uint16_t& slot);
    /// For an item that sorts after all the others.
    OZMERROR append(const void* newItem, uint16_t& slot) {
        return insert({.parent = largest()}, newItem, slot);
    }
    void overwrite(uint16_t slot, const void* newItem) const {
        std::memmove(item(slot), newItem, itemSize());
    }
    void erase(uint16_t slot);

private:
    OZMBTREENODE* nodes() const { return reinterpret_cast<OZMBTREENODE*>(header_ + 1); }
    OZMBTREENODE& node(uint16_t slot) const { return nodes()[slot]; }

    uint16_t leftmost(uint16_t slot) const;
    uint16_t rightmost(uint16_t slot) const;
    uint16_t& linkTo(uint16_t slot);
    void free(uint16_t slot);
    bool hasSoundLinks(uint16_t slot) const;

    OZMBTREEHEADER* header_;
};

/// An item of a chain, copied out of its page. Zero bytes follow it, so that a damaged text in it ends.
class ItemCopy {
public:
    void assign(const void* item, size_t size) { std::memcpy(bytes_.data(), item, size); }
    const void* data() const { return bytes_.data(); }

private:
    alignas(OZMDBID) std::array<std::byte, OZMDB_MAX_RECORD_SIZE + 1> bytes_{};
};

}  // namespace kelvor::db
