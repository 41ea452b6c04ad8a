#include "lifecycle/command_line.h"

#include <charconv>
#include <cstdio>

#include "ozmlib/text.h"

namespace kelvor::objmgr {
namespace {

std::optional<uint16_t> parsePort(std::string_view text) {
    uint16_t port = 0;
    const char* end = text.data() + text.size();
    const auto parsed = std::from_chars(text.data(), end, port);
    if (parsed.ec != std::errc() || parsed.ptr != end) return std::nullopt;
    return port;
}

}  // namespace

std::optional<CommandLine> parseCommandLine(int argc, const char* const* argv) {
    if (argc == 2) return CommandLine{.settingsFile = argv[1]};
    if (argc == 4 && viewOf(argv[2]) == "build") {
        if (const auto port = parsePort(viewOf(argv[3]))) return CommandLine{argv[1], port};
    }
    std::fprintf(stderr, "Usage:  %s  <inifile name>\n", argc > 0 ? argv[0] : "kelvor");
    return std::nullopt;
}

}  // namespace kelvor::objmgr
