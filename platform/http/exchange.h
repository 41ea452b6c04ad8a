#pragma once

#include <microhttpd.h>

#include <atomic>
#include <optional>
#include <string>
#include <string_view>

#include "OZMcimxml.h"
#include "answer_sizes.h"
#include "kelvor/handle.h"
#include "login.h"
#include "ozmlib/guards.h"
#include "request_body.h"

namespace kelvor::http {

using AnswerRecord = Owned<PoolString, CIMXML_releaseMessageHandler>;

/// One request and its answer. Each step answers MHD_NO to have the connection closed.
class Exchange {
public:
    Exchange(KelvorHandle& operations, MHD_Connection* connection, MemoryBudget& bodies,
             MemoryBudget& answers, AnswerSizes& answerSizes, const std::atomic<bool>& stopping)
        : operations_(operations),
          connection_(connection),
          body_(bodies, kMaxBodySize),
          answers_(answers),
          answerSizes_(answerSizes),
          stopping_(stopping) {}
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;
    ~Exchange() { answers_.giveBack(answerRoom_); }

    /// The largest body that a request may have.
    static constexpr size_t kMaxBodySize = size_t{32} << 20;
    /// An answer of at most so many bytes is sent whatever the answers in flight hold: the socket takes
    /// it at once, and it is what a change is answered with, which a refusal would leave unreported.
    static constexpr size_t kAlwaysSentAnswer = size_t{64} << 10;

    /// Judges the request by its head. A refusal is queued at once, and the body is then never read.
    MHD_Result admit(std::string_view method);
    MHD_Result receive(std::string_view bodyPart);
    /// Runs the request, whose body is complete, and queues the answer. One that has not begun when its
    /// turn comes after a wait is dropped: when its client has gone, it is not answered; when the server
    /// stops, or when the answer that it had last time would not fit, it is answered 503.
    MHD_Result answer();
    /// Whether the server stops, and takes no request more.
    bool stopping() const;

    /// Queues an answer of a status and one line that explains it.
    MHD_Result refuse(unsigned status, std::string_view reason, const char* headerName = nullptr,
                      const char* headerValue = nullptr);

private:
    const char* header(const char* name) const;
    bool isCimRequest() const;
    struct Fault {
        unsigned status;
        std::string_view reason;
    };
    /// Why the head leaves the end of the body in doubt, or nothing when it does not.
    std::optional<Fault> framingFault() const;
    MHD_Result refuseBody(RequestBody::Outcome outcome);
    MHD_Result refuseForAnswers();
    MHD_Result refuseForStop();

    enum class Drop { None, ClientGone, Stopping, NoRoom };
    static int wantedAtTurn(void* self, int waited);
    /// Why the request should not run on; None when it should.
    Drop reasonToDrop();
    bool clientHasGone() const;
    /// Takes room for the answer that the request had last time, if it is a large read; false when
    /// there is none.
    bool claimAnswerRoom();
    /// The text lies in the record, which the response takes over when it can be made.
    MHD_Result sendCodecAnswer(AnswerRecord& record, std::string_view text);

    KelvorHandle& operations_;
    MHD_Connection* connection_;
    Login login_;
    RequestBody body_;
    MemoryBudget& answers_;
    AnswerSizes& answerSizes_;
    const std::atomic<bool>& stopping_;
    std::optional<uint64_t> key_;  ///< Of the request, for the size of its answer.
    size_t answerRoom_ = 0;        ///< Taken from the answers' budget until the answer takes its own.
    Drop dropped_ = Drop::None;
    RequestBody::Outcome kept_ = RequestBody::Outcome::Kept;  ///< Else the rest is read and dropped.
    size_t received_ = 0;
};

}  // namespace kelvor::http
