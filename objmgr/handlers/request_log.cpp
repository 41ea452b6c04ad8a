#include "handlers/request_log.h"

namespace kelvor::objmgr {
namespace {

template <typename T>
using TextFunction = ReturnCode* (*)(const T* object, CIMString** text);

template <typename T>
void dump(const char16_t* heading, const T* object, TextFunction<T> asText, const char16_t* whenImproper) {
    if (!isLogged(kLogDebug)) return;
    CIM_LOG(kLogDebug, u"%ls", heading);
    if (!object) return CIM_LOG(kLogDebug, u"(null)");
    if constexpr (std::is_same_v<T, CIMList>) {
        if (isEmptyCIMList(object)) return CIM_LOG(kLogDebug, u"[(empty)]");
    }
    OwnedString text;
    const OwnedReturnCode result(asText(object, out(text)));
    if (succeeded(result.get())) return CIM_LOG(kLogDebug, u"%ls", formatStringParam(text.get()));
    CIM_LOG(kLogWarning, u"%ls", whenImproper);
    cimPrintRetCode(kLogWarning, result.get());
}

}  // namespace

void logReceived(const char16_t* operation) {
    CIM_LOG(kLogDebug, u"Received %ls request", operation);
}

void logReceived(const char16_t* operation, const CIMString* subject) {
    CIM_LOG(kLogDebug, u"Received %ls request: %ls", operation, formatStringParam(subject));
}

void logResponse(const char16_t* operation, const ReturnCode* result) {
    const uint32_t code = getErrorFromRetCode(result);
    CIM_LOG(kLogDebug, u"Response to %ls request [%ld] %ls", operation, code, getCIMErrorStringW(code));
}

void logResponse(const char16_t* operation, const CIMString* subject, const ReturnCode* result) {
    const uint32_t code = getErrorFromRetCode(result);
    CIM_LOG(kLogDebug, u"Response to %ls %ls request [%ld] %ls", operation, formatStringParam(subject), code,
            getCIMErrorStringW(code));
}

void logFlag(const char16_t* label, int flag) {
    CIM_LOG(kLogDebug, u"%ls: %ls", label, flag ? u"True" : u"False");
}

void logFilter(const char16_t* label, const CIMString* filter) {
    CIM_LOG(kLogDebug, u"%ls: %ls", label, hasText(filter) ? filter->buffer : u"NULL");
}

void logPath(const char16_t* heading, const CIMObjectPath* path) {
    dump(heading, path, getCIMObjectPathAsString, u"Possibly improper object path");
}

void logInstance(const CIMInstance* instance) {
    dump(u"Instance:", instance, getCIMInstanceAsString, u"Possibly improper instance");
}

void logInParameters(const CIMList* parameters) {
    dump(u"In args:", parameters, getCIMPropertyListAsString, u"Possibly improper property list passed");
}

void logPropertyNames(const CIMList* names) {
    dump(u"Properties:", names, getCIMStringListAsString, u"Possibly improper string list passed");
}

}  // namespace kelvor::objmgr
