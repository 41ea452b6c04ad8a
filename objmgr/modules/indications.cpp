#include "modules/indications.h"

#include <mutex>

#include "cimapi.h"
#include "kelvor/indication_library.h"
#include "lifecycle/settings.h"
#include "platform/plug_in.h"

namespace kelvor::objmgr {
namespace {

ReturnCode* notRunning(const char16_t* operation) {
    return newReturnCodeFmt(CIM_ERR_FAILED,
                            u"Indication Service operation '%ls' failed: service is not currently running",
                            operation);
}

constexpr INDICATIONFT kStubs = {
    .initializeService = [](KelvorHandle*) { return notRunning(u"initialize"); },
    .terminateService = [] { return notRunning(u"terminate"); },
    .start = [](CIMString*) { return notRunning(u"Start"); },
    .stop = [] { return notRunning(u"stop"); },
    .isRunning = [] { return 0; },
    .deliverEvent = [](CIMString*, CIMInstance*) { return notRunning(u"deliverEvent"); },
    .removeListener = [](CIMString*) { return notRunning(u"removeListener"); },
};

/// Recursive, as the library may call a provider that delivers at once.
std::recursive_mutex serviceMutex;
INDICATIONFT service = kStubs;

OZMERROR bindEntries(const PlugIn& library, INDICATIONFT& entries) {
    entries.module = library.module();
    OZM_TRY(library.bind("initializeService", entries.initializeService));
    OZM_TRY(library.bind("terminateService", entries.terminateService));
    OZM_TRY(library.bind("start", entries.start));
    OZM_TRY(library.bind("stop", entries.stop));
    OZM_TRY(library.bind("isRunning", entries.isRunning));
    OZM_TRY(library.bind("deliverEvent", entries.deliverEvent));
    return library.bind("removeListener", entries.removeListener);
}

bool startedWell(ReturnCode* result) {
    if (!succeeded(result))
        ozmWarning(u"the indication service did not start: %ls", getErrorStringAsWide(result));
    return isSuccessfulLogFree(kLogError, result);
}

bool runService(const INDICATIONFT& entries, KelvorHandle* table, CIMString* nameSpace) {
    std::unique_lock lock(serviceMutex);
    service = entries;
    const bool initialized = startedWell(entries.initializeService(table));
    if (initialized && startedWell(entries.start(nameSpace))) return true;

    service = kStubs;
    lock.unlock();
    if (!initialized) freeReturnCode(entries.terminateService());
    return false;
}

bool loadAndRunService(KelvorHandle* table, CIMString* nameSpace) {
    PlugIn library("indication library", textSetting("Indications", "Library").value_or(""));
    if (!*library.name()) {
        CIM_LOG(kLogError, u"StartIndications - No library specified");
        return false;
    }
    INDICATIONFT entries{};
    if (library.load() != OZMERROR_SUCCESS || bindEntries(library, entries) != OZMERROR_SUCCESS) return false;
    if (!runService(entries, table, nameSpace)) return false;
    library.release();
    return true;
}

INDICATIONFT putStubsBack() {
    const std::lock_guard lock(serviceMutex);
    return std::exchange(service, kStubs);
}

}  // namespace

void StartIndications(KelvorHandle* table, CIMString* nameSpace) {
    if (loadAndRunService(table, nameSpace)) {
        CIM_LOG(kLogDebug, u"Indications Service Started");
    } else {
        CIM_LOG(kLogError, u"Failed to start Indications Service");
    }
}

void stopIndications() {
    // Not under the mutex: stop may wait for a thread that is about to deliver.
    const INDICATIONFT entries = putStubsBack();
    if (!entries.module) return;
    if (isSuccessfulLogFree(kLogError, entries.stop()))
        isSuccessfulLogFree(kLogError, entries.terminateService());
    ozmModuleUnload(entries.module);
}

ReturnCode* ozm_DeliverIndication(CIMString* nameSpace, CIMInstance* indication) {
    ozmThreadAttach();
    const std::lock_guard lock(serviceMutex);
    return service.deliverEvent(nameSpace, indication);
}

ReturnCode* ozm_RemoveIndicationListener(CIMString* listener) {
    ozmThreadAttach();
    const std::lock_guard lock(serviceMutex);
    return service.removeListener(listener);
}

int ozm_IsIndicationServiceRunning() {
    const std::lock_guard lock(serviceMutex);
    return service.module != nullptr;
}

}  // namespace kelvor::objmgr
