/*
 * Keeps a fixed number of equally sized items in one block of storage and evicts by hit rate when
 * full. Slots are small records that point into the block; reordering them moves the records and
 * never the items. Insertion, update and lookup all start with find, which uses the caller's
 * compare function, so that function must accept a whole item as well as a key for its second
 * argument. The copy and release functions may be null, but compare may not.
 */
#include "ozmlib/cache.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "object_name.h"
#include "ozmlib/memory.h"

using namespace kelvor;

namespace {

struct Slot {
    void* item;
    uint32_t lastAccess;
    uint32_t hits;
};

/// Wraps, as the ages that are computed from it do.
uint32_t nowInMilliseconds() {
    return static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch() /
                                 std::chrono::milliseconds(1));
}

}  // namespace

struct OZMCACHE {
    base::ObjectTag tag{"CSH"};
    uint32_t itemSize = 0;
    OZMCACHEFUNCS funcs{};
    OwnedBlock<std::byte> storage;
    gc::Vector<Slot> slots;  // The used ones first, and of those the most recently added.
    uint32_t usedCount = 0;

    Slot* begin() { return slots.data(); }
    Slot* end() { return slots.data() + usedCount; }

    Slot* find(const void* key) {
        Slot* slot =
            std::find_if(begin(), end(), [&](const Slot& used) { return funcs.compare(used.item, key); });
        return slot != end() ? slot : nullptr;
    }

    OZMERROR copy(void* destination, const void* source) const {
        if (funcs.copy) return funcs.copy(destination, source);
        std::memcpy(destination, source, itemSize);
        return OZMERROR_SUCCESS;
    }

    void release(const Slot& slot) const {
        if (funcs.release) funcs.release(slot.item);
    }

    void vacate(Slot* slot) {
        // The slot moves behind the used ones and keeps its item pointer, so its storage is
        // reused. Vacating A in A B C gives B C A with two in use, and the next add fills A's
        // place.
        std::rotate(slot, slot + 1, end());
        --usedCount;
    }

    /// The last slot with a lower rate of hits than its neighbour in front, or else the first slot.
    Slot* victim() {
        const uint32_t now = nowInMilliseconds();
        Slot* slot = end() - 1;
        for (; slot != begin(); --slot) {
            const Slot& newer = slot[-1];
            // Compares hits / age by cross-multiplying, which avoids dividing by an age of zero.
            // With 4 hits at age 100 in front and 1 hit at age 50 here, 4 * 50 = 200 exceeds 1 *
            // 100, so this slot goes. Equal rates let the walk continue.
            if (newer.hits * (now - slot->lastAccess) > slot->hits * (now - newer.lastAccess)) break;
        }
        return slot;
    }

    static void countHit(Slot& slot) {
        ++slot.hits;
        slot.lastAccess = nowInMilliseconds();
    }

    OZMERROR replace(Slot* slot, const void* item) {
        release(*slot);
        // The old item is already released, so if the copy fails the slot must leave the used
        // range, or it would be found and released again.
        ScopeGuard dropReleased([&] { vacate(slot); });
        OZM_TRY(copy(slot->item, item));
        dropReleased.dismiss();
        countHit(*slot);
        return OZMERROR_SUCCESS;
    }

    // The new item is copied into the first free slot and counts as used only at the end, so a
    // failed copy adds nothing. An eviction made for it is not undone, though.
    OZMERROR add(const void* item) {
        if (usedCount == slots.size()) {
            Slot* evicted = victim();
            release(*evicted);
            vacate(evicted);
        }
        Slot* slot = end();
        OZM_TRY(copy(slot->item, item));
        slot->hits = 0;
        countHit(*slot);
        std::rotate(begin(), slot, slot + 1);
        ++usedCount;
        return OZMERROR_SUCCESS;
    }
};

OZMERROR ozmCacheCreate(uint32_t itemSize, uint32_t slotCount, const OZMCACHEFUNCS* funcs, OZMCACHE** cache) {
    if (slotCount == 0) return OZMERROR_INVALID_PARAMETER;
    const size_t storageSize = size_t{itemSize} * slotCount;
    // A total size beyond 32 bits is reported like a failed allocation.
    if (storageSize > UINT32_MAX) return OZMERROR_OUT_OF_MEMORY;
    return guarded([&] {
        OZMCACHE empty{.itemSize = itemSize, .funcs = *funcs};
        empty.storage.reset(static_cast<std::byte*>(ozmMemAllocate(storageSize)));
        if (!empty.storage) return OZMERROR_OUT_OF_MEMORY;
        empty.slots.resize(slotCount);
        // The pointers stay valid when the cache is moved into its handle, as the block itself
        // does not move.
        for (size_t i = 0; i < slotCount; ++i) empty.slots[i].item = empty.storage.get() + i * itemSize;
        return createHandle(cache, std::move(empty));
    });
}

OZMERROR ozmCacheDestroy(OZMCACHE* cache) {
    for (const Slot& used : *cache) cache->release(used);
    deleteHandle(cache);
    return OZMERROR_SUCCESS;
}

OZMERROR ozmCacheCheck(OZMCACHE* cache, const void* key, void* buffer) {
    Slot* slot = cache->find(key);
    if (!slot) return OZMERROR_NOT_FOUND;
    // The hit counts even if the copy to the caller's buffer then fails.
    OZMCACHE::countHit(*slot);
    return cache->copy(buffer, slot->item);
}

OZMERROR ozmCacheInsert(OZMCACHE* cache, const void* item) {
    Slot* slot = cache->find(item);
    return slot ? cache->replace(slot, item) : cache->add(item);
}

OZMERROR ozmCacheUpdate(OZMCACHE* cache, const void* item) {
    Slot* slot = cache->find(item);
    return slot ? cache->replace(slot, item) : OZMERROR_NOT_FOUND;
}

OZMERROR ozmCacheRemove(OZMCACHE*, const void*) {
    return OZMERROR_FAILURE;
}
OZMERROR ozmCacheEnumerate(OZMCACHE*, OZMENUMERATOR**) {
    return OZMERROR_FAILURE;
}
