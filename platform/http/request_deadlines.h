#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/sockets.h"

namespace kelvor::http {

/// Cuts a connection whose request has not arrived whole in time, however it trickles in: the idle
/// time-out alone lets a client that sends a byte now and then hold a connection for ever. The clock
/// of a request runs from the opening of its connection or from the previous answer, until the
/// request is whole; while the server works on it, it stands still.
class RequestDeadlines {
public:
    using Clock = std::chrono::steady_clock;

    /// No time allowed is no deadline.
    explicit RequestDeadlines(std::chrono::seconds allowed) : allowed_(allowed) {}
    RequestDeadlines(const RequestDeadlines&) = delete;
    RequestDeadlines& operator=(const RequestDeadlines&) = delete;
    ~RequestDeadlines() { stop(); }

    void start();
    void stop();

    /// A connection whose socket is that one opens; its first request's clock starts.
    void opened(const void* connection, int socket);
    void closed(const void* connection);
    /// Its request is whole.
    void received(const void* connection) { setDeadline(connection, Clock::time_point::max()); }
    /// Its answer has gone, and the clock of the next request starts.
    void answered(const void* connection) { setDeadline(connection, deadlineFromNow()); }

private:
    struct Watched {
        Descriptor socket;
        Clock::time_point deadline;
    };

    Clock::time_point deadlineFromNow() const {
        return allowed_.count() ? Clock::now() + allowed_ : Clock::time_point::max();
    }
    void setDeadline(const void* connection, Clock::time_point deadline);
    void run(const std::stop_token& stop);

    const std::chrono::seconds allowed_;
    std::mutex mutex_;
    std::condition_variable_any pause_;
    std::unordered_map<const void*, Watched> watched_;
    std::jthread thread_;
};

}  // namespace kelvor::http
