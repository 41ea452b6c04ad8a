// This machine's address, from its interfaces: a name server could keep a request waiting.

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <array>

#include "ozmlib/collector.h"
#include "ozmlib/guards.h"
#include "platform/commonkit.h"

namespace kelvor::commonkit {
namespace {

using AddressText = std::array<char, INET_ADDRSTRLEN>;

bool isReachableFromOutside(const ifaddrs& interface) {
    return interface.ifa_addr && interface.ifa_addr->sa_family == AF_INET &&
           (interface.ifa_flags & (IFF_UP | IFF_LOOPBACK)) == IFF_UP;
}

AddressText findAddress() {
    AddressText text = {"127.0.0.1"};
    Owned<ifaddrs, freeifaddrs> interfaces;
    if (getifaddrs(out(interfaces)) != 0) return text;
    for (const ifaddrs* interface = interfaces.get(); interface; interface = interface->ifa_next) {
        if (!isReachableFromOutside(*interface)) continue;
        const auto* address = reinterpret_cast<const sockaddr_in*>(interface->ifa_addr);
        inet_ntop(AF_INET, &address->sin_addr, text.data(), text.size());
        break;
    }
    return text;
}

}  // namespace
}  // namespace kelvor::commonkit

char* get_system_ip() {
    using namespace kelvor;
    static const commonkit::AddressText address = commonkit::findAddress();
    void* copy = gc::allocate(address.size(), gc::Kind::PointerFree);
    return copy ? static_cast<char*>(std::memcpy(copy, address.data(), address.size())) : nullptr;
}
