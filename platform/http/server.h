#pragma once

#include <microhttpd.h>

#include <atomic>
#include <cstdint>

#include "kelvor/handle.h"
#include "platform/sockets.h"

namespace kelvor::http {

/// Gives each connection a thread of its own, so that a slow provider holds up no other client.
class Server {
public:
    explicit Server(KelvorHandle& operations) : operations_(operations) {}

    /// A connection that is silent for idleSeconds is closed.
    bool start(Descriptor listening, uint32_t idleSeconds);

    /// Accepts nothing more, lets the running requests end and gives their answers a moment to leave.
    void stop();

private:
    struct Request;

    static MHD_Result onRequest(void* self, MHD_Connection* connection, const char* url, const char* method,
                                const char* version, const char* bodyPart, size_t* bodyPartSize,
                                void** request);
    static void onCompleted(void* self, MHD_Connection* connection, void** request,
                            MHD_RequestTerminationCode cause);
    MHD_Result run(Request& request);

    KelvorHandle& operations_;
    MHD_Daemon* daemon_ = nullptr;
    std::atomic<bool> stopping_ = false;
    std::atomic<int> running_ = 0;     ///< Requests inside the object manager.
    std::atomic<int> unanswered_ = 0;  ///< Those, and the ones whose answers are on their way.
};

}  // namespace kelvor::http
