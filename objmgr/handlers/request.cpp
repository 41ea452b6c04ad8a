#include "handlers/request.h"

namespace kelvor::objmgr {

ReturnCode* fromStatus(uint32_t status, const char16_t* operation) {
    if (const char16_t* name = getCIMErrorStringW(status)) return newReturnCode(status, name);
    return newReturnCodeFmt(status, u"%ls failed for an unknown reason", operation);
}

}  // namespace kelvor::objmgr
