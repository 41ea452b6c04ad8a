// A cache of a fixed number of fixed-size items, which evicts by hits against age. It takes no lock.
#pragma once

#include <cstdint>

#include "ozmlib/enumerator.h"
#include "ozmlib/errors.h"

struct OZMCACHE;

struct OZMCACHEFUNCS {
    /// NULL copies the item's bytes.
    OZMERROR (*copy)(void* destination, const void* source);
    /// Nonzero when the item matches the key. Required.
    int (*compare)(const void* item, const void* key);
    /// Frees what an item owns before it is overwritten or dropped. May be NULL.
    void (*release)(void* item);
};

/// OZMERROR_INVALID_PARAMETER for 0 slots.
OZM_API OZMERROR ozmCacheCreate(uint32_t itemSize, uint32_t slotCount, const OZMCACHEFUNCS* funcs,
                                OZMCACHE** cache);
OZM_API OZMERROR ozmCacheDestroy(OZMCACHE* cache);
/// Copies the matching item out and counts a hit, or answers OZMERROR_NOT_FOUND.
OZM_API OZMERROR ozmCacheCheck(OZMCACHE* cache, const void* key, void* buffer);
/// The item is its own key: Insert replaces a match or adds, Update only replaces. When the copy
/// fails, the item that was to be replaced is gone.
OZM_API OZMERROR ozmCacheInsert(OZMCACHE* cache, const void* item);
OZM_API OZMERROR ozmCacheUpdate(OZMCACHE* cache, const void* item);
/// Not offered: these answer OZMERROR_FAILURE.
OZM_API OZMERROR ozmCacheRemove(OZMCACHE* cache, const void* key);
OZM_API OZMERROR ozmCacheEnumerate(OZMCACHE* cache, OZMENUMERATOR** enumerator);
