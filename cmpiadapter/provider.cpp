#include "provider.h"

#include "broker/broker.h"
#include "cmpibroker.h"
#include "objects/object.h"

namespace kelvor::cmpi {
namespace {

template <typename MI>
MIFactory<MI> findFactory(OZMMODULE* module, const char* providerName) {
    try {
        return getCMPIMIFactory<MI>(providerName,
                                    [&](const char* name) { return ozmModuleFindSymbol(module, name); });
    } catch (const std::bad_alloc&) {
        CIM_LOG(kLogError, u"CMPI PPA: getCMPIMIFactory unable to allocate space for name");
        return {};
    }
}

/// False when the library has no factory of this kind.
template <typename MI>
bool createMI(CMPIProvider& provider, MI*& mi, MIKind kind, const char* name) {
    const MIFactory<MI> factory = findFactory<MI>(provider.module, name);
    if (!factory.function) return false;

    const auto complain = [&](const char16_t* format) {
        if (kind != MIKind::Association) CIM_LOG(kLogError, format, MITraits<MI>::kName, name);
    };
    CMPIStatus status = kOk;
    MI* created = factory(theBroker(), provider.factoryContext, name, &status);
    if (status.rc != CMPI_RC_OK) {
        complain(u"CMPI PPA: %s provider '%s' init failed");
        return true;
    }
    mi = created;
    if (!isValidMI(mi, [](const char* text) { CIM_LOG(kLogError, u"%s", text); })) {
        complain(u"CMPI PPA: %s Provider '%s'returned invalid MIFT");
        return true;
    }
    provider.kinds |= static_cast<uint32_t>(kind);
    return true;
}

template <typename MI>
bool cleanUp(MI* mi) {
    const CallScope scope;
    const CMPIContext* context = newCallContext();
    return context && cleanUpMI(mi, context);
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

    bool hasFactory = createMI(*provider, provider->instanceMI, MIKind::Instance, name);
    hasFactory |= createMI(*provider, provider->associationMI, MIKind::Association, name);
    hasFactory |= createMI(*provider, provider->methodMI, MIKind::Method, name);
    hasFactory |= createMI(*provider, provider->indicationMI, MIKind::Indication, name);
    if (provider->kinds != 0) return provider;
    // The usual cause is a stub whose second argument is not the library's name.
    if (!hasFactory)
        CIM_LOG(kLogError, u"CMPI PPA: library '%s' exports no factory, such as %s_Create_InstanceMI", name,
                name);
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
