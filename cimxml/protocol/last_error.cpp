/*
 * Keeps one failure per thread, as a code and an own copy of the message, between the step that
 * fails and the entry that answers. Each store replaces the one before, so the latest failure
 * wins. Reading builds a new ReturnCode and leaves the store as it was.
 */
#include "protocol/last_error.h"

#include <optional>
#include <string>

#include "protocol/vocabulary.h"

namespace kelvor::cimxml {
namespace {

/// Holds no collector pointer, which thread-local storage would hide.
struct StoredError {
    uint32_t code;
    std::u16string message;
};

thread_local std::optional<StoredError> lastError;

}  // namespace

void cimxml_setlasterror(const ReturnCode* error) {
    if (error) lastError = StoredError{error->code, std::u16string(viewOf(error->message))};
}

OwnedReturnCode cimxml_getlasterror() {
    return own(lastError ? failure(lastError->code, lastError->message) : nullptr);
}

void cimxml_clearlasterror() {
    lastError.reset();
}

void cimxml_seterror(int32_t logLevel, std::u16string_view message, uint32_t code) {
    if (message.empty()) message = u" Requested operation failed.";
    // A code outside the protocol's range is mapped here, whereas cimxml_setlasterror stores the
    // code as it comes.
    lastError = StoredError{protocolErrorCode(code), std::u16string(message)};
    // Logs the stored copy, as %ls needs a terminated text and a view need not end in a zero.
    CIM_LOG(logLevel, u"%ls", lastError->message.c_str());
}

void cimxml_reportReturnCode(const ReturnCode* error) {
    if (!error) return;
    cimxml_setlasterror(error);
    logReturnCode(error);
}

void cimxml_operationFailed(std::u16string_view message) {
    cimxml_reportReturnCode(own(failure(CIM_ERR_FAILED, message)).get());
}

void refuse(std::u16string_view message, uint32_t code) {
    cimxml_seterror(kLogError, message, code);
    throw Refusal();
}

}  // namespace kelvor::cimxml
