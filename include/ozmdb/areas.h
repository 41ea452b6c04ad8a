// What lies inside a page: a binary tree of items, or an array of blocks. These calls take the
// address of a formatted area and trust its contents.
#pragma once

#include <cstdint>

#include "ozmdb/tables.h"
#include "ozmlib/enumerator.h"
#include "ozmlib/errors.h"

// ---- The item tree: a header, `capacity` nodes, and as many items. An item keeps its slot for as
// long as it is in the tree, which is never rebalanced.

struct OZMBTREEHEADER {
    uint32_t headerLength;
    char magic[4];  ///< "BTR"
    uint32_t areaSize;
    uint32_t itemSize;
    uint32_t capacity;  ///< (areaSize - 32) / (itemSize + 10)
    uint32_t count;
    uint16_t root;
    uint16_t smallest;
    uint16_t largest;
    uint16_t reserved;
};
static_assert(sizeof(OZMBTREEHEADER) == 32);

struct OZMBTREENODE {
    uint16_t left;
    uint16_t right;
    uint16_t parent;
    uint8_t isFree;
    uint8_t unused;
};
static_assert(sizeof(OZMBTREENODE) == 8);

/// OZMERROR_BUFFER_TOO_SMALL when not one item fits.
OZM_API OZMERROR ozmBTreeFormat(void* area, uint32_t areaSize, uint32_t itemSize);
/// Takes the lowest free slot. *slot is OZMDB_NO_SLOT on failure.
OZM_API OZMERROR ozmBTreeInsertItem(void* tree, const void* item, OZMDBCOMPAREFUNC compare, uint16_t* slot);
OZM_API OZMERROR ozmBTreeUpdateItem(void* tree, const void* item, OZMDBCOMPAREFUNC compare);
OZM_API OZMERROR ozmBTreeDeleteItem(void* tree, const void* key, OZMDBCOMPAREFUNC compare, uint16_t* slot);
/// OZMERROR_INAPPROPRIATE_CALL for a free slot.
OZM_API OZMERROR ozmBTreeDeleteIndex(void* tree, uint16_t slot, OZMDBCOMPAREFUNC compare);
/// Moves half of the items, the largest for direction 0 and else the smallest.
OZM_API OZMERROR ozmBTreeSplit(void* tree, void* newTree, uint32_t direction, OZMDBCOMPAREFUNC compare);

/// Items come as pointers into the area.
OZM_API OZMERROR ozmBTreeSearchPrimaryKey(void* tree, const void* key, OZMDBCOMPAREFUNC compare, void** item);
OZM_API OZMERROR ozmBTreeGetIndex(void* tree, uint16_t slot, void** item);
OZM_API OZMERROR ozmBTreeGetSmallest(void* tree, void** item, uint16_t* slot);

/// The enumerators read the tree through *treeVariable at every step, so the area may move.
/// OZMERROR_NOT_FOUND when there is nothing to enumerate.
OZM_API OZMERROR ozmBTreeSearchPartialKey(void* tree, const void* key, OZMDBCOMPAREFUNC compare,
                                          void** treeVariable, OZMENUMERATOR** enumerator);
OZM_API OZMERROR ozmBTreeEnumerate(void* tree, void** treeVariable, OZMENUMERATOR** enumerator);
OZM_API OZMERROR ozmBTreeGetByEnumerator(void* tree, OZMENUMERATOR* enumerator, void** item);

/// *place is -1 before the smallest item, 1 after the largest, and 0 between them or in an empty tree.
OZM_API OZMERROR ozmBTreeCanBeHere(void* tree, const void* key, OZMDBCOMPAREFUNC compare, int* place);
/// The same, but OZMERROR_OBJECT_EMPTY for an empty tree, and OZMERROR_NOT_FOUND for place 0 without
/// a match.
OZM_API OZMERROR ozmBTreeCompareItem(void* tree, const void* key, OZMDBCOMPAREFUNC compare, int* place);

OZM_API OZMERROR ozmBTreeGetCount(void* tree, uint32_t* count);
OZM_API OZMERROR ozmBTreeGetMaxCount(void* tree, uint32_t* capacity);
OZM_API OZMERROR ozmBTreeIsFull(void* tree, uint32_t* full);
/// 1 from (capacity / 4) * 3 items on.
OZM_API OZMERROR ozmBTreeShouldSplit(void* tree, uint32_t* split);

/// Not offered: answers OZMERROR_FAILURE.
OZM_API OZMERROR ozmBTreeBalance(void* tree);
/// The engine's trace prints nothing.
OZM_API OZMERROR ozmBTreeDump(void* tree);

// ---- The block page: a header and `capacity` slots, each with room for one block.

struct OZMDBBLOCKPAGEHEADER {
    uint32_t headerLength;
    char magic[4];  ///< "BPG"
    uint32_t areaSize;
    uint32_t blockSize;
    uint32_t capacity;  ///< (areaSize - 28) / (blockSize + 20)
    uint32_t count;
    uint16_t reserved;  ///< 0xFFFF
    uint16_t unused;
};
static_assert(sizeof(OZMDBBLOCKPAGEHEADER) == 28);

// A block longer than the block size gives OZMERROR_INVALID_PARAMETER; a full page, or a slot that is
// not in use, OZMERROR_OBJECT_INVALID.

OZM_API OZMERROR ozmdbBinaryPageFormat(void* area, uint32_t areaSize, uint32_t blockSize);
/// Takes the lowest free slot.
OZM_API OZMERROR ozmdbBinaryPageInsertItem(void* page, const OZMDBBinaryRecord* block, uint16_t* slot);
/// block->data comes as a pointer into the area.
OZM_API OZMERROR ozmdbBinaryPageGetItem(void* page, uint16_t slot, OZMDBBinaryRecord* block);
OZM_API OZMERROR ozmdbBinaryPageUpdateItem(void* page, uint16_t slot, const OZMDBBinaryRecord* block);
OZM_API OZMERROR ozmdbBinaryPageDeleteItem(void* page, uint16_t slot);
OZM_API OZMERROR ozmdbBinaryPageIsFull(void* page, uint32_t* full);
OZM_API OZMERROR ozmdbBinaryPageGetCount(void* page, uint32_t* count);
OZM_API OZMERROR ozmdbBinaryPageGetMaxCount(void* page, uint32_t* capacity);
