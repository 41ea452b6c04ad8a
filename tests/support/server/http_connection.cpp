#include "support/server/http_connection.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "support/child_process.h"

namespace kelvor::test {
namespace {

SocketAddresses loopback(int port) {
    SocketAddresses address;
    if (resolve("127.0.0.1", port, address) != 0) throw std::runtime_error("no loopback address");
    return address;
}

Descriptor newSocket() {
    return Descriptor(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
}

bool isReady(int socket, short events) {
    pollfd polled{socket, events, 0};
    const auto bound = std::chrono::duration_cast<std::chrono::milliseconds>(kLongestWait);
    return TEMP_FAILURE_RETRY(poll(&polled, 1, static_cast<int>(bound.count()))) > 0;
}

/// The request line, and the operation that the body calls, if it calls one.
std::string describe(std::string_view request) {
    std::string description(request.substr(0, std::min<size_t>(request.find("\r\n"), 80)));
    constexpr std::string_view kCall = "METHODCALL NAME=";
    const size_t call = request.find(kCall);
    if (call == std::string_view::npos || call + kCall.size() >= request.size()) return description;
    const std::string_view name = request.substr(call + kCall.size() + 1, 60);
    return description + ", " + std::string(name.substr(0, name.find_first_of("\"'")));
}

}  // namespace

std::string httpPost(std::string_view body, std::string_view headerLines) {
    std::string request =
        "POST /cimom HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + std::to_string(body.size());
    return request.append("\r\n").append(headerLines).append("\r\n").append(body);
}

ListeningPort::ListeningPort() : socket_(newSocket()) {
    const SocketAddresses address = loopback(0);
    if (bind(socket_.get(), address->ai_addr, address->ai_addrlen) != 0 ||
        listen(socket_.get(), SOMAXCONN) != 0 ||
        getsockname(socket_.get(), address->ai_addr, &address->ai_addrlen) != 0) {
        throw std::runtime_error("cannot listen");
    }
    number_ = ntohs(reinterpret_cast<const sockaddr_in*>(address->ai_addr)->sin_port);
}

Descriptor ListeningPort::accept() const {
    if (!isReady(socket_.get(), POLLIN)) {
        ADD_FAILURE() << "no connection came to port " << number_ << " within " << kLongestWait.count()
                      << " s";
        return Descriptor();
    }
    return Descriptor(TEMP_FAILURE_RETRY(accept4(socket_.get(), nullptr, nullptr, SOCK_CLOEXEC)));
}

HttpConnection::HttpConnection(int port, int receiveBuffer) : socket_(newSocket()), port_(port) {
    const int on = 1;
    setsockopt(socket_.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (receiveBuffer > 0)
        setsockopt(socket_.get(), SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    const SocketAddresses address = loopback(port);
    // A refusal shows as a connection that has ended.
    if (TEMP_FAILURE_RETRY(connect(socket_.get(), address->ai_addr, address->ai_addrlen)) != 0)
        socket_ = Descriptor();
}

bool HttpConnection::send(std::string_view bytes) {
    if (bytes.starts_with("POST") || bytes.starts_with("GET") || bytes.starts_with("M-POST"))
        request_ = describe(bytes);
    while (!bytes.empty()) {
        if (!await(POLLOUT, "took no byte of the request")) return false;
        const ssize_t sent = TEMP_FAILURE_RETRY(
            ::send(socket_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT));
        if (sent < 0 && errno != EAGAIN) return false;
        if (sent > 0) bytes.remove_prefix(sent);
    }
    return true;
}

bool HttpConnection::await(short events, std::string_view waitingFor) {
    if (!socket_) return false;
    if (isReady(socket_.get(), events)) return true;
    ADD_FAILURE() << "the peer on port " << port_ << ' ' << waitingFor << " within " << kLongestWait.count()
                  << " s; the request was: " << (request_.empty() ? "none" : request_);
    socket_ = Descriptor();
    return false;
}

HttpMessage HttpConnection::receive() {
    constexpr std::string_view kLength = "\r\nContent-Length: ";
    size_t emptyLine = 0;
    while ((emptyLine = received_.find("\r\n\r\n")) == std::string::npos) {
        if (!receiveMore()) return {};
    }
    HttpMessage message{received_.substr(0, emptyLine + 2)};
    const size_t lengthLine = message.head.find(kLength);
    const size_t length =
        lengthLine == std::string::npos ? 0 : std::stoul(message.head.substr(lengthLine + kLength.size()));
    const size_t bodyStart = emptyLine + 4;
    while (received_.size() < bodyStart + length) {
        if (!receiveMore()) return {};
    }
    message.body = received_.substr(bodyStart, length);
    received_.erase(0, bodyStart + length);
    return message;
}

bool HttpConnection::receiveMore() {
    if (!await(POLLIN, "sent nothing more")) return false;
    char block[65536];
    const ssize_t count = TEMP_FAILURE_RETRY(recv(socket_.get(), block, sizeof block, 0));
    if (count > 0) received_.append(block, count);
    return count > 0;
}

}  // namespace kelvor::test
