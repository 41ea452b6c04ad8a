#pragma once

#include <optional>
#include <string>

#include "platform/sockets.h"

namespace kelvor::http {

struct ListeningSocket {
    Descriptor descriptor;
    std::string endpoint;  ///< As in a URL, and with the port that the system chose for port 0.
};

/// Nothing, after reporting the cause through ozmError, when it cannot be had.
std::optional<ListeningSocket> listenOn(const std::string& address, const std::string& port);

}  // namespace kelvor::http
