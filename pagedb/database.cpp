// The database as its caller opens and closes it: the storage and the two system tables.
#include "ozmdb/database.h"

#include <algorithm>
#include <iterator>
#include <span>

#include "chains/storage.h"
#include "file_check.h"
#include "ozmdb/tables.h"
#include "ozmlib/memory.h"
#include "ozmlib/text.h"
#include "values/block_store.h"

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

OZMERROR ozmdbInitializeWithTables(const char16_t* fileName, uint32_t cacheBytes,
                                   const OZMDBTableInfo* tables, uint32_t tableCount, OZMDBHandle** database,
                                   uint32_t* created) {
    if (db::storage.pages) return OZMERROR_ALREADY_INITIALIZED;
    const OZMERROR expected = guarded([&] {
        db::expectedTables.clear();
        for (const OZMDBTableInfo& table : {db::textStore().info(), db::valueStore().info()})
            db::expectedTables.push_back({table.name, table.recordSize, table.flags, true});
        for (const OZMDBTableInfo& table : std::span(tables, tableCount)) {
            std::u16string name(table.name, std::find(table.name, std::end(table.name), u'\0'));
            db::expectedTables.push_back({std::move(name), table.recordSize, table.flags});
        }
        return OZMERROR_SUCCESS;
    });
    OZM_TRY(expected);
    return ozmdbInitialize(fileName, cacheBytes, database, created);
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
