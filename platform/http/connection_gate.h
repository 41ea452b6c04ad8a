#pragma once

#include <poll.h>
#include <sys/socket.h>

#include <chrono>
#include <functional>
#include <list>
#include <optional>
#include <span>
#include <string>
#include <thread>

#include "platform/sockets.h"

namespace kelvor::http {

/// Accepts the connections of the server and hands each over once its first bytes have come. One
/// whose first bytes cannot begin an HTTP request gets a 400 at once, which the library would send
/// only for some, and only after a line end; one that stays silent is closed after the idle time.
/// When as many wait as may, the one that has waited longest makes room for a newcomer, so that
/// silent connections cannot shut out a client that speaks at once; it is judged by what it has sent by
/// then, and told that the server is busy if that is nothing. When the process has no descriptor
/// left, a spare one is given up to take a newcomer and tell it that the server is busy; without a spare,
/// the listening socket rests a moment, so that a socket that cannot be accepted from is never polled in
/// a tight loop.
class ConnectionGate {
public:
    /// Takes over the connection, and then closes the socket itself when it cannot serve it; or
    /// answers false, without taking it, when the server holds as many connections as it may, and the
    /// gate tells the client so.
    using HandOver = std::function<bool(int socket, const sockaddr* address, socklen_t length)>;
    using Clock = std::chrono::steady_clock;
    /// A connection that has not yet sent its first bytes.
    struct Waiting;

    ConnectionGate() = default;
    ConnectionGate(const ConnectionGate&) = delete;
    ConnectionGate& operator=(const ConnectionGate&) = delete;
    ~ConnectionGate() { stop(); }

    /// An idle time of 0 is none. At most mostWaiting connections wait for their first bytes. Answers
    /// why it could not start, if it could not.
    std::optional<std::string> start(Descriptor listening, std::chrono::seconds idle, size_t mostWaiting,
                                     HandOver handOver);
    /// Accepts nothing more, and closes the connections that have not been handed over.
    void stop();

private:
    void run(const std::stop_token& stop);
    /// Hands over, refuses or closes each waiting connection by what the poll found of it.
    void judge(std::list<Waiting>& waiting, std::span<const pollfd> polled, Clock::time_point now);
    /// Takes what the listening socket holds, or rests it until restUntil when it cannot.
    void acceptNewcomers(std::list<Waiting>& waiting, Clock::time_point now, Clock::time_point& restUntil);

    Descriptor listening_;
    Descriptor wake_;
    Descriptor spare_;  ///< Held for the newcomer that comes when no other descriptor is left.
    std::chrono::seconds idle_{};
    size_t mostWaiting_ = 0;
    HandOver handOver_;
    std::jthread thread_;
};

}  // namespace kelvor::http
