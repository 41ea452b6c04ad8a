#pragma once

#include <microhttpd.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "answer_sizes.h"
#include "connection_gate.h"
#include "kelvor/handle.h"
#include "platform/sockets.h"
#include "request_body.h"
#include "request_deadlines.h"

namespace kelvor::http {

struct Limits {
    uint32_t idleSeconds;     ///< A connection that is silent for so long is closed.
    uint32_t requestSeconds;  ///< A request that has not arrived whole in so long: its connection.
    size_t bodyBytes;         ///< What the bodies of all requests that are arriving may hold together.
    size_t answerBytes;       ///< What the answers that are being sent may hold together.
};

/// Gives each connection a thread of its own, so that a slow provider holds up no other client.
class Server {
public:
    Server(KelvorHandle& operations, const Limits& limits)
        : operations_(operations),
          limits_(limits),
          bodies_(limits.bodyBytes),
          answers_(limits.answerBytes),
          deadlines_(std::chrono::seconds(limits.requestSeconds)) {}

    /// Answers why it could not start, if it could not; it has then undone what it had begun.
    std::optional<std::string> start(Descriptor listening);

    /// Accepts nothing more, lets the running requests end and gives their answers a moment to leave.
    void stop();

private:
    struct Request;

    static MHD_Result onRequest(void* self, MHD_Connection* connection, const char* url, const char* method,
                                const char* version, const char* bodyPart, size_t* bodyPartSize,
                                void** request);
    static void onCompleted(void* self, MHD_Connection* connection, void** request,
                            MHD_RequestTerminationCode cause);
    static void onConnection(void* self, MHD_Connection* connection, void** socketContext,
                             MHD_ConnectionNotificationCode change);
    MHD_Result run(Request& request, MHD_Connection* connection);

    KelvorHandle& operations_;
    const Limits limits_;
    MemoryBudget bodies_;
    MemoryBudget answers_;
    AnswerSizes answerSizes_;
    RequestDeadlines deadlines_;
    ConnectionGate gate_;
    MHD_Daemon* daemon_ = nullptr;
    int mostConnections_ = 0;
    std::atomic<int> connections_ = 0;  ///< Handed to the library and not yet closed.
    std::atomic<bool> stopping_ = false;
    std::atomic<int> running_ = 0;     ///< Requests inside the object manager.
    std::atomic<int> unanswered_ = 0;  ///< Those, and the ones whose answers are on their way.
};

}  // namespace kelvor::http
