#include "exchange.h"

#include <poll.h>

#include <algorithm>
#include <cstdlib>

#include "OZMcimxml.h"
#include "kelvor.h"
#include "ozmlib/collector.h"
#include "ozmlib/guards.h"
#include "ozmlib/request_hook.h"
#include "ozmlib/text.h"

namespace kelvor::http {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

using Response = Owned<MHD_Response, MHD_destroy_response>;

bool addHeader(const Response& response, const char* name, const char* value) {
    return MHD_add_response_header(response.get(), name, value) == MHD_YES;
}

bool addContentType(Response& response, const char* contentType) {
    if (response && !addHeader(response, MHD_HTTP_HEADER_CONTENT_TYPE, contentType)) response.reset();
    return response != nullptr;
}

Response makeResponse(std::string_view body, const char* contentType) {
    Response response(
        MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.data()), MHD_RESPMEM_MUST_COPY));
    addContentType(response, contentType);
    return response;
}

/// Whether the answer is that of an intrinsic operation that only reads, which a client can ask again.
bool answersARead(std::string_view answer) {
    static constexpr std::string_view kReads[] = {
        "GetClass",       "EnumerateClasses",   "EnumerateClassNames",
        "GetInstance",    "EnumerateInstances", "EnumerateInstanceNames",
        "GetProperty",    "GetQualifier",       "EnumerateQualifiers",
        "Associators",    "AssociatorNames",    "References",
        "ReferenceNames", "ExecQuery"};
    // The message's ID comes first and may be of any length; no attribute holds a raw "<".
    constexpr std::string_view kSimple = "<SIMPLERSP>";
    constexpr std::string_view kIntrinsic = "<IMETHODRESPONSE NAME=\"";
    const size_t simple = answer.find(kSimple);
    if (simple == std::string_view::npos) return false;
    std::string_view name = answer.substr(simple + kSimple.size());
    name.remove_prefix(std::min(name.size(), name.find_first_not_of(" \t\r\n")));
    if (!name.starts_with(kIntrinsic)) return false;
    name.remove_prefix(kIntrinsic.size());
    name = name.substr(0, name.find('"'));
    return std::find(std::begin(kReads), std::end(kReads), name) != std::end(kReads);
}

/// Holds an answer's record where the collector sees it, while the library sends from its text, and
/// what the answer takes from the budget of answers in flight.
struct SentRecord {
    PoolString* record;
    MemoryBudget* answers;
    size_t counted;
};

/// The holder of the thread's last answer, kept for its next: allocating one takes the collector's lock,
/// on which busy threads would queue.
gc::Pinned<SentRecord>& spareHolder() {
    thread_local gc::Pinned<SentRecord> spare;
    return spare;
}

void releaseSent(void* sent) {
    gc::Pinned<SentRecord> held(static_cast<SentRecord*>(sent));
    CIMXML_releaseMessageHandler(std::exchange(held->record, nullptr));
    held->answers->giveBack(std::exchange(held->counted, 0));
    if (!spareHolder()) spareHolder() = std::move(held);
}

/// A large answer is not copied again: the response sends the body from the record, which it then owns
/// together with the bytes counted against the budget.
Response makeResponse(AnswerRecord& record, std::string_view body, const char* contentType,
                      MemoryBudget& answers, size_t counted) {
    gc::Pinned<SentRecord> sent = std::move(spareHolder());
    if (!sent) sent.reset(gc::make<SentRecord, gc::Kind::Uncollectable>());
    if (!sent) return nullptr;
    *sent = {record.get(), &answers, counted};
    Response response(MHD_create_response_from_buffer_with_free_callback_cls(
        body.size(), const_cast<char*>(body.data()), releaseSent, sent.get()));
    if (!response) return nullptr;
    static_cast<void>(record.release());
    static_cast<void>(sent.release());
    addContentType(response, contentType);
    return response;
}

/// Takes the text up to a separator, or all of it, and drops the separator.
std::string_view takeUntil(std::string_view& text, std::string_view separator) {
    const std::string_view taken = text.substr(0, text.find(separator));
    text.remove_prefix(std::min(taken.size() + separator.size(), text.size()));
    return taken;
}

}  // namespace

