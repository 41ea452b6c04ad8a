#include "entry.h"

#include "ozmrepository/conversions.h"

namespace kelvor::repo {
namespace {

void ozmrepintCheckBackup(Store& store) {
    countRelease(store);
    if (store.lockDepth == 1 && store.backupDue.exchange(false))
        ozmdbBackupDatabaseWhileRunning(store.database);
}

}  // namespace

void countRelease(Store& store) {
    // Only the one that reaches 0 starts the count again; others may count below it in the meantime.
    if (store.backupCountdown.fetch_sub(1) == 1) {
        store.backupCountdown += kReleasesBetweenBackups;
        store.backupDue = true;
    }
}

Status findNamespace(OZMREPHANDLE* handle, const CIMObjectPath* path, OZMDBID& id) {
    return statusOf(namespaceIDFromCIMObjectPath(handle, path, &id), CIM_ERR_INVALID_NAMESPACE);
}

OZMERROR ozmrepintLockMutex(Store* store) {
    if (pthread_mutex_lock(&store->mutex) != 0) return kLockFailed;
    ++store->lockDepth;
    return OZMERROR_SUCCESS;
}

OZMERROR ozmrepintUnlockMutex(Store* store) {
    ozmrepintCheckBackup(*store);
    --store->lockDepth;
    return pthread_mutex_unlock(&store->mutex) == 0 ? OZMERROR_SUCCESS : kLockFailed;
}

void endChanges(Store& store, bool keep) {
    if (keep) return store.journal.commit();
    // Half an operation must not outlive the process: the next start goes back to the backup.
    if (!store.journal.rollBack()) ozmdbMarkDamaged(store.database);
    store.memo = {};
    store.classMemo.forget();
    store.associationEnds.reset();
}

}  // namespace kelvor::repo
