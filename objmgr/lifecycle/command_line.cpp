#include "lifecycle/command_line.h"

#include <cstdio>

#include "ozmlib/text.h"
#include "platform/sockets.h"

namespace kelvor::objmgr {

std::optional<CommandLine> parseCommandLine(int argc, const char* const* argv) {
    if (argc == 2) return CommandLine{.settingsFile = argv[1]};
    if (argc == 4 && viewOf(argv[2]) == "build") {
        if (const auto port = parsePort(viewOf(argv[3]))) return CommandLine{argv[1], port};
    }
    std::fprintf(stderr, "Usage:  %s  <inifile name>\n", argc > 0 ? argv[0] : "kelvor");
    return std::nullopt;
}

}  // namespace kelvor::objmgr
