// Opening and closing, child handles, and the entry points that do nothing.
#include <algorithm>
#include <vector>

#include "entry.h"
#include "events.h"

using namespace kelvor;
using namespace kelvor::repo;

namespace {

constexpr char16_t kFileName[] = u"repository";

constexpr uint32_t kRootHandle = 1;
constexpr uint32_t kChildHandle = 2;

OZMERROR ozmrepintCreateTables(Store& store) {
    for (const AnyTable* table : store.tables()) OZM_TRY(table->create(store.database));
    return OZMERROR_SUCCESS;
}

OZMERROR ozmrepintOpenTables(Store& store) {
    for (AnyTable* table : store.tables()) OZM_TRY(table->open(store.database));
    return OZMERROR_SUCCESS;
}

void ozmrepintCloseTables(Store& store) {
    for (AnyTable* table : store.tables()) table->close();
}

// Also undoes an open that failed halfway, when some tables may not be open yet and there may be
// no event manager. The database goes last, after the tables in it.
OZMERROR closeDatabase(Store& store) {
    ozmrepEMDeinitialize(store.eventManager);
    ozmrepintCloseTables(store);
    return ozmdbDeinitialize(store.database);
}

}  // namespace

OZMERROR ozmrepOpen(KelvorHandle* objectManager, int32_t memory, int32_t, OZMREPHANDLE** handle) {
    ozmThreadAttach();
    return guarded([&] {
        gc::Pinned<Store> store = gc::makePinned<Store>();
        store->objectManager = objectManager;
        uint32_t created = 0;
        // The start checks the file against them before it takes a copy.
        std::vector<OZMDBTableInfo> tables;
        for (const AnyTable* table : store->tables()) tables.push_back(table->info());
        // A negative memory counts as 0.
        OZM_TRY(ozmdbInitializeWithTables(kFileName, std::max(memory, 0), tables.data(),
                                          static_cast<uint32_t>(tables.size()), &store->database, &created));
        // Set up only once the database is open, and declared after store, so that it runs while
        // the store still exists.
        ScopeGuard undo([&] { closeDatabase(*store); });

        OZM_TRY(ozmrepintCreateTables(*store));
        OZM_TRY(ozmrepintOpenTables(*store));
        OZM_TRY(ozmrepEMInitialize(&store->eventManager));
        // Uncollectable, so that it does not matter where the caller keeps it.
        gc::Pinned<OZMREPHANDLE> root = gc::makePinned<OZMREPHANDLE>(store.get(), nullptr, 0U, kRootHandle);

        // closeDatabase does not take the statistics and the log down, so they follow the last
        // step that can return an error.
        ozmStatsInitialize(std::size(kStatisticNames), kStatisticNames, &store->statistics);
        ozmLogRegisterComponent(nullptr, u"ozmrepository", nullptr, &store->log);
        ozmLogWriteComponent(store->log, 0, OZMLOG_INFORMATIONAL, u"Opened repository");
        undo.dismiss();
        // From here the root handle leads to the store, and ozmrepClose takes both back into
        // owners.
        disown(store);
        *handle = root.release();
        return OZMERROR_SUCCESS;
    });
}

// Closes a root handle only. It takes the lock directly, because lock() gives up when the request
// is no longer wanted.
OZMERROR ozmrepClose(OZMREPHANDLE* handle) {
    ozmThreadAttach();
    if (handle->parent) return OZMERROR_INVALID_HANDLE;
    OZM_TRY(ozmrepintLockMutex(handle->store));
    const gc::Pinned<OZMREPHANDLE> root(handle);
    const gc::Pinned<Store> store(handle->store);

    ozmStatsDeinitialize(store->statistics);
    if (store->log) {
        ozmLogWriteComponent(store->log, 0, OZMLOG_INFORMATIONAL, u"Closed repository");
        ozmLogUnregisterComponent(store->log);
    }
    const OZMERROR closed = closeDatabase(*store);
    // Not ozmrepintUnlockMutex, which could start a backup of the database just closed. The store,
    // which holds the lock, is freed on return, after this.
    store->lock.unlock();
    return closed;
}

OZMERROR ozmrepGetHandle(OZMREPHANDLE* handle, OZMREPHANDLE** child) {
    return serveWithError(handle, Statistic::Unused, [&] {
        // Clears the root bit, sets the child bit and keeps the rest: flags of 1 become 2, and
        // flags of 5 become 6.
        const uint32_t flags = (handle->flags | kChildHandle) & ~kRootHandle;
        *child = gc::makePinned<OZMREPHANDLE>(handle->store, handle, 0U, flags).release();
        ++handle->childCount;
        return OZMERROR_SUCCESS;
    });
}

OZMERROR ozmrepCloseHandle(OZMREPHANDLE* child) {
    if (!child->parent) return OZMERROR_INVALID_HANDLE;
    // Runs on the parent, because the child is gone when the body returns. The count goes down
    // first, as it is reached through the child.
    return serveWithError(child->parent, Statistic::Unused, [&] {
        --child->parent->childCount;
        gc::destroy(child);
        return OZMERROR_SUCCESS;
    });
}

uint32_t ozmrepIsValid(OZMREPHANDLE*) {
    return 1;
}

// Replaces the whole word, root and child bits included, without taking the lock.
OZMERROR ozmrepSetHandleFlags(OZMREPHANDLE* handle, uint32_t flags, uint32_t* oldFlags) {
    *oldFlags = std::exchange(handle->flags, flags);
    return OZMERROR_SUCCESS;
}

OZMERROR ozmrepSetDefaultHost(OZMREPHANDLE*) {
    return OZMERROR_NOT_IMPLEMENTED;
}

OZMERROR ozmrepRegisterCallback(OZMREPHANDLE*) {
    return OZMERROR_NOT_IMPLEMENTED;
}

OZMERROR ozmrepUnregisterCallback(OZMREPHANDLE*) {
    return OZMERROR_NOT_IMPLEMENTED;
}

OZMERROR ozmrepCancelAsync(OZMREPHANDLE*) {
    return OZMERROR_NOT_IMPLEMENTED;
}

// Though the body only refuses, the call takes the lock and counts in the statistics and towards
// the next backup.
OZMERROR ozmrepExecQuery(OZMREPHANDLE* handle) {
    return serveWithError(handle, Statistic::ExecuteQuery, [] { return OZMERROR_NOT_SUPPORTED; });
}

uint32_t ozmrepCanHandleFilter(OZMREPHANDLE*) {
    return 1;
}

uint32_t ozmrepActivateSubscription(OZMREPHANDLE*) {
    return 1;
}
