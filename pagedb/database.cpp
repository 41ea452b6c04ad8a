// The database as its caller opens and closes it: the storage and the two system tables.
#include "ozmdb/database.h"

#include "chains/storage.h"
#include "ozmlib/memory.h"
#include "ozmlib/text.h"

using namespace kelvor;

/// The engine is one per process, so the handle is little more than a receipt.
struct OZMDBHandle {
    char16_t fileName[260];
};

OZMERROR ozmdbInitialize(const char16_t* fileName, uint32_t cacheBytes, OZMDBHandle** database,
                         uint32_t* created) {
    OwnedHandle<OZMDBHandle> handle(newHandle<OZMDBHandle>());
    if (!handle) return OZMERROR_OUT_OF_MEMORY;
    OZM_TRY(ozmdbInitializeStorage(fileName, cacheBytes, created));
    copyTerminated(viewOf(fileName), handle->fileName);

    // Without these only the long values fail.
    ozmdbInitVarStringTable(handle.get());
    ozmdbInitBinaryTable(handle.get());
    *database = handle.release();
    return OZMERROR_SUCCESS;
}

OZMERROR ozmdbDeinitialize(OZMDBHandle* database) {
    ozmdbDeinitVarStringTable();
    ozmdbDeinitBinaryTable();
    deleteHandle(database);
    return ozmdbDeinitializeStorage();
}

OZMERROR ozmdbBackupDatabaseWhileRunning(OZMDBHandle*) {
    return db::storage.pages ? ozmPageManagerBackupWhileRunning(db::storage.pages) : OZMERROR_NOT_INITIALIZED;
}

void ozmdbMarkDamaged(OZMDBHandle*) {
    if (db::storage.pages) db::storage.pages->markDamaged();
}

OZMERROR ozmdbForgetHandle(OZMDBHandle* database) {
    deleteHandle(database);
    return OZMERROR_FAILURE;
}
