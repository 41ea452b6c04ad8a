// One run of the object manager: the order in which its modules start and stop.

#include "cimapi.h"
#include "handlers/operations_table.h"
#include "handlers/statistics.h"
#include "kelvor.h"
#include "lifecycle/command_line.h"
#include "lifecycle/settings.h"
#include "lifecycle/stopping.h"
#include "modules/indications.h"
#include "modules/protocols.h"
#include "modules/repository.h"
#include "modules/security.h"
#include "platform/adapters.h"
#include "platform/commonkit.h"
#include "platform/query.h"
#include "platform/services.h"

namespace kelvor::objmgr {
namespace {

constexpr KelvorStartResult kStarted = KELVOR_STOPPED_CLEANLY;
constexpr int32_t kDefaultTimeoutSeconds = 10;

void startQueryService(KelvorHandle* table) {
    const OwnedReturnCode result(OZMQSVCInitializeQueryService(table));
    if (succeeded(result.get())) {
        CIM_LOG(kLogDebug, u"Query Service started");
    } else {
        CIM_LOG(kLogError, u"Failed to start query service");
        cimPrintRetCode(kLogError, result.get());
    }
}

void stopQueryService() {
    if (!OZMQSVCDeinitializeQueryService(0))
        CIM_LOG(kLogWarning, u"Some parsed queries were not formally released by a provider");
}

/// The modules of a run. Whatever has been started stops with the object at the latest, always in the
/// same order.
class Modules {
public:
    Modules() { startStatistics(); }
    Modules(const Modules&) = delete;
    Modules& operator=(const Modules&) = delete;

    KelvorStartResult start(std::optional<uint16_t> buildPort) {
        if (buildPort) CIM_LOG(kLogWarning, u"STARTING IN BUILD MODE");
        if (!StartRepository(table_)) return KELVOR_REPOSITORY_FAILED;
        if (!loadModule(table_, buildPort.has_value())) return KELVOR_SECURITY_FAILED;
        if (!startAdapterFramework()) return KELVOR_ADAPTER_FRAMEWORK_FAILED;
        if (!RegInternalProv(table_)) return KELVOR_PROVIDER_ADAPTER_FAILED;
        if (!buildPort) return startServices();
        return registerBuildAdapter(table_, interop_.get(), *buildPort) ? kStarted
                                                                        : KELVOR_BUILD_ADAPTER_FAILED;
    }

    ~Modules() {
        if (!stopped_) stop();
    }

    KelvorStartResult stop() {
        stopped_ = true;
        stopIndications();
        sf_terminate(interop_.get());
        if (hasAdapterFramework_) {
            stopEnumerations();
            af_terminate();
        }
        stopQueryService();
        const bool closed = stopRepository();
        unloadSecurity();
        stopStatistics();
        return closed ? KELVOR_STOPPED_CLEANLY : KELVOR_REPOSITORY_FAILED;
    }

private:
    bool startAdapterFramework() {
        hasAdapterFramework_ = af_initialize(table_) == 1;
        if (!hasAdapterFramework_) ozmError(u"the adapter framework did not initialise");
        return hasAdapterFramework_;
    }

    KelvorStartResult startServices() {
        StartIndications(table_, interop_.get());
        startQueryService(table_);
        if (!af_startAdapters(interop_.get())) return KELVOR_ADAPTERS_FAILED;
        if (sf_initialize(table_) && sf_startAutomaticServices(interop_.get()) != -1) return kStarted;
        ozmError(u"the automatic services did not start");
        return KELVOR_SERVICES_FAILED;
    }

    KelvorHandle* table_ = &operationsTable;
    OwnedString interop_{newCIMString(u"interop")};
    bool hasAdapterFramework_ = false;
    bool stopped_ = false;
};

KelvorStartResult run(const CommandLine& commandLine) {
    useSettingsFile(commandLine.settingsFile);
    const ScopeGuard forgetSettings([] { useSettingsFile(nullptr); });
    real_free(get_system_ip());  // Looked up now, so that no request pays for it.
    if (!startMessageLog()) return KELVOR_MESSAGE_LOG_FAILED;
    // Read now, so that a bad value refuses the start rather than shortening the stop.
    const std::optional<int32_t> stopTimeout = numberSetting("Settings", "Timeout", kDefaultTimeoutSeconds);
    if (!stopTimeout) return KELVOR_MESSAGE_LOG_FAILED;
    CIM_LOG(kLogDebug, u"Loaded and initialized the pthread library");

    const StopOnSignals signals;
    Modules modules;
    if (const KelvorStartResult result = modules.start(commandLine.buildPort); result != kStarted)
        return result;
    CIM_LOG(kLogDebug, u"ozm_StartKelvor - KELVOR Started");

    waitForStopRequest();
    waitForThreads(*stopTimeout);
    return modules.stop();
}

}  // namespace
}  // namespace kelvor::objmgr

int ozm_StartKelvor(int argc, const char* const* argv) {
    using namespace kelvor::objmgr;
    ozmThreadAttach();
    const auto commandLine = parseCommandLine(argc, argv);
    if (!commandLine) return KELVOR_BAD_COMMAND_LINE;
    // Without memory for a few names nothing can start, and the repository would be the first to fail.
    return kelvor::guardedOr(KELVOR_REPOSITORY_FAILED, [&] { return run(*commandLine); });
}
