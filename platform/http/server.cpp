#include "server.h"

#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <memory>
#include <system_error>

#include "exchange.h"
#include "ozmlib.h"

namespace kelvor::http {
namespace {

/// The descriptors that the process holds now.
rlim_t descriptorsInUse() {
    std::error_code failed;
    rlim_t count = 0;
    for (std::filesystem::directory_iterator open("/proc/self/fd", failed), end; !failed && open != end;
         open.increment(failed))
        ++count;
    return count > 0 ? count - 1 : 0;  // Less the one that reads the folder.
}

/// Leaves an eighth of the descriptors for the database, the logs and the providers, besides those that
/// the server holds already, however many clients come. A connection that is served takes two, its
/// socket and the deadline watcher's copy of it; one that waits for its first bytes takes one, and no
/// more of those wait than are served. Should the rest run out all the same, the gate turns newcomers
/// away with its spare descriptor.
unsigned connectionLimit() {
    constexpr rlim_t kMostConnections = 4096;
    constexpr rlim_t kPerConnection = 3;
    rlimit descriptors{};
    getrlimit(RLIMIT_NOFILE, &descriptors);
    const rlim_t held = descriptorsInUse() + descriptors.rlim_cur / 8;
    const rlim_t left = descriptors.rlim_cur > held ? descriptors.rlim_cur - held : 0;
    return static_cast<unsigned>(std::min(kMostConnections, left / kPerConnection));
}

}  // namespace

struct Server::Request {
    Exchange exchange;
    bool ran = false;
};

std::optional<std::string> Server::start(Descriptor listening) {
    // The gate accepts the connections and hands them to the library.
    constexpr unsigned kFlags =
        MHD_USE_THREAD_PER_CONNECTION | MHD_USE_POLL_INTERNAL_THREAD | MHD_USE_ITC | MHD_USE_NO_LISTEN_SOCKET;
    // The library stalls for good when a connection is added beyond its own limit, so the gate keeps
    // to a lower one: the library's leaves room for the connections that have closed but that it has
    // not yet cleaned up.
    mostConnections_ = static_cast<int>(std::max(connectionLimit(), 1U));
    errno = 0;
    // clang-format off
    daemon_ = MHD_start_daemon(kFlags, 0, nullptr, nullptr, onRequest, this,
                               MHD_OPTION_NOTIFY_COMPLETED, onCompleted, this,
                               MHD_OPTION_NOTIFY_CONNECTION, onConnection, this,
                               MHD_OPTION_CONNECTION_LIMIT, 2 * static_cast<unsigned>(mostConnections_),
                               MHD_OPTION_CONNECTION_TIMEOUT, unsigned{limits_.idleSeconds},
                               MHD_OPTION_END);
    // clang-format on
    if (!daemon_) {
        const std::string failure = "the HTTP library did not start";
        return errno ? failure + ": " + std::system_category().message(errno) : failure;
    }
    ScopeGuard undo([this] {
        deadlines_.stop();
        MHD_stop_daemon(std::exchange(daemon_, nullptr));
    });
    try {
        deadlines_.start();
    } catch (const std::system_error& noThread) {
        return std::string("no thread for the request deadlines: ") + noThread.what();
    }
    std::optional<std::string> failure = gate_.start(
        std::move(listening), std::chrono::seconds(limits_.idleSeconds),
        static_cast<size_t>(mostConnections_), [this](int socket, const sockaddr* address, socklen_t length) {
            if (connections_.fetch_add(1) >= mostConnections_) {
                --connections_;
                return false;
            }
            // Else it has closed the socket, and will not say so.
            if (MHD_add_connection(daemon_, socket, address, length) != MHD_YES) --connections_;
            return true;
        });
    if (!failure) undo.dismiss();
    return failure;
}

void Server::stop() {
    using Clock = std::chrono::steady_clock;
    constexpr auto kTimeToSend = std::chrono::seconds(2);

    stopping_ = true;
    gate_.stop();
    while (running_ > 0) ozmSleepMilliseconds(1);
    const Clock::time_point deadline = Clock::now() + kTimeToSend;
    while (unanswered_ > 0 && Clock::now() < deadline) ozmSleepMilliseconds(1);
    MHD_stop_daemon(std::exchange(daemon_, nullptr));
    deadlines_.stop();
}

// Called once with the head of a request, then with each part of its body, and last with nothing.
MHD_Result Server::onRequest(void* self, MHD_Connection* connection, const char*, const char* method,
                             const char*, const char* bodyPart, size_t* bodyPartSize, void** request) {
    ozmThreadAttach();
    return guardedOr(MHD_NO, [&] {
        auto& server = *static_cast<Server*>(self);
        auto* current = static_cast<Request*>(*request);
        if (!current) {
            *request = current =
                new Request{Exchange(server.operations_, connection, server.bodies_, server.answers_,
                                     server.answerSizes_, server.stopping_)};
            return current->exchange.admit(method);
        }
        if (*bodyPartSize > 0) return current->exchange.receive({bodyPart, std::exchange(*bodyPartSize, 0)});
        return server.run(*current, connection);
    });
}

MHD_Result Server::run(Request& request, MHD_Connection* connection) {
    if (std::exchange(request.ran, true)) return MHD_NO;
    deadlines_.received(connection);
    // Counted before the flag is read, so that stop() either waits for this request or is seen by it.
    ++unanswered_;
    ++running_;
    const ScopeGuard ended([&] { --running_; });
    return request.exchange.answer();
}

void Server::onCompleted(void* self, MHD_Connection* connection, void** request, MHD_RequestTerminationCode) {
    auto& server = *static_cast<Server*>(self);
    const std::unique_ptr<Request> completed(static_cast<Request*>(std::exchange(*request, nullptr)));
    if (completed && completed->ran) --server.unanswered_;
    server.deadlines_.answered(connection);
}

void Server::onConnection(void* self, MHD_Connection* connection, void**,
                          MHD_ConnectionNotificationCode change) {
    auto& server = *static_cast<Server*>(self);
    auto& deadlines = server.deadlines_;
    if (change == MHD_CONNECTION_NOTIFY_CLOSED) {
        --server.connections_;
        return deadlines.closed(connection);
    }
    const MHD_ConnectionInfo* socket = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
    if (socket) deadlines.opened(connection, socket->connect_fd);
}

}  // namespace kelvor::http
