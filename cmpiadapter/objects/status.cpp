#include "objects/status.h"

#include <cstring>

#include "objects/object.h"

namespace kelvor::cmpi {
namespace {

const char16_t* fixedText(CMPIrc code) {
    switch (code) {
        case CMPI_RC_ERR_INVALID_NAMESPACE: return u"Invalid namespace";
        case CMPI_RC_ERR_INVALID_PARAMETER: return u"Invalid parameter";
        case CMPI_RC_ERR_NOT_FOUND: return u"Object not found";
        case CMPI_RC_ERR_NOT_SUPPORTED: return u"Not supported";
        case CMPI_RC_ERR_NO_SUCH_PROPERTY: return u"No such property";
        case CMPI_RC_ERR_TYPE_MISMATCH: return u"Type mismatch";
        case CMPI_RC_ERR_INVALID_HANDLE: return u"Invalid handle";
        case CMPI_RC_ERR_INVALID_DATA_TYPE: return u"Invalid data type";
        default: return u"Unspefic error occurred";
    }
}

/// CIM and CMPI agree on the codes up to 17.
uint32_t sharedCode(uint32_t code) {
    return code <= CIM_ERR_METHOD_NOT_FOUND ? code : CIM_ERR_FAILED;
}

// Providers do not release the message of a success, so a thread that stays attached would pile up a
// string for every up-call. They all get this one.
constinit CIMString successName = borrowString(u"CIM_ERR_SUCCESS");
constinit Object<CMPIString> successMessage{
    {&successName, &kStringTable}, Lifetime::Lent, {}, {"CIM_ERR_SUCCESS"}};

}  // namespace

CMPIStatus statusOf(CMPIrc code) {
    return statusOf(code, fixedText(code));
}

CMPIStatus statusOf(CMPIrc code, const char16_t* text) {
    return {code, wrap<CMPIString>(newCIMString(text))};
}

CMPIStatus okIf(bool done) {
    return done ? kOk : statusOf(CMPI_RC_ERR_FAILED);
}

CMPIStatus toStatus(ReturnCode* result) {
    const OwnedReturnCode owned(result);
    if (succeeded(result)) return {CMPI_RC_OK, &successMessage};
    const auto code = static_cast<CMPIrc>(sharedCode(getErrorFromRetCode(result)));
    return {code, wrap<CMPIString>(getStringFromRetCode(result))};
}

ReturnCode* toReturnCode(const CMPIStatus& status) {
    const uint32_t code = sharedCode(static_cast<uint32_t>(status.rc));
    const CIMString* message = contentOf(status.msg);
    return message ? gc::make<ReturnCode>(code, copyCIMString(message)) : newReturnCode(code);
}

CMPIData nullData() {
    CMPIData data;
    std::memset(&data, 0, sizeof data);
    data.state = CMPI_nullValue;
    return data;
}

}  // namespace kelvor::cmpi
