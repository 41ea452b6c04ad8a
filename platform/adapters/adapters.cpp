// The registered protocols and their life. Only the thread that runs the object manager changes them.

#include "platform/adapters.h"

#include "cimapi.h"
#include "kelvor.h"
#include "platform/plug_in.h"
#include "platform/settings.h"
#include "provider_directory.h"

namespace kelvor::adapters {
namespace {

KelvorHandle* objectManager = nullptr;
std::optional<ProtocolRecord<CPAFT>> clientProtocol;
std::optional<ProtocolRecord<PPAFT>> providerProtocol;
ProviderDirectory providers;

bool registerProtocol(const ProtocolRecord<CPAFT>& record) {
    const CPAFT& table = record.table;
    if (clientProtocol || !table.cpa_start || !table.cpa_stop || !table.cpa_start()) return false;
    clientProtocol = record;
    return true;
}

bool registerProtocol(const ProtocolRecord<PPAFT>& record) {
    const PPAFT& table = record.table;
    if (providerProtocol || !table.ppa_loadProvider || !table.ppa_terminate) return false;
    providerProtocol = record;
    providers.open(*objectManager->repository, table);
    return true;
}

bool registerProtocol(const void* record, ProtocolKind kind) {
    if (kind == AF_CLIENT_PROTOCOL)
        return registerProtocol(*static_cast<const ProtocolRecord<CPAFT>*>(record));
    return kind == AF_PROVIDER_PROTOCOL &&
           registerProtocol(*static_cast<const ProtocolRecord<PPAFT>*>(record));
}

/// The object manager links this library, so its export is found at run time.
const char* settingsFile() {
    PlugIn core("object manager", "kelvor");
    decltype(&ozm_GetIniFile) getIniFile = nullptr;
    if (core.load() != OZMERROR_SUCCESS) return nullptr;
    return core.bind("ozm_GetIniFile", getIniFile) == OZMERROR_SUCCESS ? getIniFile() : nullptr;
}

OZMERROR startCimXmlAdapter() {
    const auto name = readSetting(settingsFile(), "HTTP", "Library", kCimXmlAdapterLibrary);
    if (!name) return OZMERROR_NOT_CONFIGURED;
    PlugIn adapter("HTTP adapter", *name);
    OZM_TRY(adapter.load());
    decltype(&cpa_initialize) initialize = nullptr;
    OZM_TRY(adapter.bind("cpa_initialize", initialize));

    ProtocolRecord<CPAFT> record{.module = adapter.module()};
    if (!initialize(&record.table, objectManager, nullptr) || !registerProtocol(record))
        return OZMERROR_FAILURE;
    adapter.release();
    return OZMERROR_SUCCESS;
}

}  // namespace
}  // namespace kelvor::adapters

using namespace kelvor;
using namespace kelvor::adapters;

int af_initialize(KelvorHandle* kelvor) {
    if (objectManager || !kelvor || !kelvor->repository) return 0;
    objectManager = kelvor;
    return 1;
}

int af_RegisterProtocol(CIMString* name, const void* record, ProtocolKind kind, int) {
    if (objectManager && record && registerProtocol(record, kind)) return 1;
    CIM_LOG(kLogError, u"Protocol '%ls' could not be registered", formatStringParam(name));
    return 0;
}

int af_startAdapters(CIMString*) {
    const OZMERROR error = objectManager ? guarded(startCimXmlAdapter) : OZMERROR_NOT_INITIALIZED;
    if (error == OZMERROR_SUCCESS) return 1;
    CIM_LOG(kLogError, u"The CIM-XML adapter did not start: %ls", ozmErrorGetString(error));
    return 0;
}

void af_terminate() {
    if (const auto client = std::exchange(clientProtocol, std::nullopt)) {
        client->table.cpa_stop();
        if (client->module) ozmModuleUnload(client->module);
    }
    if (const auto provider = std::exchange(providerProtocol, std::nullopt)) {
        providers.close();
        provider->table.ppa_terminate();
        if (provider->module) ozmModuleUnload(provider->module);
    }
    objectManager = nullptr;
}

int af_HasProvider(CIMObjectPath* path, PPAProviderHandle* provider) {
    ozmThreadAttach();
    *provider = guardedOr(PPAProviderHandle{}, [&] { return providers.find(path); });
    return provider->provider != nullptr;
}

int af_IsInstanceProvider(const PPAProviderHandle* provider) {
    return provider->provider && provider->ops->isInstanceProvider(provider->provider);
}

int af_IsMethodProvider(const PPAProviderHandle* provider) {
    return provider->provider && provider->ops->isMethodProvider(provider->provider);
}

int af_IsAssociationProvider(const PPAProviderHandle* provider) {
    return provider->provider && provider->ops->isAssociationProvider(provider->provider);
}
