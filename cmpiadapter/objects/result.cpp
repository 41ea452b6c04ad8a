// CMPIResult, over the list that collects what a provider returns. An operation that returns nothing
// has a result without a list.
#include "objects/conversion.h"
#include "objects/object.h"

namespace kelvor::cmpi {
namespace {

/// NULL unless the result collects this type of record.
template <typename T>
CIMList* listFor(const CMPIResult* self) {
    CIMList* list = contentOf(self);
    return getListType(list) == Record<T>::kListType ? list : nullptr;
}

CMPIStatus returnDone(const CMPIResult* self) {
    return isOurs(self) ? kOk : statusOf(CMPI_RC_ERR_INVALID_HANDLE);
}

/// A result without a list, as a modifying operation lends, has nothing of its own to free.
CMPIStatus releaseResult(CMPIResult* self) {
    if (contentOf(self)) return release(self);
    if (isOurs(self))
        CIM_LOG(kLogError, u"CMPI PPA: CMPIResult.release unknown type: %d", getListType(nullptr));
    return returnDone(self);
}

CMPIResult* clone(const CMPIResult* self, CMPIStatus* status) {
    if (!isOurs(self) || contentOf(self)) return cloneWith<CMPIResult, copyObjectList>(self, status);
    CIM_LOG(kLogError, u"CMPI PPA: CMPIResult.clone  unknown type: %d", getListType(nullptr));
    return fail(status, CMPI_RC_ERR_FAILED, u"Unknown result list!");
}

CMPIStatus returnData(const CMPIResult* self, const CMPIValue* value, CMPIType type) {
    CIMList* list = listFor<CIMValue>(self);
    if (!list) return statusOf(CMPI_RC_ERR_INVALID_HANDLE);
    if (!isStorable(type)) return statusOf(CMPI_RC_ERR_INVALID_DATA_TYPE);
    return okIf(isSuccessfulFree(append(list, toValue(value, type))));
}

template <typename Api>
CMPIStatus returnCopy(const CMPIResult* self, const Api* object) {
    CIMList* list = listFor<ContentOf<Api>>(self);
    if (!list) return statusOf(CMPI_RC_ERR_INVALID_HANDLE);
    if constexpr (std::is_same_v<Api, CMPIInstance>) {
        return okIf(isSuccessfulFree(append(list, own(copyInstance(contentOf(object))))));
    } else {
        return okIf(isSuccessfulFree(append(list, copyOf(contentOf(object)))));
    }
}

}  // namespace

const CMPIResultFT kResultTable = {
    .ftVersion = CMPIVersion100,
    .release = entry<releaseResult>,
    .clone = entry<clone>,
    .returnData = entry<returnData>,
    .returnInstance = entry<returnCopy<CMPIInstance>>,
    .returnObjectPath = entry<returnCopy<CMPIObjectPath>>,
    .returnDone = entry<returnDone>,
    .returnError = NotSupported{},
};

}  // namespace kelvor::cmpi
