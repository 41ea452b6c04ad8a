// The utility library: growing text, a map under a lock, this machine's address, and filters for
// properties and instances. An int answer is 1 for success and 0 for failure unless said otherwise.
#pragma once

#include <pthread.h>

#include <cstddef>
#include <cstring>
#include <string_view>

#include "ozmlib/export.h"

struct CIMInstance;
struct CIMList;

// ---- Growing text

/// The record is the caller's, and must lie where the collector looks.
struct PoolString {
    char* text;  ///< Terminated, from init_PoolString to release_PoolStringBuffer.
    size_t length;
    size_t capacity;  ///< Without the terminator.

    /// A count of 0 means the whole of a terminated text. With takeOver the text is a collector
    /// block that the pool disposes of, whatever the answer. A NULL text fails.
    int (*append)(PoolString* pool, const char* text, size_t count, int takeOver);
};

/// Makes the pool empty without reading the record. The flags and the label have no effect.
OZM_API int init_PoolString(PoolString* pool, int flag1, int flag2, int flag3, size_t initialSize,
                            const char* label);
/// Announces about count * unit more bytes. Being a guess, it reserves a few megabytes at most.
OZM_API int resize_PoolString(PoolString* pool, size_t count, size_t unit);
/// Frees the text. Harmless when repeated, and on a zeroed record.
OZM_API void release_PoolStringBuffer(PoolString* pool);

namespace kelvor {

/// The pool's append for a view, without a call while the text fits.
inline bool appendToPool(PoolString& pool, std::string_view text) {
    if (text.empty()) return true;
    if (text.size() > pool.capacity - pool.length) return pool.append(&pool, text.data(), text.size(), 0);
    std::memcpy(pool.text + pool.length, text.data(), text.size());
    pool.length += text.size();
    pool.text[pool.length] = '\0';
    return true;
}

}  // namespace kelvor

// ---- A map from wide texts, compared exactly, to words that the collector sees

/// Every operation takes the lock; hold it around several to make them one.
struct SyncMap {
    struct Pairs;

    pthread_mutex_t* mutex;
    Pairs* pairs;
    int open;
};

/// 0 on success, else the system's error number.
OZM_API int initializeRecursiveMutex(pthread_mutex_t* mutex);

/// Makes an empty, closed map without reading the record. The mutex must be recursive.
OZM_API int initSyncMap(SyncMap* map, pthread_mutex_t* mutex);
/// Being open is a flag for the map's users; it works either way.
OZM_API void enableSyncMap(SyncMap* map, int open);
OZM_API int isOpenSyncMap(SyncMap* map);
OZM_API void lockSyncMap(SyncMap* map);
OZM_API void unlockSyncMap(SyncMap* map);

/// Copies the key, and fails when the map has it already.
OZM_API int appendPairToSyncMap(SyncMap* map, const char16_t* key, void* data, void* ignored);
/// NULL when the map lacks the key.
OZM_API void* getSyncMapDataFromKey(SyncMap* map, const char16_t* key);
/// The map's own copy of a key, which lasts until its pair is removed, or NULL.
OZM_API const char16_t* digSyncMapData(SyncMap* map, const void* data);
OZM_API const char16_t* getSyncMapFirstKey(SyncMap* map);
/// Neither frees the data.
OZM_API int removeSyncMapPair(SyncMap* map, const char16_t* key);
OZM_API void clearSyncMap(SyncMap* map, int ignored);

// ---- This machine

/// The first IPv4 address of an interface that is up, the loopback address only when there is no
/// other. Looked up once; each call answers a new collector block, or NULL.
OZM_API char* get_system_ip();

// ---- Filters. They work in place, and leave a NULL list or instance alone.

/// Drops the qualifiers of each property; keys stay keys.
OZM_API void applyIncludeQualifiersFilter(CIMList** properties);
OZM_API void applyInstIncludeQualifiersFilter(CIMInstance** instance);
/// Keeps the properties that are named, in any letter case; all of them when propertyNames is NULL.
/// The instance's path keeps its keys.
OZM_API void applyInstPropertyListFilter(CIMList* propertyNames, CIMInstance** instance);
