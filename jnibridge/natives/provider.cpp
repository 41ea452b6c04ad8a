#include "natives/provider.h"

#include <dlfcn.h>

#include <memory>
#include <unordered_map>
#include <utility>

#include "broker/tables.h"
#include "cmpibroker.h"
#include "objects/objects.h"
#include "runtime/java_log.h"
#include "runtime/shared.h"

namespace kelvor::jni {

namespace {

Shared<std::unordered_map<jlong, std::unique_ptr<CMPIProvider>>> providers;

// ---- Interfaces

constexpr uint8_t flagOf(const CMPIInstanceMI*) {
    return 1;
}
constexpr uint8_t flagOf(const CMPIMethodMI*) {
    return 2;
}
constexpr uint8_t flagOf(const CMPIIndicationMI*) {
    return 4;
}
constexpr uint8_t flagOf(const CMPIAssociationMI*) {
    return 8;
}

/// The bridge insists on mustPoll, though it never calls it.
template <typename MI>
bool isValid(const MI* mi) {
    if (!isValidMI(mi, [](const char* text) { logCharMessage(kLogFailure, text); })) return false;
    if constexpr (std::is_same_v<MI, CMPIIndicationMI>) return mi->ft->mustPoll != nullptr;
    return true;
}

void* ozmModuleGetSymbol(void* library, const char* name) {
    constexpr size_t kLongestLine = 127;
    void* symbol = dlsym(library, name);
    if (!symbol)
        logCharMessage(kLogWarning,
                       formatted("ozmModuleGetSymbol: Unable to find '%s'.", name).substr(0, kLongestLine));
    return symbol;
}

template <typename MI>
void loadInterface(CMPIProvider& provider, const char* name, MI*& mi) {
    const auto findSymbol = [&](const char* symbol) { return ozmModuleGetSymbol(provider.library, symbol); };
    const MIFactory<MI> factory = getCMPIMIFactory<MI>(name, findSymbol);
    if (!factory.function) return;

    const char* kind = MITraits<MI>::kName;
    CMPIStatus status{};
    MI* made = factory(provider.broker, sharedEmptyContext(), name, &status);
    if (status.rc != CMPI_RC_OK)
        throw Failure(formatted("CMPI PPA: %s provider '%s' init failed", kind, name));

    mi = made;
    if (!isValid(mi)) throw Failure(formatted("CMPI PPA: %s Provider '%s'returned invalid MIFT", kind, name));
    provider.kindFlags |= flagOf(mi);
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
    bool clean = true;
    std::apply([&](auto*... mi) { ((clean &= cleanUpMI(mi, sharedEmptyContext())), ...); },
               provider.interfaces);
    if (!clean) logCharMessage(kLogFailure, "Provider failed to cleanup properly!");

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
