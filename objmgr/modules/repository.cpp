#include "modules/repository.h"

#include <atomic>
#include <filesystem>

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

struct CacheSizes {
    int32_t memory;
    int32_t cache;
};

/// The folder by its path, as the working directory means little to whoever started the server.
std::string workingDirectory() {
    std::error_code unknown;
    const std::filesystem::path folder = std::filesystem::current_path(unknown);
    return unknown ? std::string("the working directory") : folder.string();
}

OZMERROR open(PlugIn& library, KelvorHandle* table, CacheSizes sizes) {
    OZM_TRY(library.load());
    OZM_TRY(bindEntryPoints(library));
    const OZMERROR error = repository.ozmrepOpen(table, sizes.memory, sizes.cache, &repository.handle);
    if (error == OZMERROR_OBJECT_IN_USE) {
        ozmError(u"the database in %hs is in use by another process", workingDirectory().c_str());
    } else if (error != OZMERROR_SUCCESS) {
        ozmError(u"cannot open the database in %hs: %ls", workingDirectory().c_str(),
                 ozmErrorGetString(error));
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
    const std::optional<int32_t> memory = numberSetting("Repository", "Memory", 0);
    const std::optional<int32_t> cache = memory ? numberSetting("Repository", "Cache", 0) : std::nullopt;
    if (!cache) return false;
    if (const OZMERROR error = open(library, table, {*memory, *cache}); error != OZMERROR_SUCCESS) {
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
