#pragma once

#include <optional>
#include <string>

#include "platform/sockets.h"

namespace kelvor::indications {

struct Destination {
    std::string name;  ///< "host:port"
    SocketAddresses addresses;
    Descriptor cancelled;  ///< Once this can be read, every post gives up at once.
};

/// In words, such as "not delivered: Connection refused"; nothing for success.
using Problem = std::optional<std::string>;

/// Sends one export request on a connection of its own and reads the answer, all within 5 seconds.
Problem post(const Destination& destination, const std::string& document);

}  // namespace kelvor::indications
