#include "modules/protocols.h"

#include "cimapi.h"
#include "cmpihost.h"
#include "lifecycle/settings.h"
#include "platform/adapters.h"
#include "platform/plug_in.h"

namespace kelvor::objmgr {
namespace {

static_assert(sizeof(ProtocolRecord<PPAFT>) == 9 * sizeof(void*));

/// On success the framework has the library.
template <typename Table>
bool registerProtocol(const char16_t* name, ProtocolKind kind, const Table& table, PlugIn& library) {
    CIMString protocol = borrowString(name);
    const ProtocolRecord<Table> record{table, library.module()};
    if (af_RegisterProtocol(&protocol, &record, kind, 1) != 1) return false;
    library.release();
    return true;
}

OwnedInstance describeAdapter(const CIMString* nameSpace, uint32_t port) {
    constexpr CIMString kPortNumber = borrowString(u"PortNumber");
    OwnedInstance adapter(
        newInstance(newCIMString(u"CIM_ObjectManagerAdapter"), copyCIMString(nameSpace), nullptr));
    if (!adapter ||
        !isSuccessfulFree(setValueOfInstProperty(adapter.get(), &kPortNumber, &port, kTypeUint32)))
        return nullptr;
    return adapter;
}

}  // namespace

bool RegInternalProv(KelvorHandle* table) {
    PlugIn library("provider adapter", requiredLibrary("Internal"));
    if (!*library.name()) {
        CIM_LOG(kLogError, u"RegInternalProv - No internal provider specified");
        return false;
    }
    CIM_LOG(kLogDebug, u"Attempting to load internal PPA '%s'", library.name());
    if (library.load() != OZMERROR_SUCCESS) {
        CIM_LOG(kLogError, u"Failed to load internal provider %s", library.name());
        return false;
    }
    decltype(&ppa_initialize) initialize = nullptr;
    if (library.bind("ppa_initialize", initialize) != OZMERROR_SUCCESS) {
        CIM_LOG(kLogError, u"Failed to acquire internal intialize function");
        return false;
    }
    if (PPAFT adapter{}; initialize(&adapter, table, nullptr)) {
        CIM_LOG(kLogDebug, u"Internal prov %s loaded successfully", library.name());
        if (registerProtocol(u"internal", AF_PROVIDER_PROTOCOL, adapter, library)) return true;
    }
    CIM_LOG(kLogError, u"Failed to initialize internal provider %s", library.name());
    ozmError(u"the provider adapter '%hs' did not start", library.name());
    return false;
}

bool registerBuildAdapter(KelvorHandle* table, const CIMString* nameSpace, uint16_t port) {
    PlugIn library("HTTP adapter", kCimXmlAdapterLibrary);
    CIM_LOG(kLogDebug, u"Attempting to load CPA '%s'", library.name());
    if (library.load() != OZMERROR_SUCCESS) {
        CIM_LOG(kLogError, u"Failed to load CPA '%s'", library.name());
        return false;
    }
    decltype(&cpa_initialize) initialize = nullptr;
    if (library.bind("cpa_initialize", initialize) != OZMERROR_SUCCESS) {
        CIM_LOG(kLogError, u"Failed to acquire CPA intialize function");
        return false;
    }
    const OwnedInstance description = describeAdapter(nameSpace, port);
    CPAFT adapter{};
    if (!description || !initialize(&adapter, table, description.get())) return false;
    CIM_LOG(kLogDebug, u"CPA '%s' loaded successfully", library.name());
    return registerProtocol(u"CIM-XML", AF_CLIENT_PROTOCOL, adapter, library);
}

}  // namespace kelvor::objmgr
