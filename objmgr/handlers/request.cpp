#include "handlers/request.h"

namespace kelvor::objmgr {

namespace {

const char16_t* limitMet(uint32_t status) {
    const char16_t* reason = ozmTakeRefusal();
    return status == CIM_ERR_SUCCESS ? nullptr : reason;
}

}  // namespace

ReturnCode* fromChange(uint32_t status) {
    return newReturnCode(status, limitMet(status));
}

ReturnCode* fromStatus(uint32_t status, const char16_t* operation) {
    if (const char16_t* reason = limitMet(status)) return newReturnCode(status, reason);
    if (const char16_t* name = getCIMErrorStringW(status)) return newReturnCode(status, name);
    return newReturnCodeFmt(status, u"%ls failed for an unknown reason", operation);
}

}  // namespace kelvor::objmgr
