// The event manager, which is told of new and deleted classes. Nobody can subscribe, so it tells no one.
#pragma once

#include "cimapi/records.h"
#include "ozmlib/hash_table.h"
#include "ozmlib/memory.h"

namespace kelvor::repo {

struct EventManager {
    Owned<OZMHASHTABLE, ozmHashTableDestroy> subscriptions;
};

inline OZMERROR ozmrepEMInitialize(EventManager** manager) {
    EventManager created;
    OZM_TRY(ozmHashTableCreate(nullptr, nullptr, 0, out(created.subscriptions)));
    return createHandle(manager, std::move(created));
}

inline void ozmrepEMDeinitialize(EventManager* manager) {
    deleteHandle(manager);
}

inline void ozmrepEMNotifyCreateClass(EventManager*, const CIMClass*) {}
inline void ozmrepEMNotifyDeleteClass(EventManager*, const CIMObjectPath*) {}

}  // namespace kelvor::repo
