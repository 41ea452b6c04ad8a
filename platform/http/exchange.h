#pragma once

#include <microhttpd.h>

#include <string>
#include <string_view>

#include "kelvor/handle.h"
#include "login.h"

namespace kelvor::http {

/// One request and its answer. Each step answers MHD_NO to have the connection closed.
class Exchange {
public:
    Exchange(KelvorHandle& operations, MHD_Connection* connection)
        : operations_(operations), connection_(connection) {}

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
    MHD_Result refuseOversized();
    MHD_Result sendCodecAnswer(std::string_view text);

    KelvorHandle& operations_;
    MHD_Connection* connection_;
    Login login_;
    std::string body_;
    size_t received_ = 0;
};

}  // namespace kelvor::http
