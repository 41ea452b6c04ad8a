// Starting and stopping the storage: the process lock, recovery from the backup, the catalogue.
#include "chains/storage.h"

#include <cerrno>

#include "ozmlib/memory.h"
#include "pages/backup.h"

namespace kelvor::db {

Storage storage;
thread_local OZMERROR compareFailure = OZMERROR_SUCCESS;

namespace {

/// A file in use looks exactly like one left by a crash, so nothing may be checked without this lock.
OZMERROR lockOutOtherProcesses(const FileName& name) {
    const std::string path = name.path + ".lock";
    const uint32_t flags = OZMFILE_READ | OZMFILE_WRITE | OZMFILE_CREATE | OZMFILE_EXCLUSIVE;
    const OZMERROR result = ozmFileOpenA(path.c_str(), &storage.processLock, flags);
    return result != OZMERROR_SUCCESS && errno == EWOULDBLOCK ? OZMERROR_OBJECT_IN_USE : result;
}

/// Puts the backup in the place of a file that is missing, dirty or of the wrong size.
OZMERROR dbchainValidateFile(const FileName& name, bool& restored) {
    if (fileExists(name.path)) {
        // A file that cannot be opened may well be sound, and newer than its backup.
        OwnedFile file;
        OZM_TRY(ozmFileOpenA(name.path.c_str(), out(file), OZMFILE_READ | OZMFILE_WRITE));
    }
    uint32_t errors = 0;
    if (ozmdbValidateFile(name.given.c_str(), 0, &errors) && errors == 0) return OZMERROR_SUCCESS;

    ozmError(u"ozmdbchain: dbchainValidateFile() detected corrupt database\n");
    const OZMERROR result = restore(name);
    restored = result == OZMERROR_SUCCESS;
    if (restored) {
        ozmError(u"ozmdbchain: dbchainValidateFile() restored backup database\n");
        return result;
    }
    ozmError(u"ozmdbchain: dbchainValidateFile() could not restore backup database [0x%02X - %s]\n", result,
             ozmErrorGetString(result));
    // Going on with the bad file would end in copying it over a good backup.
    return hasUsableBackup(name) ? result : OZMERROR_SUCCESS;
}

OZMERROR start(const char16_t* fileName, uint32_t cacheBytes, uint32_t* created) {
    FileName name;
    OZM_TRY(FileName::resolve(fileName, name));
    OZM_TRY(lockOutOtherProcesses(name));
    bool restored = false;
    OZM_TRY(dbchainValidateFile(name, restored));

    OZM_TRY(ozmPageManagerInitialize(fileName, cacheBytes, &storage.pages, created));
    if (restored) storage.pages->assumeBackupIsCurrent();
    // A start page without a catalogue on it is damage, which a new catalogue would only hide.
    if (storage.pages->startPage() == OZMDB_NO_PAGE) OZM_TRY(ozmdbCreateRoot());
    OZM_TRY(ozmdbOpenRoot());

    // A failure has been reported, and is no reason to refuse service.
    storage.pages->backUpWhileRunning();
    return OZMERROR_SUCCESS;
}

/// Lets go of everything. A file that is still open is left as a crash would leave it.
void reset() {
    ozmdbCloseRoot();
    deleteHandle(storage.pages);
    if (storage.processLock) ozmFileClose(storage.processLock);
    storage = {};
}

}  // namespace
}  // namespace kelvor::db

using namespace kelvor;
using namespace kelvor::db;

OZMERROR ozmdbInitializeStorage(const char16_t* fileName, uint32_t cacheBytes, uint32_t* created) {
    if (storage.pages) return OZMERROR_ALREADY_INITIALIZED;
    const OZMERROR result = guarded([&] { return start(fileName, cacheBytes, created); });
    if (result != OZMERROR_SUCCESS) reset();
    return result;
}

OZMERROR ozmdbDeinitializeStorage() {
    if (!storage.pages) return OZMERROR_NOT_INITIALIZED;
    const OZMERROR result = storage.pages->close();
    reset();
    return result;
}

void ozmdbTracePageManager() {
    if (storage.pages) pmTraceCachePages(storage.pages);
}
