#include "entry.h"

#include "ozmrepository/conversions.h"

namespace kelvor::repo {
namespace {

constexpr char16_t kNoBackup[] =
    u"the database's backup could not be written, and no change is taken until it can be";

/// Only where no operation is half done: at the last release of the lock, or before the first change
/// of a call. A change made without a current backup would be lost in a crash.
bool backUp(Store& store) {
    const bool wasRefusing = store.journal.refusesChanges();
    ozmTakeRefusal();
    const OZMERROR copied = ozmdbBackupDatabaseWhileRunning(store.database);
    if (copied == OZMERROR_SUCCESS) {
        store.journal.reopen();
        if (wasRefusing) ozmError(u"ozmrepository: the backup is written, and changes are taken again");
        return true;
    }
    // The database has given its file up, and says why; no later copy can put that right.
    if (const char16_t* reason = ozmTakeRefusal(); copied == OZMERROR_OBJECT_INVALID && reason) {
        store.journal.refuseChanges(reason, nullptr, nullptr);
        return false;
    }
    store.journal.refuseChanges(
        kNoBackup, [](void* context) { return backUp(*static_cast<Store*>(context)); }, &store);
    if (!wasRefusing) ozmError(u"ozmrepository: %s", kNoBackup);
    return false;
}

/// Only the one that reaches 0 starts the count again; others may count below it in the meantime.
void countDown(Store& store) {
    if (store.backupCountdown.fetch_sub(1) == 1) {
        store.backupCountdown += kReleasesBetweenBackups;
        store.backupDue = true;
    }
}

void ozmrepintCheckBackup(Store& store) {
    countDown(store);
    if (store.lock.depth() == 1 && store.backupDue.exchange(false)) backUp(store);
}

}  // namespace

void countRelease(Store& store) {
    countDown(store);
    // The copy that this makes due waits for no other call: it takes the lock now, without counting.
    if (!store.backupDue || ozmrepintLockMutex(&store) != OZMERROR_SUCCESS) return;
    if (store.lock.depth() == 1 && store.backupDue.exchange(false)) backUp(store);
    store.lock.unlock();
}

Status findNamespace(OZMREPHANDLE* handle, const CIMObjectPath* path, OZMDBID& id) {
    return statusOf(namespaceIDFromCIMObjectPath(handle, path, &id), CIM_ERR_INVALID_NAMESPACE);
}

OZMERROR ozmrepintLockMutex(Store* store) {
    store->lock.lock();
    if (store->lock.depth() == 1) store->journal.beginCall();
    return OZMERROR_SUCCESS;
}

OZMERROR ozmrepintUnlockMutex(Store* store) {
    ozmrepintCheckBackup(*store);
    store->lock.unlock();
    return OZMERROR_SUCCESS;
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
