#include "recording_modules.h"

#include "cimapi.h"
#include "cmpihost.h"
#include "kelvor/indication_library.h"
#include "kelvor/security.h"
#include "platform/adapters.h"

namespace {

kelvor::test::Recording state;

bool called(const char* entry, KelvorHandle* kelvor = nullptr) {
    if (kelvor) state.kelvor = kelvor;
    return state.onCall(entry);
}

ReturnCode* answer(const char* entry, KelvorHandle* kelvor = nullptr) {
    return called(entry, kelvor) ? kelvor::success() : kelvor::failure(CIM_ERR_FAILED, u"told to fail");
}

}  // namespace

kelvor::test::Recording* recording() {
    return &state;
}

ReturnCode* sec_initSecurity(KelvorHandle* kelvor) {
    return answer(__func__, kelvor);
}
ReturnCode* sec_getEncryptedPassword(const char*, char**) {
    return answer(__func__);
}
ReturnCode* sec_writeLocalAuthenticator(const char*, char**) {
    return answer(__func__);
}
int sec_authenticateUser(const char*, const char*) {
    return called(__func__);
}
int sec_authenticateRole(const char*, const char*) {
    return called(__func__);
}

ReturnCode* initializeService(KelvorHandle* kelvor) {
    return answer(__func__, kelvor);
}
ReturnCode* terminateService() {
    return answer(__func__);
}
ReturnCode* start(CIMString*) {
    return answer(__func__);
}
ReturnCode* stop() {
    return answer(__func__);
}
int isRunning() {
    return called(__func__);
}
ReturnCode* deliverEvent(CIMString*, CIMInstance*) {
    return answer(__func__);
}
ReturnCode* removeListener(CIMString*) {
    return answer(__func__);
}

int ppa_initialize(PPAFT* table, KelvorHandle* kelvor, void*) {
    table->ppa_terminate = [] { called("ppa_terminate"); };
    table->ppa_loadProvider = [](CIMString*, CIMString*, void*, CIMString*) {
        called("ppa_loadProvider");
        return PPAProviderHandle{};
    };
    return called(__func__, kelvor);
}

int cpa_initialize(CPAFT* table, KelvorHandle* kelvor, CIMInstance*) {
    table->cpa_start = []() -> int { return called("cpa_start"); };
    table->cpa_stop = [] { called("cpa_stop"); };
    return called(__func__, kelvor);
}
