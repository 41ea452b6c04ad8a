#include "areas/item_tree.h"

#include "pages/page_file.h"

namespace kelvor::db {
namespace {

constexpr uint16_t kNone = OZMDB_NO_SLOT;

constexpr OZMBTREEHEADER kBlankHeader = {.headerLength = sizeof(OZMBTREEHEADER),
                                         .magic = "BTR",
                                         .root = kNone,
                                         .smallest = kNone,
                                         .largest = kNone};

}  // namespace

void ItemTree::format(uint32_t areaSize, uint32_t itemSize) {
    *header_ = kBlankHeader;
    header_->areaSize = areaSize;
    header_->itemSize = itemSize;
    header_->capacity = capacityFor(areaSize, itemSize);
    for (uint32_t slot = 0; slot < capacity(); ++slot) free(slot);
}

// ---- Searching

uint16_t ItemTree::leftmost(uint16_t slot) const {
    while (slot != kNone && node(slot).left != kNone) slot = node(slot).left;
    return slot;
}

uint16_t ItemTree::rightmost(uint16_t slot) const {
    while (slot != kNone && node(slot).right != kNone) slot = node(slot).right;
    return slot;
}

uint16_t ItemTree::next(uint16_t slot) const {
    if (node(slot).right != kNone) return leftmost(node(slot).right);
    uint16_t parent = node(slot).parent;
    while (parent != kNone && node(parent).right == slot) {
        slot = parent;
        parent = node(slot).parent;
    }
    return parent;
}

ItemTree::Spot ItemTree::locate(const void* key, OZMDBCOMPAREFUNC compare) const {
    Spot spot;
    for (uint16_t slot = header_->root; slot != kNone;) {
        const int order = compare(key, item(slot));
        if (order == 0) return {.match = slot};
        spot = {.parent = slot, .onLeft = order < 0};
        slot = spot.onLeft ? node(slot).left : node(slot).right;
    }
    return spot;
}

int ItemTree::place(const void* key, OZMDBCOMPAREFUNC compare) const {
    if (isEmpty()) return 0;
    if (compare(key, item(smallest())) < 0) return -1;
    return compare(key, item(largest())) > 0 ? 1 : 0;
}

// ---- Changing

OZMERROR ItemTree::insert(const Spot& spot, const void* newItem, uint16_t& slot) {
    slot = kNone;
    if (isFull()) return OZMERROR_OBJECT_FULL;
    if (spot.match != kNone) return OZMERROR_ALREADY_EXISTS;
    uint16_t vacant = 0;
    while (holds(vacant)) ++vacant;
    if (vacant == capacity()) return OZMERROR_OBJECT_INVALID;

    slot = vacant;
    overwrite(slot, newItem);
    node(slot).parent = spot.parent;
    node(slot).isFree = 0;
    ++header_->count;

    if (spot.parent == kNone) {
        header_->root = header_->smallest = header_->largest = slot;
    } else if (spot.onLeft) {
        node(spot.parent).left = slot;
        if (spot.parent == smallest()) header_->smallest = slot;
    } else {
        node(spot.parent).right = slot;
        if (spot.parent == largest()) header_->largest = slot;
    }
    return OZMERROR_SUCCESS;
}

void ItemTree::erase(uint16_t slot) {
    const OZMBTREENODE leaving = node(slot);
    if (leaving.left != kNone && leaving.right != kNone) {
        const uint16_t predecessor = rightmost(leaving.left);
        node(predecessor).right = leaving.right;
        node(leaving.right).parent = predecessor;
    }
    const uint16_t replacement = leaving.left != kNone ? leaving.left : leaving.right;
    linkTo(slot) = replacement;
    if (replacement != kNone) node(replacement).parent = leaving.parent;

    free(slot);
    --header_->count;
    header_->smallest = leftmost(header_->root);
    header_->largest = rightmost(header_->root);
}

uint16_t& ItemTree::linkTo(uint16_t slot) {
    if (node(slot).parent == kNone) return header_->root;
    OZMBTREENODE& parent = node(node(slot).parent);
    return parent.left == slot ? parent.left : parent.right;
}

void ItemTree::free(uint16_t slot) {
    OZMBTREENODE& freed = node(slot);
    freed.left = freed.right = freed.parent = kNone;
    freed.isFree = 1;
}

// ---- Checking

bool ItemTree::hasSoundLinks(uint16_t slot) const {
    const OZMBTREENODE& links = node(slot);
    if (links.isFree) return links.left == kNone && links.right == kNone && links.parent == kNone;
    const auto isChild = [&](uint16_t child) {
        return child == kNone || (holds(child) && node(child).parent == slot);
    };
    return isChild(links.left) && isChild(links.right) && (links.left != links.right || links.left == kNone);
}

bool ItemTree::isConsistent(size_t bytesAvailable) const {
    if (!isOfKind(*header_, kBlankHeader)) return false;
    if (capacity() == 0 || capacity() != capacityFor(header_->areaSize, itemSize())) return false;
    if (sizeof(OZMBTREEHEADER) + capacity() * (sizeof(OZMBTREENODE) + itemSize()) > bytesAvailable)
        return false;

    uint32_t used = 0;
    for (uint32_t slot = 0; slot < capacity(); ++slot) {
        if (!hasSoundLinks(slot)) return false;
        used += holds(slot);
    }
    const uint16_t root = header_->root;
    if (root != kNone && (!holds(root) || node(root).parent != kNone)) return false;
    if (smallest() != leftmost(root) || largest() != rightmost(root)) return false;

    // As every child names its parent, what hangs from the root is a tree; but a ring could lie beside it.
    uint32_t reached = 0;
    for (uint16_t slot = smallest(); slot != kNone; slot = next(slot)) ++reached;
    return used == count() && reached == count();
}

}  // namespace kelvor::db
