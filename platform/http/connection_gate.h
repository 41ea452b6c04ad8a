#pragma once

#include <sys/socket.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/sockets.h"

namespace kelvor::http {

/// Accepts the connections of the server and hands each over once its first bytes have come. One
/// whose first bytes cannot begin an HTTP request gets a 400 at once, which the library would send
/// only for some, and only after a line end; one that stays silent is closed after the idle time.
class ConnectionGate {
public:
    /// Takes over the connection; it closes the socket itself when it cannot.
    using HandOver = std::function<void(int socket, const sockaddr* address, socklen_t length)>;

    ConnectionGate() = default;
    ConnectionGate(const ConnectionGate&) = delete;
    ConnectionGate& operator=(const ConnectionGate&) = delete;
    ~ConnectionGate() { stop(); }

    /// An idle time of 0 is none.
    bool start(Descriptor listening, std::chrono::seconds idle, HandOver handOver);
    /// Accepts nothing more, and closes the connections that have not been handed over.
    void stop();

private:
    void run(const std::stop_token& stop);

    Descriptor listening_;
    Descriptor wake_;
    std::chrono::seconds idle_{};
    HandOver handOver_;
    std::jthread thread_;
};

}  // namespace kelvor::http
