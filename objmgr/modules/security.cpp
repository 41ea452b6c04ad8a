#include "modules/security.h"

#include "cimapi.h"
#include "kelvor.h"
#include "lifecycle/settings.h"
#include "platform/plug_in.h"
#include "platform/settings.h"

namespace kelvor::objmgr {
namespace {

ReturnCode* refuseWithoutModule(const char*, char**) {
    return failure(CIM_ERR_NOT_SUPPORTED, u"No authentication module present.");
}

int acceptAnyone(const char*, const char*) {
    return 1;
}

OZMMODULE* loadedLibrary = nullptr;

bool initialize(const PlugIn& library, KelvorHandle* table) {
    decltype(&sec_initSecurity) initSecurity = nullptr;
    const bool bound = library.bind("sec_initSecurity", initSecurity) == OZMERROR_SUCCESS;
    const OwnedReturnCode result(bound ? initSecurity(table) : nullptr);
    if (succeeded(result.get())) return true;

    CIM_LOG(kLogError, u"Unable to initialize security plugin!");
    if (!bound) return false;
    const char16_t* status = getCIMErrorStringW(getErrorFromRetCode(result.get()));
    const char16_t* message = getErrorStringAsWide(result.get());
    CIM_LOG(kLogError, u"Reason: %ls", status);
    ozmError(u"the security library '%hs' did not start: %ls", library.name(), message ? message : status);
    return false;
}

/// All or nothing.
OZMERROR bindOperations(const PlugIn& library) {
    SECURITYFT bound{};
    OZM_TRY(library.bind("sec_getEncryptedPassword", bound.sec_getEncryptedPassword));
    OZM_TRY(library.bind("sec_writeLocalAuthenticator", bound.sec_writeLocalAuthenticator));
    OZM_TRY(library.bind("sec_authenticateUser", bound.sec_authenticateUser));
    OZM_TRY(library.bind("sec_authenticateRole", bound.sec_authenticateRole));
    security = bound;
    return OZMERROR_SUCCESS;
}

bool loadLibrary(KelvorHandle* table) {
    PlugIn library("security library", requiredLibrary("Security"));
    if (!*library.name()) {
        CIM_LOG(kLogWarning, u"Security Library not specified");
        return false;
    }
    if (const OZMERROR error = library.load(); error != OZMERROR_SUCCESS) {
        CIM_LOG(kLogError, u"loadModule - could not open '%s': %ls", library.name(),
                ozmErrorGetString(error));
        return false;
    }
    if (!initialize(library, table)) return false;
    if (const OZMERROR error = bindOperations(library); error != OZMERROR_SUCCESS) {
        CIM_LOG(kLogError, u"loadModule - could not load '%s': %ls", library.name(),
                ozmErrorGetString(error));
        return false;
    }
    loadedLibrary = library.release();
    return true;
}

}  // namespace

SECURITYFT security = {refuseWithoutModule, refuseWithoutModule, acceptAnyone, acceptAnyone};

bool loadModule(KelvorHandle* table, bool buildMode) {
    if (buildMode) {
        CIM_LOG(kLogWarning, u"Security stubs option enabled.security is disabled\n");
        return true;
    }
    if (!ozm_GetIniFile()) {
        CIM_LOG(kLogError, u"No INI file!");
        return false;
    }
    // Any value but TRUE and FALSE is refused: taken for FALSE, a misspelt TRUE would leave the server open.
    int enabled = 0;
    if (!GetIniSwitch("Security", "Enabled", 0, &enabled, ozm_GetIniFile())) {
        CIM_LOG(kLogError, u"Could not retrieve security setting");
        return false;
    }
    if (!enabled) {
        CIM_LOG(kLogWarning, u"Security is disabled\n");
        return true;
    }
    CIM_LOG(kLogDebug, u"kelvorsecurity: cimsec_initSecurity() security is enabled\n");
    return loadLibrary(table);
}

void unloadSecurity() {
    if (loadedLibrary) ozmModuleUnload(std::exchange(loadedLibrary, nullptr));
}

}  // namespace kelvor::objmgr
