#pragma once

#include <string>
#include <string_view>

#include "platform/sockets.h"

namespace kelvor::test {

inline constexpr std::string_view kOperationHeader = "CIMOperation: MethodCall\r\n";

/// A request or an answer. Its head is empty when the connection ended before the message did.
struct HttpMessage {
    std::string head;  ///< The first line and the header lines, each with its CR LF.
    std::string body;

    /// Of an answer; 0 when there was none.
    int status() const { return head.empty() ? 0 : std::stoi(head.substr(head.find(' '))); }
};

/// A whole request; headerLines have their CR LF.
std::string httpPost(std::string_view body, std::string_view headerLines = kOperationHeader);

/// A socket that listens on a free port of 127.0.0.1.
class ListeningPort {
public:
    ListeningPort();

    int number() const { return number_; }
    /// Waits at most kLongestWait; then the test fails, and the descriptor is empty.
    Descriptor accept() const;

private:
    Descriptor socket_;
    int number_ = 0;
};

/// A connection on 127.0.0.1 that sends what it is given, however wrong. A peer that takes no byte, or
/// gives none, for kLongestWait fails the test, which names the request, and the connection ends.
class HttpConnection {
public:
    /// A receive buffer of so many bytes, if any, holds at most that much of what is not yet read.
    explicit HttpConnection(int port, int receiveBuffer = 0);
    explicit HttpConnection(Descriptor connected) : socket_(std::move(connected)) {}

    /// False when the peer is gone.
    bool send(std::string_view bytes);
    /// The next message, whose length its Content-Length gives.
    HttpMessage receive();
    /// Waits for any part of it. False when the connection has ended.
    bool receiveMore();

    HttpMessage exchange(std::string_view request) {
        send(request);
        return receive();
    }

private:
    /// False, and the connection ended, when the socket is not ready within kLongestWait.
    bool await(short events, std::string_view waitingFor);

    Descriptor socket_;
    int port_ = 0;
    std::string received_;
    std::string request_;  ///< What the last request was, for a failure.
};

}  // namespace kelvor::test
