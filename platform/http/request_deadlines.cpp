#include "request_deadlines.h"

#include <fcntl.h>
#include <sys/socket.h>

#include <algorithm>

namespace kelvor::http {

void RequestDeadlines::start() {
    if (allowed_.count() == 0) return;
    thread_ = std::jthread([this](const std::stop_token& stop) { run(stop); });
}

void RequestDeadlines::stop() {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    thread_.join();
}

void RequestDeadlines::opened(const void* connection, int socket) {
    // A descriptor of our own, so that the socket that is cut is this one, whenever the library closes
    // its descriptor.
    Descriptor own(fcntl(socket, F_DUPFD_CLOEXEC, 0));
    const std::scoped_lock lock(mutex_);
    if (own) watched_.insert_or_assign(connection, Watched{std::move(own), deadlineFromNow()});
}

void RequestDeadlines::closed(const void* connection) {
    const std::scoped_lock lock(mutex_);
    watched_.erase(connection);
}

void RequestDeadlines::setDeadline(const void* connection, Clock::time_point deadline) {
    const std::scoped_lock lock(mutex_);
    if (const auto found = watched_.find(connection); found != watched_.end())
        found->second.deadline = deadline;
}

void RequestDeadlines::run(const std::stop_token& stop) {
    // Each deadline is met within a fraction of what it allows.
    const auto period =
        std::clamp<Clock::duration>(allowed_ / 8, std::chrono::milliseconds(100), std::chrono::seconds(1));
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
        if (pause_.wait_for(lock, stop, period, [&] { return stop.stop_requested(); })) break;
        const Clock::time_point now = Clock::now();
        for (auto& [connection, watched] : watched_) {
            if (watched.deadline > now) continue;
            // The connection's thread sees the end of its socket and closes it.
            shutdown(watched.socket.get(), SHUT_RDWR);
            watched.deadline = Clock::time_point::max();
        }
    }
}

}  // namespace kelvor::http