MHD_Result Exchange::admit(std::string_view method) {
    if (const std::optional<Fault> fault = framingFault()) {
        return refuse(fault->status, fault->reason, MHD_HTTP_HEADER_CONNECTION, "close");
    }
    // A client that tries M-POST repeats the request with POST after a 501.
    if (method == "M-POST") return refuse(MHD_HTTP_NOT_IMPLEMENTED, "Use POST.");
    if (method != MHD_HTTP_METHOD_POST) {
        return refuse(MHD_HTTP_METHOD_NOT_ALLOWED, "Use POST.", MHD_HTTP_HEADER_ALLOW, MHD_HTTP_METHOD_POST);
    }
    if (!isCimRequest()) {
        return refuse(MHD_HTTP_BAD_REQUEST,
                      "Send the header \"CIMOperation: MethodCall\" or \"CIMExport: MethodRequest\".",
                      "CIMError", "unsupported-operation");
    }

    std::optional<Login> login = authenticate(*operations_.security, header(MHD_HTTP_HEADER_AUTHORIZATION),
                                              header("CIMRoleAuthorization"));
    if (!login) {
        return refuse(MHD_HTTP_UNAUTHORIZED, "The login was refused.", MHD_HTTP_HEADER_WWW_AUTHENTICATE,
                      "Basic realm=\"Kelvor\"");
    }
    login_ = std::move(*login);

    const char* declared = header(MHD_HTTP_HEADER_CONTENT_LENGTH);
    const unsigned long long declaredSize = declared ? std::strtoull(declared, nullptr, 10) : 0;
    // Held from now on, so that bodies that arrive together cannot all be half read when the memory
    // runs out: one that does not fit is refused before it is sent.
    const RequestBody::Outcome claimed =
        body_.claim(static_cast<size_t>(std::min<unsigned long long>(declaredSize, SIZE_MAX)));
    return claimed == RequestBody::Outcome::Kept ? MHD_YES : refuseBody(claimed);
}

MHD_Result Exchange::receive(std::string_view bodyPart) {
    received_ += bodyPart.size();
    if (kept_ == RequestBody::Outcome::Kept) kept_ = body_.append(bodyPart);
    // The library sends no answer in the middle of a body, so the surplus of a chunked one, or of
    // one that the budget cannot hold, is read and dropped; but not without end.
    return received_ <= 4 * kMaxBodySize ? MHD_YES : MHD_NO;
}

MHD_Result Exchange::answer() {
    if (stopping()) return refuseForStop();
    if (kept_ != RequestBody::Outcome::Kept) return refuseBody(kept_);
    if (body_.view().find('\0') != std::string::npos) {
        return refuse(MHD_HTTP_BAD_REQUEST, "The body holds a NUL byte.", "CIMError",
                      "request-not-well-formed");
    }

    // A read whose answer is large is refused before it is built while there is no room for it, and
    // holds that room while it waits and is built, so that reads built at once cannot take more.
    key_ = AnswerSizes::keyOf(body_.view());
    if (!claimAnswerRoom()) return refuseForAnswers();

    operations_.ozm_setUserName(textOrNull(login_.user));
    operations_.ozm_setRoleName(textOrNull(login_.role));
    const ScopeGuard forgetLogin([&] {
        operations_.ozm_setUserName(nullptr);
        operations_.ozm_setRoleName(nullptr);
    });

    // The record stays on this stack, where the collector sees it, until the response takes it.
    AnswerRecord record;
    {
        ozmSetRequestHook(wantedAtTurn, this);
        const ScopeGuard unhook([] { ozmSetRequestHook(nullptr, nullptr); });
        record.reset(CIMXML_RequestMessage_Handler(body_.text(), nullptr, &operations_));
    }
    switch (dropped_) {
        case Drop::ClientGone: return MHD_NO;
        case Drop::Stopping: return refuseForStop();
        case Drop::NoRoom: return refuseForAnswers();
        case Drop::None: break;
    }
    const char* text = record ? CIMXML_getResponseFromMessageHandler(record.get()) : nullptr;
    return text ? sendCodecAnswer(record, text)
                : refuse(MHD_HTTP_INTERNAL_SERVER_ERROR, "The server is out of memory.");
}

bool Exchange::stopping() const {
    return stopping_ || ozm_ShouldExitNow();
}

int Exchange::wantedAtTurn(void* self, int waited) {
    auto& exchange = *static_cast<Exchange*>(self);
    // Without a wait nothing has changed since the request came; a request dropped stays dropped.
    if (waited && exchange.dropped_ == Drop::None) exchange.dropped_ = exchange.reasonToDrop();
    return exchange.dropped_ == Drop::None;
}

Exchange::Drop Exchange::reasonToDrop() {
    if (clientHasGone()) return Drop::ClientGone;
    if (stopping()) return Drop::Stopping;
    return claimAnswerRoom() ? Drop::None : Drop::NoRoom;
}

bool Exchange::claimAnswerRoom() {
    if (answerRoom_ > 0) return true;
    const size_t expected = answerSizes_.last(key_);
    if (expected == 0) return true;
    if (!answers_.take(expected)) return false;
    answerRoom_ = expected;
    return true;
}

