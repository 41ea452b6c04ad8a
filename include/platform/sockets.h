// What the layers that use the network share. Inline only: using it links nothing.
#pragma once

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ozmlib/guards.h"

namespace kelvor {

/// Owns a file descriptor; a negative one is none.
class Descriptor {
public:
    explicit Descriptor(int number = -1) : number_(number) {}
    Descriptor(Descriptor&& other) noexcept : number_(other.release()) {}
    Descriptor& operator=(Descriptor other) noexcept {
        std::swap(number_, other.number_);
        return *this;
    }
    ~Descriptor() {
        if (number_ >= 0) close(number_);
    }

    explicit operator bool() const { return number_ >= 0; }
    int get() const { return number_; }
    int release() { return std::exchange(number_, -1); }

private:
    int number_;
};

/// A chain through ai_next.
using SocketAddresses = Owned<addrinfo, freeaddrinfo>;

/// Decimal digits that give at most 65535, and nothing else.
inline std::optional<uint16_t> parsePort(std::string_view text) {
    uint16_t port = 0;
    const auto parsed = std::from_chars(text.begin(), text.end(), port);
    if (parsed.ec != std::errc() || parsed.ptr != text.end()) return std::nullopt;
    return port;
}

/// The TCP addresses of a host name or number. Answers 0, or a code for gai_strerror.
inline int resolve(const std::string& host, uint16_t port, SocketAddresses& addresses) {
    const addrinfo wanted = {.ai_flags = AI_NUMERICSERV, .ai_socktype = SOCK_STREAM};
    return getaddrinfo(host.c_str(), std::to_string(port).c_str(), &wanted, out(addresses));
}

}  // namespace kelvor
