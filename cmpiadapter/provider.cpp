#include "provider.h"

#include <optional>
#include <string>

#include "broker/broker.h"
#include "objects/object.h"

namespace kelvor::cmpi {
namespace {

struct FactoryKind {
    MIKind kind;
    const char* suffix;
    const char* label;  ///< For the log; NULL where failures are not logged.
};

constexpr FactoryKind kInstanceFactory = {MIKind::Instance, "_Create_InstanceMI", "Instance"};
constexpr FactoryKind kAssociationFactory = {MIKind::Association, "_Create_AssociationMI", nullptr};
constexpr FactoryKind kMethodFactory = {MIKind::Method, "_Create_MethodMI", "Method"};
constexpr FactoryKind kIndicationFactory = {MIKind::Indication, "_Create_IndicationMI", "Indication"};

bool isComplete(const CMPIInstanceMIFT& table) {
    return table.cleanup && table.enumInstanceNames && table.enumInstances && table.getInstance &&
           table.createInstance && table.modifyInstance && table.deleteInstance && table.execQuery;
}

bool isComplete(const CMPIAssociationMIFT& table) {
    return table.cleanup && table.associators && table.associatorNames && table.references &&
           table.referenceNames;
}

bool isComplete(const CMPIMethodMIFT& table) {
    return table.cleanup && table.invokeMethod;
}

/// mustPoll is never called.
bool isComplete(const CMPIIndicationMIFT& table) {
    return table.cleanup && table.authorizeFilter && table.activateFilter && table.deActivateFilter &&
           table.enableIndications && table.disableIndications;
}

template <typename MI>
bool isValid(const MI* mi) {
    if (!mi || !mi->ft) return false;
    if (mi->ft->ftVersion >= CMPIVersion100) return isComplete(*mi->ft);
    CIM_LOG(kLogError, u"Provider does not support version 1.00 or better of the CMPI Specification");
    return false;
}

struct Factory {
    void* function;  ///< NULL when the library has none.
    bool generic;
};

/// The generic factory wins over the one that is named after the provider.
Factory getCMPIMIFactory(OZMMODULE* module, const char* providerName, const FactoryKind& kind) {
    const auto find = [&](const std::string& prefix) {
        return ozmModuleFindSymbol(module, (prefix + kind.suffix).c_str());
    };
    const auto factory = guardedOr<std::optional<Factory>>(std::nullopt, [&]() -> Factory {
        if (void* function = find("_Generic")) return {function, true};
        return {find(providerName), false};
    });
    if (!factory) CIM_LOG(kLogError, u"CMPI PPA: getCMPIMIFactory unable to allocate space for name");
    return factory.value_or(Factory{});
}

template <typename MI>
MI* callFactory(const Factory& factory, const CMPIContext* context, const char* name, CMPIStatus& status) {
    using Generic = MI* (*)(const CMPIBroker*, const CMPIContext*, const char*, CMPIStatus*);
    using Named = MI* (*)(const CMPIBroker*, const CMPIContext*, CMPIStatus*);
    if (factory.generic)
        return reinterpret_cast<Generic>(factory.function)(theBroker(), context, name, &status);
    return reinterpret_cast<Named>(factory.function)(theBroker(), context, &status);
}

template <typename MI>
void createMI(CMPIProvider& provider, MI*& mi, const FactoryKind& kind, const char* name) {
    const Factory factory = getCMPIMIFactory(provider.module, name, kind);
    if (!factory.function) return;

    CMPIStatus status = kOk;
    MI* created = callFactory<MI>(factory, provider.factoryContext, name, status);
    if (status.rc != CMPI_RC_OK) {
        if (kind.label) CIM_LOG(kLogError, u"CMPI PPA: %s provider '%s' init failed", kind.label, name);
        return;
    }
    mi = created;
    if (isValid(mi)) {
        provider.kinds |= static_cast<uint32_t>(kind.kind);
    } else if (kind.label) {
        CIM_LOG(kLogError, u"CMPI PPA: %s Provider '%s'returned invalid MIFT", kind.label, name);
    }
}

template <typename MI>
bool cleanUp(MI* mi) {
    if (!mi || !mi->ft || !mi->ft->cleanup) return true;
    const CallScope scope;
    const CMPIContext* context = newCallContext();
    return context && mi->ft->cleanup(mi, context, true).rc != CMPI_RC_ERR_FAILED;
}

}  // namespace

CMPIContext* newCallContext() {
    return wrap<CMPIContext>(newCIMPropertyList(), Lifetime::Lent);
}

CMPIProvider* createCMPIProvider(OZMMODULE* module, const CIMString* providerName) {
    const CallScope scope;
    auto* provider = gc::make<CMPIProvider>();
    if (!provider) {
        CIM_LOG(kLogError, u"createCMPIProvider - failed to allocate CMPIProvider structure");
        return nullptr;
    }
    provider->module = module;
    provider->factoryContext = newCallContext();
    const char* name = createCharFromCIMString(providerName);
    if (!provider->factoryContext || !keepInScope(name)) return nullptr;

    createMI(*provider, provider->instanceMI, kInstanceFactory, name);
    createMI(*provider, provider->associationMI, kAssociationFactory, name);
    createMI(*provider, provider->methodMI, kMethodFactory, name);
    createMI(*provider, provider->indicationMI, kIndicationFactory, name);
    if (provider->kinds != 0) return provider;
    cleanUpMIs(*provider);
    return nullptr;
}

bool cleanUpMIs(const CMPIProvider& provider) {
    bool clean = cleanUp(provider.instanceMI);
    clean &= cleanUp(provider.associationMI);
    clean &= cleanUp(provider.methodMI);
    clean &= cleanUp(provider.indicationMI);
    return clean;
}

}  // namespace kelvor::cmpi
