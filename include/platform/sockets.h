// What the layers that use the network share. Inline only: using it links nothing.
#pragma once

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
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

/// The TCP addresses of a host name or number. Answers 0, or a code for gai_strerror.
inline int resolve(const std::string& host, const std::string& port, SocketAddresses& addresses) {
    const addrinfo wanted = {.ai_flags = AI_NUMERICSERV, .ai_socktype = SOCK_STREAM};
    return getaddrinfo(host.c_str(), port.c_str(), &wanted, out(addresses));
}

/// Decimal digits that give at most 65535; getaddrinfo would wrap a larger number round.
inline bool isPortNumber(const std::string& text) {
    return !text.empty() && text.size() <= 5 && text.find_first_not_of("0123456789") == std::string::npos &&
           std::stoi(text) <= 65535;
}

}  // namespace kelvor
