#pragma once

#include <cstdint>
#include <optional>

namespace kelvor::objmgr {

struct CommandLine {
    const char* settingsFile;
    std::optional<uint16_t> buildPort;  ///< Given in build mode only.
};

/// Prints the usage and answers nothing when the arguments have neither of the two forms.
std::optional<CommandLine> parseCommandLine(int argc, const char* const* argv);

}  // namespace kelvor::objmgr
