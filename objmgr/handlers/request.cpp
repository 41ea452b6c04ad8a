#include "handlers/request.h"

namespace kelvor::objmgr {

namespace {

/// What these codes say of the one thing that a request named. Each format takes the operation and
/// that thing.
struct Reason {
    uint32_t code;
    const char16_t* format;
};

constexpr Reason kReasons[] = {
    {CIM_ERR_NOT_FOUND, u"%ls: '%ls' was not found"},
    {CIM_ERR_INVALID_NAMESPACE, u"%ls of '%ls': the namespace does not exist"},
    {CIM_ERR_ALREADY_EXISTS, u"%ls: '%ls' exists already"},
    {CIM_ERR_INVALID_SUPERCLASS, u"%ls of '%ls': its superclass does not exist"},
    {CIM_ERR_CLASS_HAS_CHILDREN, u"%ls: '%ls' has subclasses"},
    {CIM_ERR_CLASS_HAS_INSTANCES, u"%ls: '%ls' has instances"},
    {CIM_ERR_NAMESPACE_NOT_EMPTY, u"%ls: '%ls' still holds classes"},
};

const char16_t* limitMet(uint32_t status) {
    const char16_t* reason = ozmTakeRefusal();
    return status == CIM_ERR_SUCCESS ? nullptr : reason;
}

}  // namespace

ReturnCode* fromStatus(uint32_t status, const char16_t* operation) {
    if (const char16_t* reason = limitMet(status)) return newReturnCode(status, reason);
    if (const char16_t* name = getCIMErrorStringW(status)) return newReturnCode(status, name);
    return newReturnCodeFmt(status, u"%ls failed for an unknown reason", operation);
}

bool refusalNoted() {
    const char16_t* reason = ozmTakeRefusal();
    if (reason) ozmNoteRefusal(reason);
    return reason != nullptr;
}

const char16_t* whatFailed(OZMERROR error) {
    if (error == OZMERROR_OUT_OF_MEMORY) return u"not enough memory";
    const char16_t* name = ozmErrorGetString(error);
    return name ? name : u"an unknown error";
}

ReturnCode* fromStatus(uint32_t status, const char16_t* operation, const CIMString* subject) {
    if (hasText(subject)) {
        for (const Reason& reason : kReasons) {
            if (reason.code == status)
                return newReturnCodeFmt(status, reason.format, operation, subject->buffer);
        }
    }
    return fromStatus(status, operation);
}

}  // namespace kelvor::objmgr
