#include "post.h"

#include <poll.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <string_view>
#include <system_error>

namespace kelvor::indications {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kTimeLimit = std::chrono::seconds(5);
constexpr size_t kMostAnswerBytes = 64 << 10;

Problem systemProblem(int error) {
    return "not delivered: " + std::system_category().message(error);
}

/// A connection all of whose steps share one deadline.
class Connection {
public:
    explicit Connection(const Descriptor& cancelled) : cancelled_(cancelled) {}

    Problem connectTo(const addrinfo& address) {
        socket_ = Descriptor(socket(address.ai_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (!socket_) return systemProblem(errno);
        if (connect(socket_.get(), address.ai_addr, address.ai_addrlen) != 0 && errno != EINPROGRESS)
            return systemProblem(errno);
        if (Problem problem = waitFor(POLLOUT)) return problem;
        int error = 0;
        socklen_t size = sizeof error;
        getsockopt(socket_.get(), SOL_SOCKET, SO_ERROR, &error, &size);
        return error ? systemProblem(error) : std::nullopt;
    }

    Problem write(std::string_view bytes) {
        while (!bytes.empty()) {
            if (Problem problem = waitFor(POLLOUT)) return problem;
            const ssize_t sent = send(socket_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent < 0 && errno != EAGAIN) return systemProblem(errno);
            if (sent > 0) bytes.remove_prefix(sent);
        }
        return std::nullopt;
    }

    /// Until the peer closes or the document ends, so that no framing needs to be understood.
    Problem readAnswer(std::string& answer) {
        while (answer.size() < kMostAnswerBytes && !isComplete(answer)) {
            if (Problem problem = waitFor(POLLIN)) return problem;
            std::array<char, 4096> block{};
            const ssize_t received = recv(socket_.get(), block.data(), block.size(), 0);
            if (received == 0) break;
            if (received < 0 && errno != EAGAIN) return systemProblem(errno);
            if (received > 0) answer.append(block.data(), received);
        }
        return std::nullopt;
    }

private:
    static bool isComplete(std::string_view answer) {
        return answer.find("</CIM>") != std::string_view::npos;
    }

    Problem waitFor(short events) const {
        for (;;) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - Clock::now());
            // What has been sent may have arrived whole all the same.
            if (left.count() <= 0)
                return "did not answer within " + std::to_string(kTimeLimit.count()) + " s";
            pollfd watched[] = {{socket_.get(), events, 0}, {cancelled_.get(), POLLIN, 0}};
            if (poll(watched, std::size(watched), static_cast<int>(left.count())) < 0 && errno != EINTR)
                return systemProblem(errno);
            if (watched[0].revents) return std::nullopt;
            if (watched[1].revents) return "given up when sending ended";
        }
    }

    const Descriptor& cancelled_;
    Clock::time_point deadline_ = Clock::now() + kTimeLimit;
    Descriptor socket_;
};

std::string requestFor(const Destination& destination, const std::string& document) {
    std::string request = "POST / HTTP/1.1\r\nHost: " + destination.name + "\r\n";
    request += "Content-Length: " + std::to_string(document.size()) + "\r\n";
    request +=
        "Content-Type: application/xml; charset=\"utf-8\"\r\n"
        "CIMExport: MethodRequest\r\n"
        "CIMExportMethod: ExportIndication\r\n"
        "Connection: close\r\n\r\n";
    return request + document;
}

Problem judge(std::string_view answer) {
    constexpr size_t kStatusOffset = std::string_view("HTTP/1.1 ").size();
    if (!answer.starts_with("HTTP/1.") || answer.size() < kStatusOffset + 3)
        return "not delivered: the answer is not HTTP";
    if (answer[kStatusOffset] != '2')
        return "not delivered: HTTP status " + std::string(answer.substr(kStatusOffset, 3));
    if (answer.find("<ERROR") != std::string_view::npos)
        return "not delivered: the listener answered with a CIM error";
    return std::nullopt;
}

}  // namespace

Problem post(const Destination& destination, const std::string& document) {
    Connection connection(destination.cancelled);
    for (const addrinfo* address = destination.addresses.get();; address = address->ai_next) {
        Problem problem = connection.connectTo(*address);
        if (!problem) break;
        if (!address->ai_next) return problem;
    }
    if (Problem problem = connection.write(requestFor(destination, document))) return problem;
    std::string answer;
    if (Problem problem = connection.readAnswer(answer)) return problem;
    return judge(answer);
}

}  // namespace kelvor::indications
