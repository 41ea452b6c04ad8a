// The server's road, from a request body to its answer:
//
//     decode/      the body becomes a CIMXMLMessageData
//     operations/  the call that it names goes to a slot of the object manager's table
//     encode/      what the slot gave becomes the answer
//
// protocol/ holds what these share, and client/ uses them for the other side of the same messages.
#include <atomic>
#include <chrono>
#include <utility>

#include "OZMcimxml.h"
#include "operations/operations.h"
#include "ozmlib/errors.h"
#include "ozmlib/statistics.h"

namespace kelvor::cimxml {
namespace {

enum class Counter { Unknown, Handle };
constexpr const char16_t* kCounterNames[] = {u"CIMXML Unknown", u"CIMXML Handle"};

OZMSTATS* statistics = nullptr;

[[gnu::constructor]] void cimxml_attach() {
    ozmStatsInitialize(std::size(kCounterNames), kCounterNames, &statistics);
}

[[gnu::destructor]] void cimxml_detach() {
    ozmStatsDump(statistics, OZMSTATS_ALL_BUCKETS);
    ozmStatsDeinitialize(statistics);
}

/// The buffer of the thread's last small answer, kept for its next: allocating one takes the
/// collector's lock, on which busy threads would queue. NULL under the sanitizers, which are to see
/// a text that is used after its release.
PoolString* spareBuffer() {
    if (!gc::kCollects) return nullptr;
    thread_local const gc::Pinned<PoolString> spare(gc::make<PoolString, gc::Kind::Uncollectable>());
    return spare.get();
}

PoolString* newRecord() {
    PoolString* spare = spareBuffer();
    return gc::make<PoolString>(spare ? std::exchange(*spare, {}) : PoolString());
}

/// What a large answer took is free once it is sent, and the next one would grow the heap again: so
/// the request collects twice. The second time it also hands pages back, unless it did so less than two
/// seconds ago, as the next answers must then take them again from the system; a later request then
/// makes up for it.
void collectAfterLargeAnswers(bool large) {
    using Clock = std::chrono::steady_clock;
    constexpr Clock::duration kBetweenGivingBack = std::chrono::seconds(2);
    static std::atomic<bool> due = false;
    static std::atomic<Clock::rep> lastGivenBack = 0;
    if (large) {
        gc::collect();
        due = true;
    }
    if (!due.load(std::memory_order_relaxed)) return;
    const Clock::rep now = Clock::now().time_since_epoch().count();
    if (Clock::duration(now - lastGivenBack) >= kBetweenGivingBack && due.exchange(false)) {
        lastGivenBack = now;
        gc::collectAndGiveBack();
    } else if (large) {
        gc::collect();
    }
}

void releaseRecord(PoolString& record) {
    constexpr size_t kLargestSpare = size_t{64} << 10;
    constexpr size_t kLargeAnswer = size_t{4} << 20;
    const bool large = record.capacity >= kLargeAnswer;
    PoolString* spare = spareBuffer();
    if (spare && record.capacity <= kLargestSpare) std::swap(*spare, record);
    release_PoolStringBuffer(&record);
    real_free(&record);
    collectAfterLargeAnswers(large);
}

/// Why a body is not even parsed: the line for the log, and what the client is told.
struct Objection {
    const char16_t* logged;
    uint32_t code;
    const char16_t* description;
};

constexpr Objection kNoXml{u"Message body is empty", CIM_ERR_INVALID_PARAMETER, u"Invalid message!"};
constexpr Objection kNoRequest{u"Message does not contain the operation type!", CIM_ERR_FAILED,
                               u"Message does not contain the operation type!"};
constexpr Objection kMultiple{u"Multiple requests are not supported!", CIM_ERR_NOT_SUPPORTED,
                              u"Multiple requests are not supported!!"};
constexpr Objection kNoHandle{u"The KELVOR Handle is NULL!", CIM_ERR_FAILED, u"The KELVOR Handle is NULL!"};

const Objection* objectionTo(std::string_view body, const KelvorHandle* handle) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (body.starts_with(kByteOrderMark)) body.remove_prefix(kByteOrderMark.size());
    if (!body.starts_with('<')) return &kNoXml;
    if (!isRequest(cimxml_getMessageKind(body))) return &kNoRequest;
    if (cimxml_isMultiRequest(body)) return &kMultiple;
    return handle ? nullptr : &kNoHandle;
}

void serve(PoolString& record, std::string_view body, KelvorHandle* handle) {
    if (const Objection* objection = objectionTo(body, handle)) {
        CIM_LOG(kLogError, u"CIMXML_RequestMessage_Handler - %ls", objection->logged);
        return cimxml_encode_ErrorResponse(record, {},
                                           own(failure(objection->code, objection->description)).get());
    }
    std::optional<CIMXMLMessageData> message = cimxmlParseMessage(body);
    if (message && message->method && !message->faulty) return dispatch(record, *message, *handle);
    cimxml_encode_ErrorResponse(record, message ? responseHeadOf(*message) : ResponseHead(),
                                cimxml_getlasterror().get());
}

}  // namespace
}  // namespace kelvor::cimxml

using namespace kelvor;
using namespace kelvor::cimxml;

PoolString* CIMXML_RequestMessage_Handler(const char* body, void* /*ignored*/, KelvorHandle* handle) {
    ozmThreadAttach();
    const CountedScope counted(statistics, Counter::Handle);
    cimxml_clearlasterror();

    Owned<PoolString, CIMXML_releaseMessageHandler> record(newRecord());
    const bool answered = record && guardedOr(false, [&] {
                              serve(*record, viewOf(body), handle);
                              return true;
                          });
    if (answered) return record.release();
    CIM_LOG(kLogError, u"CIMXML_RequestMessage_Handler - Failed to allocate PoolString");
    return nullptr;
}

const char* CIMXML_getResponseFromMessageHandler(PoolString* record) {
    return record ? record->text : nullptr;
}

void CIMXML_releaseMessageHandler(PoolString* record) {
    if (!record) return;
    ozmThreadAttach();
    releaseRecord(*record);
}