bool Exchange::clientHasGone() const {
    const MHD_ConnectionInfo* socket =
        MHD_get_connection_info(connection_, MHD_CONNECTION_INFO_CONNECTION_FD);
    if (!socket) return false;
    // A client that has closed its end, or reset it, reads no answer.
    pollfd peer{.fd = socket->connect_fd, .events = POLLRDHUP, .revents = 0};
    return poll(&peer, 1, 0) > 0 && (peer.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

MHD_Result Exchange::refuseForAnswers() {
    return refuse(MHD_HTTP_SERVICE_UNAVAILABLE,
                  "The server holds as many answers as it may; try again later.", MHD_HTTP_HEADER_RETRY_AFTER,
                  "1");
}

MHD_Result Exchange::refuseForStop() {
    return refuse(MHD_HTTP_SERVICE_UNAVAILABLE, "The server is stopping.", MHD_HTTP_HEADER_CONNECTION,
                  "close");
}

MHD_Result Exchange::refuse(unsigned status, std::string_view reason, const char* headerName,
                            const char* headerValue) {
    const Response response = makeResponse(std::string(reason) + '\n', "text/plain");
    if (!response || (headerName && !addHeader(response, headerName, headerValue))) return MHD_NO;
    return MHD_queue_response(connection_, status, response.get());
}

const char* Exchange::header(const char* name) const {
    return MHD_lookup_connection_value(connection_, MHD_HEADER_KIND, name);
}

bool Exchange::isCimRequest() const {
    const auto says = [&](const char* name, std::string_view word) {
        const std::string_view value = viewOf(header(name));  // The library leaves the blanks at its end.
        return equalsIgnoringCase(withoutTrailing(value, " \t"), word);
    };
    return says("CIMOperation", "MethodCall") || says("CIMExport", "MethodRequest");
}

std::optional<Exchange::Fault> Exchange::framingFault() const {
    struct Framing {
        std::optional<std::string_view> length;
        bool lengthsDiffer = false;
        int codings = 0;
        bool otherCoding = false;
    } framing;
    MHD_get_connection_values(
        connection_, MHD_HEADER_KIND,
        [](void* state, MHD_ValueKind, const char* name, const char* value) {
            auto& seen = *static_cast<Framing*>(state);
            if (equalsIgnoringCase(viewOf(name), MHD_HTTP_HEADER_CONTENT_LENGTH)) {
                if (!seen.length) seen.length = viewOf(value);
                seen.lengthsDiffer = seen.lengthsDiffer || *seen.length != viewOf(value);
            } else if (equalsIgnoringCase(viewOf(name), MHD_HTTP_HEADER_TRANSFER_ENCODING)) {
                ++seen.codings;
                seen.otherCoding =
                    seen.otherCoding || !equalsIgnoringCase(withoutTrailing(viewOf(value), " \t"), "chunked");
            }
            return MHD_YES;
        },
        &framing);
    if (framing.lengthsDiffer)
        return Fault{MHD_HTTP_BAD_REQUEST, "The request has two different Content-Length headers."};

    // Another coding, in any of the headers that list them, leaves the end of the body unknown, and
    // the library, which reads the first alone, would wait for it or take the body as chunked.
    if (framing.otherCoding || framing.codings > 1) {
        return Fault{MHD_HTTP_NOT_IMPLEMENTED, "The only transfer coding understood is chunked."};
    }
    return std::nullopt;
}

MHD_Result Exchange::refuseBody(RequestBody::Outcome outcome) {
    switch (outcome) {
        case RequestBody::Outcome::TooLarge:
            return refuse(MHD_HTTP_CONTENT_TOO_LARGE, "The body is larger than 32 MiB.");
        case RequestBody::Outcome::NeverFits:
            return refuse(MHD_HTTP_CONTENT_TOO_LARGE,
                          "The body is larger than the bodies of all requests may hold together.");
        case RequestBody::Outcome::OverBudget:
            return refuse(MHD_HTTP_SERVICE_UNAVAILABLE,
                          "The server holds as many request bodies as it may; try again later.",
                          MHD_HTTP_HEADER_RETRY_AFTER, "1");
        default: return refuse(MHD_HTTP_INTERNAL_SERVER_ERROR, "The server is out of memory.");
    }
}

MHD_Result Exchange::sendCodecAnswer(AnswerRecord& record, std::string_view text) {
    std::string_view headerLines = takeUntil(text, "\r\n\r\n");
    // The answer is built before its size is known; one that does not fit is dropped with its record.
    // Only that of a read: a method or a change has done its work, which a refusal would leave unreported
    // and a second try would do again, so its answer goes out and counts against those that follow.
    const size_t counted = text.size() > kAlwaysSentAnswer ? text.size() : 0;
    const bool read = answersARead(text);
    if (read) answerSizes_.note(key_, counted);
    answers_.giveBack(std::exchange(answerRoom_, 0));
    if (!read) {
        answers_.takeAnyway(counted);
    } else if (counted > answers_.limit()) {
        return refuse(MHD_HTTP_INTERNAL_SERVER_ERROR,
                      "The answer is larger than the answers of all requests may hold together.");
    } else if (!answers_.take(counted)) {
        return refuseForAnswers();
    }
    const Response response =
        makeResponse(record, text, "application/xml; charset=\"utf-8\"", answers_, counted);
    if (!response) {
        answers_.giveBack(counted);
        return MHD_NO;
    }
    while (!headerLines.empty()) {
        std::string_view line = takeUntil(headerLines, kLineEnd);
        const std::string name(takeUntil(line, ": "));
        if (!addHeader(response, name.c_str(), std::string(line).c_str())) return MHD_NO;
    }
    return MHD_queue_response(connection_, MHD_HTTP_OK, response.get());
}

}  // namespace kelvor::http
