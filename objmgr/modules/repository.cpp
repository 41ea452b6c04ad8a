#include "modules/repository.h"

#include <atomic>

#include "cimapi.h"
#include "lifecycle/settings.h"
#include "platform/plug_in.h"

namespace kelvor::objmgr {

OZMREPFT repository{};

namespace {

/// Set while the repository is open.
std::atomic<OZMMODULE*> openLibrary = nullptr;

/// All or nothing.
OZMERROR bindEntryPoints(const PlugIn& library) {
    OZMREPFT bound{};
#define BIND_ENTRY_POINT(slot, name) OZM_TRY(library.bind(#name, bound.name));
    OZMREP_ENTRY_POINTS(BIND_ENTRY_POINT)
#undef BIND_ENTRY_POINT
    repository = bound;
    return OZMERROR_SUCCESS;
}

OZMERROR open(PlugIn& library, KelvorHandle* table) {
    OZM_TRY(library.load());
    OZM_TRY(bindEntryPoints(library));
    const OZMERROR error = repository.ozmrepOpen(table, numberSetting("Repository", "Memory", 0),
                                                 numberSetting("Repository", "Cache", 0), &repository.handle);
    if (error == OZMERROR_OBJECT_IN_USE) {
        ozmError(u"the database in the working directory is in use by another process");
    } else if (error != OZMERROR_SUCCESS) {
        ozmError(u"cannot open the database in the working directory: %ls", ozmErrorGetString(error));
    }
    return error;
}

}  // namespace

bool StartRepository(KelvorHandle* table) {
    PlugIn library("repository library", requiredLibrary("Repository"));
    if (!*library.name()) {
        CIM_LOG(kLogError, u"StartRepository - No repository library specified");
        return false;
    }
    if (const OZMERROR error = open(library, table); error != OZMERROR_SUCCESS) {
        CIM_LOG(kLogError, u"StartRepository - Failed to start '%s': %ls", library.name(),
                ozmErrorGetString(error));
        return false;
    }
    openLibrary = library.release();
    return true;
}

bool stopRepository() {
    const OwnedModule library(openLibrary.exchange(nullptr));
    if (!library) return true;
    ozmTakeRefusal();  // What an earlier call left.
    const OZMERROR error = repository.ozmrepClose(std::exchange(repository.handle, nullptr));
    if (error == OZMERROR_SUCCESS) return true;
    // The database says how far the close came.
    const char16_t* what = ozmTakeRefusal();
    CIM_LOG(kLogError, u"Failed to close the repository: %ls", ozmErrorGetString(error));
    ozmError(u"%ls: %ls", what ? what : u"the database was not closed cleanly, with a backup that holds it",
             ozmErrorGetString(error));
    return false;
}

bool isRepositoryOpen() {
    return openLibrary != nullptr;
}

}  // namespace kelvor::objmgr
