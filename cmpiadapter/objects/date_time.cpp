// CMPIDateTime, over the text of a CIM date-time.
#include "objects/object.h"

namespace kelvor::cmpi {
namespace {

/// A client's date-time reaches the provider unchecked, so every slot checks it.
const char16_t* validText(const CMPIDateTime* self) {
    const char16_t* text = contentOf(self);
    return text && isValidCIMDateTimeFormat(text) ? text : nullptr;
}

CMPIDateTime* clone(const CMPIDateTime* self, CMPIStatus* status) {
    const char16_t* text = validText(self);
    if (!text) return fail(status, CMPI_RC_ERR_INVALID_HANDLE);
    CMPIDateTime* copy = newZeroDateTime(Lifetime::Cloned);
    if (copy) freeReturnCode(newDateTimeFromDateTime(contentOf(copy), text));
    return made(copy, status);
}

CMPIUint64 getBinaryFormat(const CMPIDateTime* self, CMPIStatus* status) {
    const char16_t* text = validText(self);
    if (!text) return fail(status, CMPI_RC_ERR_INVALID_HANDLE);
    uint64_t microseconds = 0;
    if (!isSuccessfulLogFree(kLogError, get1970EpochFromDateTime(text, &microseconds)))
        return fail(status, CMPI_RC_ERR_FAILED);
    return microseconds;
}

CMPIString* getStringFormat(const CMPIDateTime* self, CMPIStatus* status) {
    const char16_t* text = validText(self);
    if (!text) return fail(status, CMPI_RC_ERR_INVALID_HANDLE);
    return made(wrap<CMPIString>(newCIMString(text)), status);
}

CMPIBoolean isInterval(const CMPIDateTime* self, CMPIStatus* status) {
    const char16_t* text = validText(self);
    if (!text) return fail(status, CMPI_RC_ERR_INVALID_HANDLE);
    return isDateTimeInterval(text) != 0;
}

}  // namespace

CMPIDateTime* newZeroDateTime(Lifetime lifetime) {
    auto* text = static_cast<char16_t*>(gc::allocate(sizeof(CIMDateTime), gc::Kind::PointerFree));
    if (!text) {
        CIM_LOG(kLogError, u"OZM_newCMPIDateTimeEmpty: Could not allocate CCIMDateTime array");
        return nullptr;
    }
    zeroCIMDateTime(text);
    return wrap<CMPIDateTime>(text, lifetime);
}

const CMPIDateTimeFT kDateTimeTable = {
    .ftVersion = CMPIVersion100,
    .release = entry<release<CMPIDateTime>>,
    .clone = entry<clone>,
    .getBinaryFormat = entry<getBinaryFormat>,
    .getStringFormat = entry<getStringFormat>,
    .isInterval = entry<isInterval>,
};

}  // namespace kelvor::cmpi
