// Starting and stopping the storage: the process lock, recovery from the backup, the catalogue.
#include "chains/storage.h"

#include <cerrno>
#include <filesystem>

#include "file_check.h"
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
    if (result == OZMERROR_SUCCESS) return result;
    if (errno == EWOULDBLOCK) return OZMERROR_OBJECT_IN_USE;
    return refusedBySystem(name, result, u"cannot have its lock file opened for writing");
}

/// Holds a file that is there against a second server, whatever became of the lock file, before
/// anything is checked or copied. The hold passes to a restored file before it is in place, and on to
/// the page manager, which keeps it until its close has written the backup.
OZMERROR lockDatabase(const FileName& name, OwnedFile& file) {
    return fileExists(name.path) ? openLocked(name, file) : OZMERROR_SUCCESS;
}

/// How the start takes a file.
enum class Start {
    Checked,   ///< Sound, and its backup holds the same bytes.
    AsItIs,    ///< New, or crashed without a usable backup: it gets its backup once it is open.
    Restored,  ///< From its backup.
};

OZMERROR refused(const FileName& name, OZMERROR result, const char16_t* why) {
    ozmError(u"ozmdbchain: the database '%s' %s [0x%02X - %s]\n", name.given.c_str(), why, result,
             ozmErrorGetString(result));
    return result;
}

bool isEmpty(const FileName& name) {
    std::error_code error;
    return std::filesystem::file_size(name.path, error) == 0 && !error;
}

/// Puts the backup in the place of a file that is missing, dirty or damaged, and refuses a damaged
/// file that has no usable backup. A sound file is copied over its backup unless they agree, but only
/// when every page passes the check: a good backup is never replaced by a damaged file. What held
/// locks is the file from then on.
OZMERROR dbchainValidateFile(const FileName& name, Start& start, OwnedFile& held) {
    const FileState state = inspectFile(name.path);
    if (state == FileState::Sound) {
        start = Start::Checked;
        const OZMERROR copied = backUpChecked(name);
        if (copied == OZMERROR_OBJECT_INVALID)
            return refused(name, copied, u"has damaged pages; it and its backup are left as they are");
        if (copied != OZMERROR_SUCCESS)
            return refusedBySystem(name, copied,
                                   u"cannot be copied to its backup, without which it takes no change");
        return copied;
    }

    uint32_t errors = 0;
    if (state != FileState::Missing) ozmdbValidateFile(name.given.c_str(), 0, &errors);
    ozmError(u"ozmdbchain: dbchainValidateFile() detected corrupt database\n");
    start = Start::AsItIs;
    if (!hasBackup(name)) {
        if (state != FileState::Damaged) return OZMERROR_SUCCESS;
        return refused(name, OZMERROR_OBJECT_INVALID,
                       isEmpty(name) ? u"is empty and has no backup" : u"is damaged and has no backup");
    }
    const OZMERROR result = restore(name, &held);
    if (result == OZMERROR_SUCCESS) {
        start = Start::Restored;
        ozmError(u"ozmdbchain: dbchainValidateFile() restored backup database\n");
        return result;
    }
    bool opensAsItIs = false;
    {
        const ErrnoKept kept;
        ozmError(u"ozmdbchain: dbchainValidateFile() could not restore backup database [0x%02X - %s]\n",
                 result, ozmErrorGetString(result));
        // Going on would end in copying a bad or an empty file over a backup that may be good.
        opensAsItIs = state == FileState::Crashed && !hasUsableBackup(name);
    }
    return opensAsItIs ? OZMERROR_SUCCESS
                       : refusedBySystem(name, result, u"is not used, and neither is its backup");
}

OZMERROR start(const char16_t* fileName, uint32_t cacheBytes, uint32_t* created) {
    FileName name;
    OZM_TRY(FileName::resolve(fileName, name));
    OZM_TRY(lockOutOtherProcesses(name));
    OwnedFile held;
    OZM_TRY(lockDatabase(name, held));
    Start how = Start::AsItIs;
    OZM_TRY(dbchainValidateFile(name, how, held));

    OZM_TRY(openPageManager(fileName, cacheBytes, std::move(held), storage.pages, *created));
    // Only a file without pages lacks a catalogue: any other was restored or refused.
    if (storage.pages->startPage() == OZMDB_NO_PAGE) OZM_TRY(ozmdbCreateRoot());
    OZM_TRY(ozmdbOpenRoot());

    if (how != Start::AsItIs) {
        storage.pages->assumeBackupIsCurrent();
        return OZMERROR_SUCCESS;
    }
    // Every change must rest on a backup.
    const OZMERROR copied = storage.pages->backUpWhileRunning();
    if (copied != OZMERROR_SUCCESS)
        return refusedBySystem(name, copied,
                               u"cannot be copied to its backup, without which it takes no change");
    return copied;
}

/// Lets go of everything. A file that is still open is left as a crash would leave it.
void reset() {
    ozmdbCloseRoot();
    deleteHandle(storage.pages);
    if (storage.processLock) ozmFileClose(storage.processLock);
    storage = {};
    expectedTables.clear();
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
