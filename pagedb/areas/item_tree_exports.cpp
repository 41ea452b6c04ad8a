// The item tree for C callers.
#include "areas/item_tree.h"

using namespace kelvor;
using namespace kelvor::db;

namespace {

/// The state of an enumerator over one tree. Without a compare every item matches.
struct TreeCursor {
    void** treeVariable;
    OZMDBCOMPAREFUNC compare;
    gc::Vector<uint8_t> key;
    uint16_t start;
    uint16_t current = start;
    uint32_t position = 0;

    OZMERROR move(OZMEnumMove operation, uint32_t newPosition) {
        switch (operation) {
            case OZMEnumMove::First: current = start; break;
            case OZMEnumMove::Next: OZM_TRY(advance()); break;
            case OZMEnumMove::Previous: current = OZMDB_NO_SLOT; break;
            default: return OZMERROR_NOT_IMPLEMENTED;
        }
        position = newPosition;
        return OZMERROR_SUCCESS;
    }

    OZMERROR advance() {
        const ItemTree tree(*treeVariable);
        const uint16_t next = tree.holds(current) ? tree.next(current) : OZMDB_NO_SLOT;
        if (next == OZMDB_NO_SLOT || (compare && compare(key.data(), tree.item(next)) != 0))
            return OZMERROR_AT_END;
        current = next;
        return OZMERROR_SUCCESS;
    }

    OZMERROR copyItem(uint32_t wanted, void* buffer) const {
        const ItemTree tree(*treeVariable);
        if (wanted != position || !tree.holds(current)) return OZMERROR_FAILURE;
        std::memcpy(buffer, tree.item(current), tree.itemSize());
        return OZMERROR_SUCCESS;
    }
};

constexpr OZMENUMFUNCS kTreeCursorFuncs = {
    .move = [](OZMENUMERATOR*, void* state, OZMEnumMove operation,
               uint32_t* position) { return static_cast<TreeCursor*>(state)->move(operation, *position); },
    .moveTo = [](OZMENUMERATOR*, void*, uint32_t*) { return OZMERROR_NOT_IMPLEMENTED; },
    .getItem = [](OZMENUMERATOR*, void* state, uint32_t position, void* buffer,
                  uint32_t) { return static_cast<TreeCursor*>(state)->copyItem(position, buffer); },
    .free =
        [](OZMENUMERATOR*, void* state) {
            gc::destroy(static_cast<TreeCursor*>(state));
            return OZMERROR_SUCCESS;
        },
};

OZMERROR enumerate(TreeCursor cursor, OZMENUMERATOR** enumerator) {
    if (cursor.start == OZMDB_NO_SLOT) return OZMERROR_NOT_FOUND;
    auto* state = gc::make<TreeCursor>(std::move(cursor));
    return state ? ozmEnumeratorCreate(&kTreeCursorFuncs, state, enumerator) : OZMERROR_OUT_OF_MEMORY;
}

uint16_t firstMatch(const ItemTree& tree, const void* key, OZMDBCOMPAREFUNC compare) {
    const uint16_t slot = tree.firstNot([&](const void* item) { return compare(key, item) > 0; });
    return slot != OZMDB_NO_SLOT && compare(key, tree.item(slot)) == 0 ? slot : OZMDB_NO_SLOT;
}

}  // namespace

OZMERROR ozmBTreeFormat(void* area, uint32_t areaSize, uint32_t itemSize) {
    const uint32_t capacity = ItemTree::capacityFor(areaSize, itemSize);
    if (capacity == 0) return OZMERROR_BUFFER_TOO_SMALL;
    if (capacity >= OZMDB_NO_SLOT) return OZMERROR_INVALID_PARAMETER;
    ItemTree(area).format(areaSize, itemSize);
    return OZMERROR_SUCCESS;
}

OZMERROR ozmBTreeInsertItem(void* tree, const void* item, OZMDBCOMPAREFUNC compare, uint16_t* slot) {
    ItemTree items(tree);
    return items.insert(items.locate(item, compare), item, *slot);
}

OZMERROR ozmBTreeUpdateItem(void* tree, const void* item, OZMDBCOMPAREFUNC compare) {
    const uint16_t slot = ItemTree(tree).find(item, compare);
    if (slot == OZMDB_NO_SLOT) return OZMERROR_NOT_FOUND;
    ItemTree(tree).overwrite(slot, item);
    return OZMERROR_SUCCESS;
}

OZMERROR ozmBTreeDeleteItem(void* tree, const void* key, OZMDBCOMPAREFUNC compare, uint16_t* slot) {
    const uint16_t found = ItemTree(tree).find(key, compare);
    if (found == OZMDB_NO_SLOT) return OZMERROR_NOT_FOUND;
    *slot = found;
    return ozmBTreeDeleteIndex(tree, found, compare);
}

