// The real object manager over the real repository, inside the test's process and without HTTP.
// Link running_kelvor.
#pragma once

#include <filesystem>
#include <future>
#include <string>

#include "cmpihost.h"
#include "kelvor.h"
#include "support/files.h"

namespace kelvor::test {

/// Runs on a thread of its own while the object lives, with its database in a fresh working directory.
///
/// A process has one run. ctest gives every test a process; a test that needs a restart makes the
/// earlier runs inChildProcess, all in one folder.
///
///     RunningKelvor server({.settings = "[Internal]\nLibrary = cmpihost"});
///     server.createNamespace(u"root/test");
///     server->ozm_CreateClass(path, newClass);
class RunningKelvor {
public:
    struct Options {
        std::string settings;          ///< Lines that follow the fixture's own, and override them.
        std::filesystem::path folder;  ///< In place of the fresh one.
    };

    /// Throws when the start fails.
    explicit RunningKelvor(const Options& options = {});
    RunningKelvor(const RunningKelvor&) = delete;
    RunningKelvor& operator=(const RunningKelvor&) = delete;
    ~RunningKelvor() { stop(); }

    KelvorHandle* handle() const { return handle_; }
    KelvorHandle* operator->() const { return handle_; }

    /// Throws when that fails.
    void createNamespace(const char16_t* name) const;

    /// Unless the settings name a provider adapter, there are three providers: ScriptedInstances,
    /// ScriptedMethods and ScriptedAssociations, each of the one kind. They share this table, in
    /// which a test fills the operations that it will cause.
    static CMPIProviderIF& scripted();

    /// Waits for the shutdown, and answers what ozm_StartKelvor did.
    int stop();

private:
    WorkingDir workingDir_;
    std::shared_future<int> run_;
    KelvorHandle* handle_ = nullptr;
};

}  // namespace kelvor::test
