// The exports, and the map of loaded providers. Its lock is recursive and is held while a provider's
// factories and clean-ups run, which may make up-calls that load other providers.
#include "broker/broker.h"
#include "cmpihost.h"
#include "operations.h"
#include "ozmlib/system.h"
#include "platform/commonkit.h"
#include "provider.h"

namespace kelvor::cmpi {
namespace {

constexpr int kAdapterVersion = 100;

pthread_mutex_t providersMutex;
SyncMap providers;

/// Stands in the map for a provider whose factories are still running.
char stillLoading;

class ProvidersLock {
public:
    ProvidersLock() {
        ozmThreadAttach();
        lockSyncMap(&providers);
    }
    ProvidersLock(const ProvidersLock&) = delete;
    ProvidersLock& operator=(const ProvidersLock&) = delete;
    ~ProvidersLock() { unlockSyncMap(&providers); }
};

bool wasInitialized() {
    return providers.mutex != nullptr;
}

OwnedString createKey(const CIMString* first, const CIMString* second) {
    constexpr CIMString kSeparator = borrowString(u":");
    OwnedString key(newCIMStringEmpty());
    for (const CIMString* part : {first, &kSeparator, second}) {
        if (!key || !part || !isSuccessfulFree(cimStringCat(key.get(), part))) return nullptr;
    }
    return key;
}

/// Any client can choose the name, through a qualifier, so it must not lead out of the usual folders.
OwnedModule loadLibrary(const CIMString* providerName) {
    const std::u16string_view name = viewOf(providerName);
    OwnedModule module;
    if (name.empty()) {
        CIM_LOG(kLogError, u"CMPI PPA: could not get module name");
    } else if (name.find(u'/') != std::u16string_view::npos) {
        CIM_LOG(kLogError, u"CMPI PPA: provider name '%ls' must not be a path", providerName->buffer);
    } else {
        const StartingSignalMask mask;  // Its constructors are the provider's code.
        ozmModuleLoadW(providerName->buffer, 0, out(module));
    }
    return module;
}

bool enter(const char16_t* key, void* data) {
    if (appendPairToSyncMap(&providers, key, data, nullptr) == 1) return true;
    CIM_LOG(kLogError, u"CMPI ppa_loadProvider - appendPairToSyncMap failed");
    return false;
}

CMPIProvider* load(const char16_t* key, const CIMString* providerName) {
    OwnedModule module = loadLibrary(providerName);
    if (!module || !enter(key, &stillLoading)) return nullptr;
    CMPIProvider* provider = createCMPIProvider(module.get(), providerName);
    removeSyncMapPair(&providers, key);
    if (!provider) return nullptr;

    if (!enter(key, provider)) {
        cleanUpMIs(*provider);
        return nullptr;
    }
    disown(module);
    return provider;
}

CMPIProvider* findOrLoad(const char16_t* key, const CIMString* providerName) {
    void* known = getSyncMapDataFromKey(&providers, key);
    if (known == &stillLoading) {
        CIM_LOG(kLogError, u"CMPI PPA: provider %ls was asked for by its own factory", key);
        return nullptr;
    }
    if (known) return static_cast<CMPIProvider*>(known);
    return isOpenSyncMap(&providers) ? load(key, providerName) : nullptr;
}

void unload(CMPIProvider* provider) {
    const char16_t* key = digSyncMapData(&providers, provider);
    if (!key) {
        CIM_LOG(kLogError, u"ppa_unloadProvider - Invalid CMPI Provider ID");
        return;
    }
    CIM_LOG(kLogDebug, u"Attempting to unload provider %ls", key);
    isSuccessfulLogFree(kLogWarning, kProviderOperations.cleanup(provider));
    removeSyncMapPair(&providers, key);
    ozmModuleUnload(provider->module);
    *provider = {};  // A handle that somebody kept now serves nothing.
    CIM_LOG(kLogDebug, u"Successfully unloaded cmpi provider");
}

}  // namespace
}  // namespace kelvor::cmpi

using namespace kelvor;
using namespace kelvor::cmpi;

int ppa_initialize(PPAFT* table, KelvorHandle* kelvor, void*) {
    if (initializeRecursiveMutex(&providersMutex) != 0) {
        CIM_LOG(kLogError, u"CMPI ppa_initialize - initializeMutex failed");
        return 0;
    }
    if (!initSyncMap(&providers, &providersMutex)) {
        CIM_LOG(kLogError, u"CMPI ppa_initialize - initSyncMap failed");
        return 0;
    }
    enableSyncMap(&providers, 1);
    connectBroker(kelvor);
    *table = {ppa_initialize,     ppa_terminate, ppa_isReady,    ppa_loadProvider,
              ppa_unloadProvider, ppa_getVendor, ppa_getVersion, ppa_getDescription};
    CIM_LOG(kLogDebug, u"CMPI Protocol Adapter 'ppa_initialize' succeeded");
    return 1;
}

void ppa_terminate() {
    if (!wasInitialized()) return;
    const ProvidersLock lock;
    // Closed first, or two providers whose clean-ups call each other would load each other without end.
    enableSyncMap(&providers, 0);
    while (const char16_t* key = getSyncMapFirstKey(&providers))
        unload(static_cast<CMPIProvider*>(getSyncMapDataFromKey(&providers, key)));
    clearSyncMap(&providers, 0);
    connectBroker(nullptr);
}

int ppa_isReady() {
    return wasInitialized() && isOpenSyncMap(&providers);
}

PPAProviderHandle ppa_loadProvider(CIMString* firstKeyName, CIMString* providerName, void*,
                                   CIMString* secondKeyName) {
    if (!wasInitialized()) return {};
    const ProvidersLock lock;
    const OwnedString key = createKey(firstKeyName, secondKeyName);
    if (!key) {
        CIM_LOG(kLogError, u"ppa_loadProvider - createKey failed");
        return {};
    }
    CMPIProvider* provider = findOrLoad(key->buffer, providerName);
    return {provider, provider ? &kProviderOperations : nullptr};
}

void ppa_unloadProvider(PPAProviderHandle* handle) {
    if (!wasInitialized()) return;
    const ProvidersLock lock;
    unload(handle ? handle->provider : nullptr);
}

CIMString* ppa_getVendor() {
    return newCIMString(u"Tarnwick, Inc");
}

int ppa_getVersion() {
    return kAdapterVersion;
}

CIMString* ppa_getDescription() {
    return newCIMString(
        u"Kelvor CMPI Protocol Provider Adapter\n"
        u"Copyright Tarnwick, Inc. This module implements CMPI version 0.51");
}
