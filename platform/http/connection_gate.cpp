#include "connection_gate.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>

#include <algorithm>
#include <list>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "ozmlib.h"

namespace kelvor::http {
struct ConnectionGate::Waiting {
    Descriptor socket;
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    Clock::time_point silentUntil;
    bool turnedAway = false;  ///< Taken with the spare descriptor, and told that the server is busy.
};

namespace {

using Clock = ConnectionGate::Clock;
using Waiting = ConnectionGate::Waiting;

/// Connections accepted at one wake-up, for a poll that the newcomers do not delay too long.
constexpr size_t kMostAccepted = 1024;
constexpr size_t kBytesLookedAt = 16;
/// How long a newcomer that is to be turned away may take to send its first bytes, which are read
/// before the answer so that the close does not reset the connection.
constexpr auto kTurnAwayWait = std::chrono::seconds(1);
/// How long the listening socket rests when a newcomer cannot be accepted, for want of a descriptor or
/// of memory.
constexpr auto kRestAfterFailure = std::chrono::milliseconds(100);

/// A copy of the listening socket, which needs no file: the server may run where /dev is empty.
Descriptor openSpare(const Descriptor& listening) {
    return Descriptor(fcntl(listening.get(), F_DUPFD_CLOEXEC, 0));
}

bool accept(int listening, Waiting& one) {
    one.socket = Descriptor(accept4(listening, reinterpret_cast<sockaddr*>(&one.address), &one.length,
                                    SOCK_CLOEXEC | SOCK_NONBLOCK));
    return static_cast<bool>(one.socket);
}

enum class Verdict { Wait, HandOver, Refuse, TurnAway, Close };

/// A request line starts with a method, a token, after any empty lines.
Verdict judgeFirstBytes(std::string_view bytes) {
    const auto isTokenByte = [](char byte) {
        return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
               std::string_view("!#$%&'*+-.^_`|~").find(byte) != std::string_view::npos;
    };
    bytes.remove_prefix(std::min(bytes.size(), bytes.find_first_not_of("\r\n")));
    if (bytes.empty()) return Verdict::Wait;
    const std::string_view method = bytes.substr(0, bytes.find(' '));
    return std::all_of(method.begin(), method.end(), isTokenByte) ? Verdict::HandOver : Verdict::Refuse;
}

Verdict lookAt(const Waiting& waiting) {
    char bytes[kBytesLookedAt];
    const ssize_t got = recv(waiting.socket.get(), bytes, sizeof bytes, MSG_PEEK | MSG_DONTWAIT);
    if (got < 0) return errno == EAGAIN || errno == EINTR ? Verdict::Wait : Verdict::Close;
    if (got == 0) return Verdict::Close;
    const Verdict verdict = judgeFirstBytes({bytes, static_cast<size_t>(got)});
    // Those were empty lines, which may be dropped; left unread, they would wake the poll at once.
    if (verdict == Verdict::Wait) recv(waiting.socket.get(), bytes, static_cast<size_t>(got), MSG_DONTWAIT);
    return verdict;
}

struct Refusal {
    std::string_view statusLine;
    std::string_view reason;
};

constexpr Refusal kNotHttp = {"400 Bad Request", "The request does not begin as HTTP.\n"};
constexpr Refusal kBusy = {"503 Service Unavailable",
                           "The server holds as many connections as it may; try again later.\n"};

/// What was sent is read first, so that the close does not reset the connection before the client
/// has the answer.
void refuse(const Waiting& waiting, const Refusal& refusal) {
    char discarded[4096];
    while (recv(waiting.socket.get(), discarded, sizeof discarded, MSG_DONTWAIT) > 0) {
    }
    const std::string answer =
        "HTTP/1.1 " + std::string(refusal.statusLine) +
        "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(refusal.reason.size()) +
        "\r\nConnection: close\r\n\r\n" + std::string(refusal.reason);
    send(waiting.socket.get(), answer.data(), answer.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    shutdown(waiting.socket.get(), SHUT_WR);
}

/// Does what the verdict says of a connection that waits no longer; the caller then forgets it.
void settle(Waiting& one, Verdict verdict, const ConnectionGate::HandOver& handOver) {
    if (verdict == Verdict::Refuse) refuse(one, kNotHttp);
    // One that was taken to be turned away is never handed over.
    if (verdict == Verdict::HandOver && !one.turnedAway &&
        handOver(one.socket.get(), reinterpret_cast<const sockaddr*>(&one.address), one.length)) {
        one.socket.release();
        return;
    }
    if (verdict == Verdict::HandOver || verdict == Verdict::TurnAway) refuse(one, kBusy);
}

}  // namespace

std::optional<std::string> ConnectionGate::start(Descriptor listening, std::chrono::seconds idle,
                                                 size_t mostWaiting, HandOver handOver) {
    constexpr auto kNoLimit = std::chrono::hours(24 * 365);
    if (idle.count() == 0) idle = kNoLimit;
    wake_ = Descriptor(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!wake_) return "no descriptor to wake the gate with: " + std::system_category().message(errno);
    listening_ = std::move(listening);
    spare_ = openSpare(listening_);  // The loop takes one as soon as it can.
    idle_ = idle;
    mostWaiting_ = std::max<size_t>(mostWaiting, 1);
    handOver_ = std::move(handOver);
    try {
        thread_ = std::jthread([this](const std::stop_token& stop) { run(stop); });
    } catch (const std::system_error& failure) {
        return std::string("no thread for the gate: ") + failure.what();
    }
    return std::nullopt;
}

void ConnectionGate::stop() {
    if (!thread_.joinable()) return;
    shutdown(listening_.get(), SHUT_RDWR);  // Refuses new clients at once.
    thread_.request_stop();
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(wake_.get(), &one, sizeof one);
    thread_.join();
}

void ConnectionGate::run(const std::stop_token& stop) {
    std::list<Waiting> waiting;
    std::vector<pollfd> watched;
    Clock::time_point restUntil;
    while (!stop.stop_requested()) {
        if (!spare_) spare_ = openSpare(listening_);
        // After an accept that failed, the socket stays readable, and would wake the poll at once.
        const bool listens = Clock::now() >= restUntil;
        watched.assign({{wake_.get(), POLLIN, 0}, {listens ? listening_.get() : -1, POLLIN, 0}});
        Clock::time_point wakeAt = listens ? Clock::now() + idle_ : restUntil;
        for (const Waiting& one : waiting) {
            watched.push_back({one.socket.get(), POLLIN, 0});
            wakeAt = std::min(wakeAt, one.silentUntil);
        }
        constexpr int64_t kLongestWait = 60'000;  // Milliseconds, as poll takes them.
        const int64_t timeout = std::chrono::ceil<std::chrono::milliseconds>(wakeAt - Clock::now()).count();
        if (poll(watched.data(), watched.size(),
                 static_cast<int>(std::clamp<int64_t>(timeout, 0, kLongestWait))) < 0 &&
            errno != EINTR)
            break;

        const Clock::time_point now = Clock::now();
        judge(waiting, std::span(watched).subspan(2), now);
        if (watched[1].revents & POLLIN) acceptNewcomers(waiting, now, restUntil);
    }
}

void ConnectionGate::judge(std::list<Waiting>& waiting, std::span<const pollfd> polled,
                           Clock::time_point now) {
    auto events = polled.begin();
    for (auto one = waiting.begin(); one != waiting.end(); ++events) {
        Verdict verdict = events->revents           ? lookAt(*one)
                          : now >= one->silentUntil ? Verdict::Close
                                                    : Verdict::Wait;
        // One that was taken to be turned away is told so, unless it has gone or is not HTTP.
        if (one->turnedAway && verdict == Verdict::Close && !events->revents) verdict = Verdict::TurnAway;
        if (verdict == Verdict::Wait) {
            ++one;
            continue;
        }
        settle(*one, verdict, handOver_);
        one = waiting.erase(one);
    }
}

void ConnectionGate::acceptNewcomers(std::list<Waiting>& waiting, Clock::time_point now,
                                     Clock::time_point& restUntil) {
    for (size_t accepted = 0; accepted < kMostAccepted; ++accepted) {
        Waiting one;
        one.silentUntil = now + idle_;
        if (!accept(listening_.get(), one)) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) return;
            // The spare's descriptor takes the newcomer, and comes back once it has been told.
            const bool withSpare = (errno == EMFILE || errno == ENFILE) && spare_;
            if (withSpare) spare_ = Descriptor();
            if (!withSpare || !accept(listening_.get(), one)) {
                restUntil = now + kRestAfterFailure;
                return;
            }
            one.turnedAway = true;
            one.silentUntil = now + std::min<Clock::duration>(idle_, kTurnAwayWait);
        }
        // The oldest is the one most likely to stay silent, and makes room. When many come at once, it
        // has often sent its request by now, and is served or told that the server is busy as if the poll
        // had found its bytes; one that is still silent is told so too. One that is to be turned away
        // takes no other's place, and is the last that this wake-up accepts.
        const bool tookSpare = one.turnedAway;
        if (!tookSpare && waiting.size() >= mostWaiting_) {
            const Verdict verdict = lookAt(waiting.front());
            settle(waiting.front(), verdict == Verdict::Wait ? Verdict::TurnAway : verdict, handOver_);
            waiting.pop_front();
        }
        waiting.push_back(std::move(one));
        if (tookSpare) return;
    }
}

}  // namespace kelvor::http