OZMERROR ozmBTreeDeleteIndex(void* tree, uint16_t slot, OZMDBCOMPAREFUNC) {
    if (!ItemTree(tree).holds(slot)) return OZMERROR_INAPPROPRIATE_CALL;
    ItemTree(tree).erase(slot);
    return OZMERROR_SUCCESS;
}

OZMERROR ozmBTreeSplit(void* tree, void* newTree, uint32_t direction, OZMDBCOMPAREFUNC compare) {
    ItemTree source(tree);
    for (uint32_t left = source.count() / 2; left > 0; --left) {
        const uint16_t from = direction == 0 ? source.largest() : source.smallest();
        uint16_t to = OZMDB_NO_SLOT;
        OZM_TRY(ozmBTreeInsertItem(newTree, source.item(from), compare, &to));
        source.erase(from);
    }
    return OZMERROR_SUCCESS;
}

OZMERROR ozmBTreeSearchPrimaryKey(void* tree, const void* key, OZMDBCOMPAREFUNC compare, void** item) {
    const uint16_t slot = ItemTree(tree).find(key, compare);
    return slot == OZMDB_NO_SLOT ? OZMERROR_NOT_FOUND : ozmBTreeGetIndex(tree, slot, item);
}

OZMERROR ozmBTreeGetIndex(void* tree, uint16_t slot, void** item) {
    if (slot >= ItemTree(tree).capacity()) return OZMERROR_NOT_IN_RANGE;
    *item = ItemTree(tree).item(slot);
    return OZMERROR_SUCCESS;
}

OZMERROR ozmBTreeGetSmallest(void* tree, void** item, uint16_t* slot) {
    if (ItemTree(tree).isEmpty()) return OZMERROR_OBJECT_EMPTY;
    *slot = ItemTree(tree).smallest();
    return ozmBTreeGetIndex(tree, *slot, item);
}

OZMERROR ozmBTreeSearchPartialKey(void* tree, const void* key, OZMDBCOMPAREFUNC compare, void** treeVariable,
                                  OZMENUMERATOR** enumerator) {
    return guarded([&] {
        const ItemTree items(tree);
        const auto* bytes = static_cast<const uint8_t*>(key);
        return enumerate(
            {treeVariable, compare, {bytes, bytes + items.itemSize()}, firstMatch(items, key, compare)},
            enumerator);
    });
}

OZMERROR ozmBTreeEnumerate(void* tree, void** treeVariable, OZMENUMERATOR** enumerator) {
    return enumerate({treeVariable, nullptr, {}, ItemTree(tree).smallest()}, enumerator);
}

OZMERROR ozmBTreeGetByEnumerator(void* tree, OZMENUMERATOR* enumerator, void** item) {
    void* state = nullptr;
    OZM_TRY(ozmEnumeratorGetUserData(enumerator, &state));
    return ozmBTreeGetIndex(tree, static_cast<TreeCursor*>(state)->current, item);
}

OZMERROR ozmBTreeCanBeHere(void* tree, const void* key, OZMDBCOMPAREFUNC compare, int* place) {
    *place = ItemTree(tree).place(key, compare);
    return OZMERROR_SUCCESS;
}

OZMERROR ozmBTreeCompareItem(void* tree, const void* key, OZMDBCOMPAREFUNC compare, int* place) {
    const ItemTree items(tree);
    if (items.isEmpty()) return OZMERROR_OBJECT_EMPTY;
    *place = items.place(key, compare);
    return *place == 0 && items.find(key, compare) == OZMDB_NO_SLOT ? OZMERROR_NOT_FOUND : OZMERROR_SUCCESS;
}

OZMERROR ozmBTreeGetCount(void* tree, uint32_t* count) {
    *count = ItemTree(tree).count();
    return OZMERROR_SUCCESS;
}

OZMERROR ozmBTreeGetMaxCount(void* tree, uint32_t* capacity) {
    *capacity = ItemTree(tree).capacity();
    return OZMERROR_SUCCESS;
}

OZMERROR ozmBTreeIsFull(void* tree, uint32_t* full) {
    *full = ItemTree(tree).isFull();
    return OZMERROR_SUCCESS;
}

OZMERROR ozmBTreeShouldSplit(void* tree, uint32_t* split) {
    *split = ItemTree(tree).shouldSplit();
    return OZMERROR_SUCCESS;
}

OZMERROR ozmBTreeBalance(void*) {
    return OZMERROR_FAILURE;
}

OZMERROR ozmBTreeDump(void*) {
    return OZMERROR_SUCCESS;
}
