#include <algorithm>

#include "ozmlib/collector.h"
#include "ozmlib/errors.h"
#include "ozmlib/guards.h"
#include "ozmlib/text.h"
#include "platform/commonkit.h"

using namespace kelvor;

/// Uncollectable, so the data words are seen wherever the map's record lies.
struct SyncMap::Pairs {
    gc::Map<gc::WideString, void*> byKey;
};

namespace {

auto lockScope(SyncMap* map) {
    lockSyncMap(map);
    return ScopeGuard([map] { unlockSyncMap(map); });
}

}  // namespace

int initializeRecursiveMutex(pthread_mutex_t* mutex) {
    pthread_mutexattr_t attributes;
    if (const int error = pthread_mutexattr_init(&attributes)) return error;
    const ScopeGuard destroy([&] { pthread_mutexattr_destroy(&attributes); });
    if (const int error = pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE)) return error;
    return pthread_mutex_init(mutex, &attributes);
}

int initSyncMap(SyncMap* map, pthread_mutex_t* mutex) {
    if (!mutex) return 0;
    *map = {.mutex = mutex, .pairs = gc::make<SyncMap::Pairs, gc::Kind::Uncollectable>()};
    return map->pairs != nullptr;
}

void enableSyncMap(SyncMap* map, int open) {
    const auto lock = lockScope(map);
    map->open = open != 0;
}

int isOpenSyncMap(SyncMap* map) {
    const auto lock = lockScope(map);
    return map->open;
}

void lockSyncMap(SyncMap* map) {
    pthread_mutex_lock(map->mutex);
}

void unlockSyncMap(SyncMap* map) {
    pthread_mutex_unlock(map->mutex);
}

int appendPairToSyncMap(SyncMap* map, const char16_t* key, void* data, void*) {
    const auto lock = lockScope(map);
    return key && guardedOr(false, [&] { return map->pairs->byKey.emplace(key, data).second; });
}

void* getSyncMapDataFromKey(SyncMap* map, const char16_t* key) {
    const auto lock = lockScope(map);
    const auto& pairs = map->pairs->byKey;
    const auto found = pairs.find(viewOf(key));
    return found == pairs.end() ? nullptr : found->second;
}

const char16_t* digSyncMapData(SyncMap* map, const void* data) {
    const auto lock = lockScope(map);
    const auto& pairs = map->pairs->byKey;
    const auto found =
        std::find_if(pairs.begin(), pairs.end(), [&](const auto& pair) { return pair.second == data; });
    return found == pairs.end() ? nullptr : found->first.c_str();
}

const char16_t* getSyncMapFirstKey(SyncMap* map) {
    const auto lock = lockScope(map);
    const auto& pairs = map->pairs->byKey;
    return pairs.empty() ? nullptr : pairs.begin()->first.c_str();
}

int removeSyncMapPair(SyncMap* map, const char16_t* key) {
    const auto lock = lockScope(map);
    auto& pairs = map->pairs->byKey;
    const auto found = pairs.find(viewOf(key));
    if (found == pairs.end()) return 0;
    pairs.erase(found);
    return 1;
}

void clearSyncMap(SyncMap* map, int) {
    const auto lock = lockScope(map);
    map->pairs->byKey.clear();
}
