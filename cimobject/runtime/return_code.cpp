/*
 * Creates, copies, frees and describes the result records that operations return. Success is one
 * shared static record, so reporting it needs no memory, and freeReturnCode has to spare it. A
 * NULL result reads as CIM_ERR_FAILED throughout, so a result that could not be allocated is never
 * mistaken for success.
 */
#include "cimapi/return_code.h"

#include "cimapi/conveniences.h"
#include "ozmlib/format.h"
#include "runtime/failure.h"
#include "runtime/record_memory.h"

using namespace kelvor;
using namespace kelvor::cim;

namespace {

// Indexed by status code. "Unknown" holds place 18, which keeps the later names at their codes, 19
// and 20.
constexpr const char16_t* kStatusNames[] = {
    u"CIM_ERR_SUCCESS",
    u"CIM_ERR_FAILED",
    u"CIM_ERR_ACCESS_DENIED",
    u"CIM_ERR_INVALID_NAMESPACE",
    u"CIM_ERR_INVALID_PARAMETER",
    u"CIM_ERR_INVALID_CLASS",
    u"CIM_ERR_NOT_FOUND",
    u"CIM_ERR_NOT_SUPPORTED",
    u"CIM_ERR_CLASS_HAS_CHILDREN",
    u"CIM_ERR_CLASS_HAS_INSTANCES",
    u"CIM_ERR_INVALID_SUPERCLASS",
    u"CIM_ERR_ALREADY_EXISTS",
    u"CIM_ERR_NO_SUCH_PROPERTY",
    u"CIM_ERR_TYPE_MISMATCH",
    u"CIM_ERR_QUERY_LANGUAGE_NOT_SUPPORTED",
    u"CIM_ERR_INVALID_QUERY",
    u"CIM_ERR_METHOD_NOT_AVAILABLE",
    u"CIM_ERR_METHOD_NOT_FOUND",
    u"Unknown",
    u"CIM_ERR_INVALID_RESPONSE_DESTINATION",
    u"CIM_ERR_NAMESPACE_NOT_EMPTY",
};
// Catches a name added or lost, which would shift those behind it.
static_assert(std::size(kStatusNames) == CIM_ERR_NAMESPACE_NOT_EMPTY + 1);

constexpr size_t kLongestFormattedMessage = 511;

constinit ReturnCode sharedSuccess{CIM_ERR_SUCCESS, nullptr};

}  // namespace

const char16_t* getCIMErrorStringW(uint32_t code) {
    if (code >= std::size(kStatusNames)) return failed(u"getCIMErrorStringW: index out of range: %ul", code);
    return kStatusNames[code];
}

ReturnCode* newReturnCode(uint32_t code, const char16_t* message) {
    // A message given along with success is dropped, since the shared record cannot carry one.
    if (code == CIM_ERR_SUCCESS) return &sharedSuccess;
    return gc::make<ReturnCode>(code, message ? newCIMString(message) : nullptr);
}

ReturnCode* newReturnCodeFmt(uint32_t code, const char16_t* format, ...) {
    if (code == CIM_ERR_SUCCESS || !format) return newReturnCode(code);
    // One unit longer than the limit passed on and zeroed, so the text ends in a terminator even
    // when it fills all 511 units.
    char16_t message[kLongestFormattedMessage + 1] = {};
    va_list arguments;
    va_start(arguments, format);
    ozmvswprintf(message, kLongestFormattedMessage, format, arguments);
    va_end(arguments);

    // Half of a pair would make the whole message impossible to convert.
    if (char16_t& last = message[kLongestFormattedMessage - 1]; isHighSurrogate(last)) last = 0;
    return newReturnCode(code, message);
}

ReturnCode* copyReturnCode(const ReturnCode* result) {
    // Copying success gives the shared record again, and copying NULL gives a new CIM_ERR_FAILED
    // without a message.
    return newReturnCode(getErrorFromRetCode(result), getErrorStringAsWide(result));
}

void freeReturnCode(ReturnCode* result) {
    if (!result || result == &sharedSuccess) return;
    freeCIMString(result->message);
    releaseRecord(result);
}

uint32_t getErrorFromRetCode(const ReturnCode* result) {
    return result ? result->code : CIM_ERR_FAILED;
}

const char16_t* getErrorStringAsWide(const ReturnCode* result) {
    return result ? formatStringParam(result->message) : nullptr;
}

CIMString* getStringFromRetCode(const ReturnCode* result) {
    return newCIMString(getCIMErrorStringW(getErrorFromRetCode(result)));
}

CIMString* getFormattedStrFromRetCode(const ReturnCode* result) {
    OwnedString text(getStringFromRetCode(result));
    // Without a message the bare name is the answer. Code 6 with the message "no such row" gives
    // "CIM_ERR_NOT_FOUND - no such row".
    if (!text || !result || !result->message) return text.release();
    const bool complete = appendArrayToCIMString(text.get(), u" - ") &&
                          appendArrayToCIMString(text.get(), result->message->buffer);
    // If appending fails the answer is NULL, and the partial text is freed by its owner.
    return complete ? text.release() : nullptr;
}

int logReturnCode(const ReturnCode* result) {
    return succeeded(result) ? 0 : cimPrintRetCode(kLogError, result);
}

int isSuccessfulFree(ReturnCode* result) {
    // The temporary owner lives to the end of the statement, so the result is tested before it is
    // freed.
    return succeeded(own(result).get());
}

int isSuccessfulLogFree(int32_t /*level*/, ReturnCode* result) {
    // The result is logged first, while it still exists, and then freed.
    return isSuccessfulFree(logged(result));
}
