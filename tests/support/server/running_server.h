#pragma once

#include <csignal>
#include <optional>
#include <string>

#include "support/server/cim_client.h"
#include "support/server/process.h"

namespace kelvor::test {

inline constexpr char kKelvord[] = KELVOR_BINARY_DIR "/bin/kelvord";
inline constexpr char kExampleNamespace[] = "root/example";
inline constexpr char kStandardNamespace[] = "root/standard";

/// The name of an instance of the class Test_Standard.
std::string standardThing(std::string_view id);

/// The example's settings with a free port, and then the given sections, whose keys override them.
std::string exampleSettings(std::string_view overrides = "");

/// kelvord on a free port and in a folder of its own. A start that fails throws.
class RunningServer {
public:
    explicit RunningServer(std::string_view settingOverrides = "");
    RunningServer(const RunningServer&) = delete;
    RunningServer& operator=(const RunningServer&) = delete;
    /// Shows what a server that has died by itself had to say.
    ~RunningServer();

    /// Answers the exit status.
    int stop(int signal = SIGTERM) { return process_->endWith(signal); }
    /// The same for a server that has been sent its signal.
    int waitForEnd() { return process_->wait(); }
    /// After stop(): on the same database, and on another port.
    void start(std::string_view settingOverrides = "", const std::function<void()>& beforeExec = {});

    /// Creates root/example with the example provider's classes.
    void loadExample() const;
    /// Creates root/standard with the classes of the provider in tests/system/providers/standard_provider.c.
    void loadStandardProvider() const;
    /// Creates a namespace with the DMTF's qualifier types and those of its classes that are wanted.
    void loadDmtfSchema(const std::string& nameSpace,
                        const std::function<bool(const std::string& classElement)>& wanted = {}) const;

    int port() const { return port_; }
    const TempDir& folder() const { return folder_; }
    const Process& process() const { return *process_; }
    CimClient client(const std::string& nameSpace = kExampleNamespace) const { return {port_, nameSpace}; }

private:
    TempDir folder_;
    std::optional<Process> process_;
    int port_ = 0;
};

}  // namespace kelvor::test
