// The indication library: it passes every indication to the one listener that [Indications] Listener
// names, and keeps no subscriptions. The object manager makes one call at a time.
#include <memory>

#include "OZMcimxml.h"
#include "cimapi.h"
#include "kelvor.h"
#include "kelvor/indication_library.h"
#include "listener.h"
#include "platform/settings.h"

using namespace kelvor;
using indications::Listener;

namespace {

constexpr int32_t kDefaultTimeoutSeconds = 10;

bool running = false;
std::unique_ptr<Listener> current;
/// Read at the start, as the stop may find no descriptor left to read the settings with.
int32_t timeoutSeconds = kDefaultTimeoutSeconds;

}  // namespace

ReturnCode* initializeService(KelvorHandle*) {
    return success();
}
ReturnCode* terminateService() {
    return success();
}

ReturnCode* start(CIMString*) {
    return guardedOr<ReturnCode*>(nullptr, [] {
        const std::optional<std::string> name = readSetting(ozm_GetIniFile(), "Indications", "Listener");
        if (!name) return failure(CIM_ERR_FAILED, u"[Indications] Listener cannot be read");
        timeoutSeconds = readNumberSetting(ozm_GetIniFile(), "Settings", "Timeout", kDefaultTimeoutSeconds)
                             .value_or(kDefaultTimeoutSeconds);
        if (!name->empty()) {
            current = Listener::open(*name);
            if (!current) return failure(CIM_ERR_FAILED, u"[Indications] Listener cannot be used");
        }
        running = true;
        return success();
    });
}

/// What has been taken is sent within the time that the stop waits for the threads that work for it.
ReturnCode* stop() {
    running = false;
    return guardedOr<ReturnCode*>(nullptr, [] {
        if (current) current->finish(std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds));
        current.reset();
        return success();
    });
}

int isRunning() {
    return running;
}

ReturnCode* deliverEvent(CIMString*, CIMInstance* indication) {
    if (!current) return success();
    return guardedOr<ReturnCode*>(nullptr, [&] {
        const char* document = CIMXMLencode_exportIndication(indication, /*bodyOnly=*/1);
        if (!document) return failure(CIM_ERR_FAILED, u"The indication cannot be encoded");
        return current->enqueue(document)
                   ? success()
                   : failure(CIM_ERR_FAILED, u"Too many indications wait for the listener");
    });
}

ReturnCode* removeListener(CIMString* listener) {
    return guardedOr<ReturnCode*>(nullptr, [&] {
        if (!current || !equalsIgnoringCase(narrow(viewOf(listener)), current->name())) {
            return failure(CIM_ERR_NOT_FOUND, u"There is no such listener");
        }
        current.reset();
        return success();
    });
}
