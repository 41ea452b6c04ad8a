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

/// What the repository noted of the call that failed with the status: a limit that it met, or what it
/// keeps no form of.
struct Noted {
    const char16_t* reason = nullptr;
    bool ofInput = false;
};

Noted takeNoted(uint32_t status) {
    const bool ofInput = ozmRefusalIsOfInput();
    const char16_t* reason = ozmTakeRefusal();
    return status == CIM_ERR_SUCCESS ? Noted() : Noted{reason, ofInput};
}

/// What the client sent cannot be stored: its fault, told with the repository's reason.
ReturnCode* unstorable(const char16_t* operation, const CIMString* subject, const char16_t* reason) {
    if (hasText(subject))
        return newReturnCodeFmt(CIM_ERR_INVALID_PARAMETER, u"%ls of '%ls': %ls", operation, subject->buffer,
                                reason);
    return newReturnCodeFmt(CIM_ERR_INVALID_PARAMETER, u"%ls: %ls", operation, reason);
}

ReturnCode* fromNoted(uint32_t status, const char16_t* operation, const CIMString* subject) {
    const Noted noted = takeNoted(status);
    if (!noted.reason) return nullptr;
    return noted.ofInput ? unstorable(operation, subject, noted.reason) : newReturnCode(status, noted.reason);
}

}  // namespace

ReturnCode* fromStatus(uint32_t status, const char16_t* operation) {
    if (ReturnCode* noted = fromNoted(status, operation, nullptr)) return noted;
    if (const char16_t* name = getCIMErrorStringW(status)) return newReturnCode(status, name);
    return newReturnCodeFmt(status, u"%ls failed for an unknown reason", operation);
}

bool refusalNoted() {
    const bool ofInput = ozmRefusalIsOfInput();
    const char16_t* reason = ozmTakeRefusal();
    if (reason) (ofInput ? ozmNoteRefusalOfInput : ozmNoteRefusal)(reason);
    return reason != nullptr;
}

ReturnCode* noSuchNamespace(const CIMObjectPath* path) {
    return newReturnCodeFmt(CIM_ERR_INVALID_NAMESPACE, u"There is no namespace '%ls'",
                            formatStringParam(path ? path->nameSpace : nullptr));
}

ReturnCode* noSuchClass(uint32_t code, const CIMObjectPath* path) {
    return newReturnCodeFmt(code, u"There is no class '%ls'", formatStringParam(classNameOf(path)));
}

const char16_t* whatFailed(OZMERROR error) {
    if (error == OZMERROR_OUT_OF_MEMORY) return u"not enough memory";
    const char16_t* name = ozmErrorGetString(error);
    return name ? name : u"an unknown error";
}

ReturnCode* fromStatus(uint32_t status, const char16_t* operation, const CIMString* subject) {
    if (ReturnCode* noted = fromNoted(status, operation, subject)) return noted;
    if (hasText(subject)) {
        for (const Reason& reason : kReasons) {
            if (reason.code == status)
                return newReturnCodeFmt(status, reason.format, operation, subject->buffer);
        }
    }
    return fromStatus(status, operation);
}

}  // namespace kelvor::objmgr
