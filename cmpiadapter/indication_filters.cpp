#include "indication_filters.h"

#include "cmpibroker.h"
#include "provider_call.h"

namespace kelvor::cmpi {
namespace {

/// One call about a filter, with the arguments that the three operations share.
class FilterCall {
public:
    explicit FilterCall(const CMPIProvider& provider) : provider_(provider), mi_(provider.indicationMI) {}

    ReturnCode* prepare(const char* operation, uint32_t wrongKindCode, CIMSelectExp* filter,
                        const CIMObjectPath* indicationClass, CIMObjectPath* path) {
        if (!provider_.serves(MIKind::Indication))
            return newReturnCodeFmt(wrongKindCode, u"%hs: Not a indication provider", operation);
        if (!filter || !isValidCIMSelectExp(filter))
            return newReturnCodeFmt(CIM_ERR_FAILED, u"%hs: Invalid Select Expression passed", operation);
        if (!indicationClass || !hasText(indicationClass->className))
            return failure(CIM_ERR_INVALID_PARAMETER, u"Indication Class Name is NULL");
        className_ = narrowInScope(indicationClass->className);
        if (!className_) return failure(CIM_ERR_FAILED, u"Insufficient Memory to allocate event type");

        context_ = newCallContext();
        filter_ = wrap<CMPISelectExp>(filter, Lifetime::Lent);
        path_ = newObject<CMPIObjectPath>(path, Lifetime::Lent);
        return context_ && filter_ && path_ ? success() : outOfMemory();
    }

    template <typename Slot, typename Last>
    ReturnCode* run(Slot slot, Last last) const {
        return toReturnCode((mi_->ft->*slot)(mi_, context_, filter_, className_, path_, last));
    }

    template <typename Slot>
    OwnedReturnCode switchIndications(Slot slot) const {
        return own(toReturnCode(kelvor::switchIndications(mi_, slot, context_)));
    }

private:
    CallScope scope_;
    const CMPIProvider& provider_;
    CMPIIndicationMI* mi_;
    const CMPIContext* context_ = nullptr;
    const CMPISelectExp* filter_ = nullptr;
    const char* className_ = nullptr;
    const CMPIObjectPath* path_ = nullptr;
};

}  // namespace

ReturnCode* cmpi_authorizeIndicationFilter(CMPIProvider* provider, void*, CIMSelectExp* filter,
                                           CIMObjectPath* indicationClass, CIMObjectPath* path,
                                           CIMString* owner) {
    FilterCall call(*provider);
    CIM_TRY(call.prepare(__func__, CIM_ERR_NOT_SUPPORTED, filter, indicationClass, path));
    const char* narrowOwner = owner ? narrowInScope(owner) : nullptr;
    if (owner && !narrowOwner)
        return failure(CIM_ERR_FAILED, u"Insufficient Memory to allocate owner string");
    return call.run(&CMPIIndicationMIFT::authorizeFilter, narrowOwner);
}

ReturnCode* cmpi_activateIndicationFilter(CMPIProvider* provider, void*, CIMSelectExp* filter,
                                          CIMObjectPath* indicationClass, CIMObjectPath* path, int first) {
    FilterCall call(*provider);
    CIM_TRY(call.prepare(__func__, CIM_ERR_NOT_SUPPORTED, filter, indicationClass, path));
    ReturnCode* activated = call.run(&CMPIIndicationMIFT::activateFilter, first != 0);
    if (!succeeded(activated) || !first) return activated;

    const OwnedReturnCode enabled = call.switchIndications(&CMPIIndicationMIFT::enableIndications);
    if (succeeded(logged(enabled.get()))) {
        CIM_LOG(kLogDebug, u"CMPI PPA: enableIndications suceeded");
    } else {
        CIM_LOG(kLogDebug, u"CMPI PPA: enableIndications failed");
    }
    return activated;
}

ReturnCode* cmpi_deactivateIndicationFilter(CMPIProvider* provider, void*, CIMSelectExp* filter,
                                            CIMObjectPath* indicationClass, CIMObjectPath* path, int last) {
    FilterCall call(*provider);
    CIM_TRY(call.prepare(__func__, CIM_ERR_FAILED, filter, indicationClass, path));
    ReturnCode* deactivated = call.run(&CMPIIndicationMIFT::deActivateFilter, last != 0);
    if (!succeeded(deactivated) || !last) return deactivated;

    const OwnedReturnCode disabled = call.switchIndications(&CMPIIndicationMIFT::disableIndications);
    if (succeeded(disabled.get())) {
        CIM_LOG(kLogDebug, u"CMPI PPA: disableIndications suceeded");
    } else {
        CIM_LOG(kLogError, u"CMPI PPA: disableIndications failed");
        logReturnCode(disabled.get());
    }
    return deactivated;
}

}  // namespace kelvor::cmpi
