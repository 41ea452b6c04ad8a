#include "natives/provider.h"

#include <dlfcn.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "broker/tables.h"
#include "objects/objects.h"
#include "ozmlib/guards.h"
#include "runtime/java_log.h"
#include "runtime/shared.h"

namespace kelvor::jni {

namespace {

Shared<std::unordered_map<jlong, std::unique_ptr<CMPIProvider>>> providers;

// ---- The kinds of interface

struct Kind {
    const char* name;
    uint8_t flag;
};

constexpr Kind kindOf(const CMPIInstanceMI*) {
    return {"Instance", 1};
}
constexpr Kind kindOf(const CMPIMethodMI*) {
    return {"Method", 2};
}
constexpr Kind kindOf(const CMPIIndicationMI*) {
    return {"Indication", 4};
}
constexpr Kind kindOf(const CMPIAssociationMI*) {
    return {"Association", 8};
}

bool hasOperations(const CMPIInstanceMIFT& table) {
    return table.enumInstanceNames && table.enumInstances && table.getInstance && table.createInstance &&
           table.modifyInstance && table.deleteInstance && table.execQuery;
}

bool hasOperations(const CMPIAssociationMIFT& table) {
    return table.associators && table.associatorNames && table.references && table.referenceNames;
}

bool hasOperations(const CMPIMethodMIFT& table) {
    return table.invokeMethod;
}

bool hasOperations(const CMPIIndicationMIFT& table) {
    return table.authorizeFilter && table.mustPoll && table.activateFilter && table.deActivateFilter &&
           table.enableIndications && table.disableIndications;
}

template <typename MI>
bool isValid(const MI* mi) {
    if (!mi || !mi->ft) return false;
    if (mi->ft->ftVersion >= CMPIVersion100) return mi->ft->cleanup && hasOperations(*mi->ft);
    logCharMessage(kLogFailure, "Provider does not support version 1.00 or better of the CMPI Specification");
    return false;
}

// ---- Factories

void* ozmModuleGetSymbol(void* library, const std::string& name) {
    constexpr size_t kLongestLine = 127;
    void* symbol = dlsym(library, name.c_str());
    if (!symbol)
        logCharMessage(
            kLogWarning,
            formatted("ozmModuleGetSymbol: Unable to find '%s'.", name.c_str()).substr(0, kLongestLine));
    return symbol;
}

struct Factory {
    void* function;
    bool isGeneric;
};

Factory getCMPIMIFactory(void* library, const char* providerName, Kind kind) {
    const std::string suffix = formatted("_Create_%sMI", kind.name);
    if (void* generic = ozmModuleGetSymbol(library, "_Generic" + suffix)) return {generic, true};
    return {ozmModuleGetSymbol(library, providerName + suffix), false};
}

template <typename MI>
void loadInterface(CMPIProvider& provider, const char* name, MI*& mi) {
    using Generic = MI*(const CMPIBroker*, const CMPIContext*, const char*, CMPIStatus*);
    using Named = MI*(const CMPIBroker*, const CMPIContext*, CMPIStatus*);

    const Kind kind = kindOf(mi);
    const Factory factory = getCMPIMIFactory(provider.library, name, kind);
    if (!factory.function) return;

    CMPIStatus status{};
    const CMPIContext* context = sharedEmptyContext();
    MI* made = factory.isGeneric
                   ? reinterpret_cast<Generic*>(factory.function)(provider.broker, context, name, &status)
                   : reinterpret_cast<Named*>(factory.function)(provider.broker, context, &status);
    if (status.rc != CMPI_RC_OK)
        throw Failure(formatted("CMPI PPA: %s provider '%s' init failed", kind.name, name));

    mi = made;
    if (!isValid(mi))
        throw Failure(formatted("CMPI PPA: %s Provider '%s'returned invalid MIFT", kind.name, name));
    provider.kindFlags |= kind.flag;
}

// ---- Making and undoing

CMPIBroker* newBroker(jobject javaBroker) {
    std::unique_ptr<CMPIBroker> broker(
        new (std::nothrow) CMPIBroker{nullptr, &kUpCallTable, &kFactoryTable, &kSystemTable, &kMemoryTable});
    if (!broker) throw Failure("createCMPIProvider: Unable to allocate CMPIBroker strcuture.");
    broker->hdl = env().NewGlobalRef(javaBroker);
    if (!broker->hdl) throw Failure("createCMPIProvider: Could not get global reference to KELVOR Handle");
    return broker.release();
}

void releaseFailedProvider(CMPIProvider& provider) {
    bool failed = false;
    const auto cleanUp = [&](auto* mi) {
        if (!mi || !mi->ft || !mi->ft->cleanup) return;
        failed |= mi->ft->cleanup(mi, sharedEmptyContext(), true).rc == CMPI_RC_ERR_FAILED;
    };
    std::apply([&](auto*... mi) { (cleanUp(mi), ...); }, provider.interfaces);
    if (failed) logCharMessage(kLogFailure, "Provider failed to cleanup properly!");

    // The emptied record stays: a library keeps its broker in a variable, which a provider that was
    // loaded from it earlier goes on using.
    env().DeleteGlobalRef(static_cast<jobject>(std::exchange(provider.broker->hdl, nullptr)));
}

}  // namespace

jlong createCMPIProvider(void* library, const char* name, jobject javaBroker) {
    std::unique_ptr<CMPIProvider> provider(new (std::nothrow) CMPIProvider);
    if (!provider) throw Failure("createCMPIProvider - failed to allocate CMPIProvider structure");
    provider->broker = newBroker(javaBroker);
    provider->library = library;

    try {
        std::apply([&](auto*&... mi) { (loadInterface(*provider, name, mi), ...); }, provider->interfaces);
        if (provider->kindFlags == 0) throw Failure("Provider doesn't have a factory function.");
    } catch (...) {
        releaseFailedProvider(*provider);
        throw;
    }

    const auto handle = reinterpret_cast<jlong>(provider.get());
    providers.with([&](auto& all) { all[handle] = std::move(provider); });
    return handle;
}

CMPIProvider* findProvider(jlong handle) {
    return providers.with([&](const auto& all) {
        const auto found = all.find(handle);
        return found == all.end() ? nullptr : found->second.get();
    });
}

}  // namespace kelvor::jni
