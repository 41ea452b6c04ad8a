/*
 * Turns an address and a port text into a listening, non-blocking TCP socket and the endpoint text
 * that names it. Parsing, resolving and opening follow one another, and the first failure is
 * reported with its cause and yields nothing.
 */
#include "listening_socket.h"

#include <cerrno>
#include <system_error>

#include "ozmlib/errors.h"

namespace kelvor::http {
namespace {

// Asks the socket itself, so it must already be bound. An IPv6 host gets brackets to keep its
// colons apart from the port's: "::1" and 8080 give "[::1]:8080".
std::string endpointOf(const Descriptor& socket) {
    sockaddr_storage storage{};
    auto* address = reinterpret_cast<sockaddr*>(&storage);
    socklen_t length = sizeof storage;
    char host[NI_MAXHOST] = "";
    char port[NI_MAXSERV] = "";
    getsockname(socket.get(), address, &length);
    getnameinfo(address, length, host, sizeof host, port, sizeof port, NI_NUMERICHOST | NI_NUMERICSERV);
    return (storage.ss_family == AF_INET6 ? '[' + std::string(host) + "]:" : std::string(host) + ':') + port;
}

}  // namespace

std::optional<ListeningSocket> listenOn(const std::string& address, const std::string& port) {
    const auto refuse = [&](const std::string& cause) {
        ozmError(u"cannot listen on %hs, port %hs: %hs", address.c_str(), port.c_str(), cause.c_str());
        return std::nullopt;
    };

    const std::optional<uint16_t> number = parsePort(port);
    if (!number) return refuse("that is not a port number");
    SocketAddresses resolved;
    if (const int error = resolve(address, *number, resolved)) return refuse(gai_strerror(error));

    const int on = 1;
    // Only the first resolved address is tried.
    Descriptor socket(::socket(resolved->ai_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socket || setsockopt(socket.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        bind(socket.get(), resolved->ai_addr, resolved->ai_addrlen) != 0 ||
        listen(socket.get(), SOMAXCONN) != 0) {
        // The chain stops at its first failing call, so errno still belongs to that call here.
        return refuse(errno == EADDRINUSE ? "the port is in use" : std::system_category().message(errno));
    }
    std::string endpoint = endpointOf(socket);
    return ListeningSocket{std::move(socket), std::move(endpoint)};
}

}  // namespace kelvor::http
