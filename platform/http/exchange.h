#pragma once

#include <microhttpd.h>

#include <optional>
#include <string>
#include <string_view>

#include "OZMcimxml.h"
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
             MemoryBudget& answers)
        : operations_(operations),
          connection_(connection),
          body_(bodies, kMaxBodySize),
          answers_(answers) {}

    /// The largest body that a request may have.
    static constexpr size_t kMaxBodySize = size_t{32} << 20;
    /// An answer of at most so many bytes is sent whatever the answers in flight hold: the socket takes
    /// it at once, and it is what a change is answered with, which a refusal would leave unreported.
    static constexpr size_t kAlwaysSentAnswer = size_t{64} << 10;

    /// Judges the request by its head. A refusal is queued at once, and the body is then never read.
    MHD_Result admit(std::string_view method);
    MHD_Result receive(std::string_view bodyPart);
    /// Runs the request, whose body is complete, and queues the answer.
    MHD_Result answer();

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
    /// The text lies in the record, which the response takes over when it can be made.
    MHD_Result sendCodecAnswer(AnswerRecord& record, std::string_view text);

    KelvorHandle& operations_;
    MHD_Connection* connection_;
    Login login_;
    RequestBody body_;
    MemoryBudget& answers_;
    RequestBody::Outcome kept_ = RequestBody::Outcome::Kept;  ///< Else the rest is read and dropped.
    size_t received_ = 0;
};

}  // namespace kelvor::http
