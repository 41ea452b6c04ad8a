// Starting and stopping, with the real repository and recording modules around it.

#include <gmock/gmock.h>
#include <netinet/in.h>

#include <csignal>
#include <map>
#include <thread>

#include "cimapi.h"
#include "recording_modules.h"
#include "support/child_process.h"
#include "support/host_output.h"
#include "support/in_process/running_kelvor.h"

namespace kelvor::test {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::Not;

// The same module is named in several sections of the settings, so one recorder sees the calls for
// security, providers, indications and the adapter in a single sequence.
const std::string kRecorded = "Library = " + testModule("recording_modules") + "\n";

/// One run on the calling thread. Unless a test says otherwise, it stops as soon as it has started.
struct OneRun {
    std::string settings;  ///< Override those that name the recording modules.
    std::string failing;   ///< The entry that fails.
    // Without this stop, ozm_StartKelvor would keep running. A test that puts another action under
    // cpa_start replaces the stop and has to end the run some other way.
    std::map<std::string, std::function<void()>> during = {{"cpa_start", ozm_StopKelvor}};
    // Collects the names of the called entries in order, separated by spaces.
    std::string calls;

    int start(std::vector<const char*> arguments = {"./kelvor.ini"}) {
        // The test's own settings come last, so a section that appears again there takes
        // precedence over the lines above. The file goes into the current directory, which is why
        // the tests work in a folder of their own.
        writeFile("kelvor.ini",
                  "[Debug]\nLevel = 2\n[Repository]\nLibrary = ozmrepository\n"
                  "[Security]\nEnabled = true\n" +
                      kRecorded + "[Internal]\n" + kRecorded + "[Indications]\n" + kRecorded + "[HTTP]\n" +
                      kRecorded + settings);
        recording()->onCall = [this](const std::string& entry) {
            // The entry is recorded before it can fail, so a failing entry is still listed in
            // calls. Its action under during is then skipped, which means that a failing cpa_start
            // does not ask for a stop.
            calls += (calls.empty() ? "" : " ") + entry;
            if (entry == failing) return false;
            if (during.contains(entry)) during.at(entry)();
            return true;
        };
        // Takes the place of argv[0]. The usage message prints this name.
        arguments.insert(arguments.begin(), "program");
        return ozm_StartKelvor(static_cast<int>(arguments.size()), arguments.data());
    }
};

KelvorHandle& table() {
    return *recording()->kelvor;
}

uint32_t deliver() {
    return table().ozm_DeliverIndication(nullptr, nullptr)->code;
}

// An open repository answers this request without a path with CIM_ERR_NOT_FOUND. Any other code
// counts as closed.
bool repositoryIsOpen() {
    CIMList* namespaces = nullptr;
    return table().ozm_EnumNamespace(nullptr, 0, &namespaces)->code == CIM_ERR_NOT_FOUND;
}

TEST(Lifecycle, ASignalStopsTheModulesInOrder) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        const WorkingDir folder;
        // Signal handlers belong to the whole process, so each round gets a process of its own.
        EXPECT_EQ(inChildProcess([&] {
                      const bool underNohup = signal != SIGHUP;
                      // Set before the start, as nohup would do it. A SIGHUP that is ignored at
                      // that point must stay ignored, and otherwise it must stop the server.
                      std::signal(SIGHUP, underNohup ? SIG_IGN : SIG_DFL);
                      // Declared outside the callback because the thread has to go on after
                      // cpa_start has returned; a jthread local to the callback would be joined
                      // there.
                      std::jthread sender;
                      OneRun run;
                      run.during["cpa_start"] = [&] {
                          EXPECT_STREQ(ozm_GetIniFile(), "./kelvor.ini");
                          EXPECT_STREQ(ozm_GetIniDir(), "./");
                          sender = std::jthread([&] {
                              std::this_thread::sleep_for(50ms);
                              // By default SIGPIPE ends a process, so reaching the next line shows
                              // that it does not. raise() returns only after the signal has been
                              // handled, which makes the check of ozm_ShouldExitNow meaningful.
                              std::raise(SIGPIPE);
                              if (underNohup) std::raise(SIGHUP);
                              EXPECT_FALSE(ozm_ShouldExitNow());
                              // Unlike raise(), this addresses the process and not the calling
                              // thread, as a signal from outside would.
                              kill(getpid(), signal);
                          });
                      };
                      // The three actions fix the stages of the shutdown: enumerations may
                      // continue while indications end, must stop by the time the adapter is
                      // stopped, and the repository stays open until the providers have
                      // terminated.
                      run.during["terminateService"] = [] { EXPECT_FALSE(ozm_ShouldStopEnumerations()); };
                      run.during["cpa_stop"] = [] {
                          EXPECT_TRUE(ozm_ShouldExitNow() && ozm_ShouldStopEnumerations());
                      };
                      run.during["ppa_terminate"] = [] { EXPECT_TRUE(repositoryIsOpen()); };

                      EXPECT_EQ(run.start(), KELVOR_STOPPED_CLEANLY);
                      EXPECT_EQ(
                          run.calls,
                          "sec_initSecurity ppa_initialize initializeService start cpa_initialize cpa_start "
                          "stop terminateService cpa_stop ppa_terminate");
                      EXPECT_FALSE(repositoryIsOpen());
                      // A finished run also forgets its settings file.
                      EXPECT_EQ(ozm_GetIniFile(), nullptr);
                  }),
                  0);
    }
}

TEST(Lifecycle, TheShutdownWaitsForCountedThreadsUntilTheTimeout) {
    for (const bool threadsEnd : {true, false}) {
        const WorkingDir folder;
        EXPECT_EQ(
            inChildProcess([&] {
                constexpr int kThreads = 256;
                std::atomic<bool> ended = false;
                std::jthread worker;
                // With 600 seconds the counts return to zero long before the limit. With 1 second
                // and counts that are never given back, only the timeout can end the wait.
                OneRun run{.settings = threadsEnd ? "[Settings]\nTimeout = 600" : "[Settings]\nTimeout = 1"};
                run.during["start"] = [&] {
                    for (int i = 0; i < kThreads; ++i) ozm_IncrementWaitCount();
                    if (!threadsEnd) return;
                    worker = std::jthread([&] {
                        std::this_thread::sleep_for(100ms);
                        // Set before the first decrement. The other way round, the shutdown could
                        // reach "stop" before the flag was true.
                        ended = true;
                        for (int i = 0; i < kThreads; ++i) ozm_DecrementWaitCount();
                    });
                };
                // "stop" comes after the wait, so it finds the worker finished in the first round
                // and the timeout expired in the second.
                run.during["stop"] = [&] { EXPECT_EQ(ended, threadsEnd); };

                EXPECT_EQ(run.start(), KELVOR_STOPPED_CLEANLY);
                EXPECT_THAT(messageLog(),
                            HasSubstr(threadsEnd ? "KELVOR shutting down." : "forcing shutdown"));
            }),
            0);
    }
}

TEST(Lifecycle, AFailedStartSaysWhyAndUndoesWhatItBegan) {
    const std::string withServices = "sec_initSecurity ppa_initialize initializeService start ";
    // cpa_stop is absent: an adapter that did not start is not stopped, and only what started
    // before it is undone.
    const std::string undone = "stop terminateService ppa_terminate";
    // The cause is looked for in the host output and logged in the message log, while calls must
    // match completely. The result tells the stage that failed: -3 for the log and general
    // settings, -4 for the repository, -5 for security, -7 for the internal provider and -9 for
    // the adapter. A module whose own initialization fails gets no terminate call, as the row for
    // ppa_initialize shows. OZMsf stands for a library that loads but lacks the wanted entry
    // point.
    const struct {
        const char* settings;
        const char* failing;
        int result;
        const char* cause;
        const char* logged;
        std::string calls;
    } cases[] = {
        {"[Debug]\nBaseLogName = absent/log", "", -3, "cannot create the message log 'absent/log'", "", ""},
        {"[Debug]\nMaxLogFiles = five", "", -3,
         "[Debug] MaxLogFiles in the settings file './kelvor.ini' is 'five', but it takes a whole number", "",
         ""},
        {"[Settings]\nTimeout = 10s", "", -3,
         "[Settings] Timeout in the settings file './kelvor.ini' is '10s'", "", ""},
        {"[Repository]\nMemory = 64MiB", "", -4,
         "[Repository] Memory in the settings file './kelvor.ini' is '64MiB'", "", ""},
        {"[Repository]\nCache = none", "", -4,
         "[Repository] Cache in the settings file './kelvor.ini' is 'none'", "", ""},
        {"[Repository]\nLibrary =", "", -4, "names no [Repository] Library",
         "No repository library specified", ""},
        {"[Repository]\nLibrary = absent", "", -4, "'absent': library not found", "StartRepository", ""},
        {"[Repository]\nLibrary = OZMsf", "", -4, "lacks the entry point ozmrepOpen", "StartRepository", ""},
        // Taken for FALSE, a misspelt TRUE would let everyone in without a word.
        {"[Security]\nEnabled = yes", "", -5,
         "[Security] Enabled in the settings file './kelvor.ini' is 'yes', but it takes TRUE or FALSE",
         "Could not retrieve security setting", ""},
        {"[Security]\nEnabled = 1", "", -5, "is '1', but it takes TRUE or FALSE", "", ""},
        {"[Security]\nEnabled = on", "", -5, "is 'on', but it takes TRUE or FALSE", "", ""},
        {"[Security]\nEnabled = maybe", "", -5, "is 'maybe', but it takes TRUE or FALSE", "", ""},
        {"[Security]\nLibrary =", "", -5, "names no [Security] Library", "Security Library not specified",
         ""},
        {"[Security]\nLibrary = absent", "", -5, "library not found",
         "could not open 'absent': OZMERROR_NOT_FOUND", ""},
        {"[Security]\nLibrary = OZMsf", "", -5, "sec_initSecurity", "Unable to initialize security plugin!",
         ""},
        {"", "sec_initSecurity", -5, "did not start: told to fail", "Reason: CIM_ERR_FAILED",
         "sec_initSecurity"},
        {"[Internal]\nLibrary =", "", -7, "[Internal] Library", "No internal provider specified",
         "sec_initSecurity"},
        {"[Internal]\nLibrary = absent", "", -7, "library not found",
         "Failed to load internal provider absent", "sec_initSecurity"},
        {"[Internal]\nLibrary = OZMsf", "", -7, "ppa_initialize", "internal intialize function",
         "sec_initSecurity"},
        {"", "ppa_initialize", -7, "did not start", "Failed to initialize",
         "sec_initSecurity ppa_initialize"},
        {"[HTTP]\nLibrary = absent", "", -9, "library not found", "adapter did not start",
         withServices + undone},
        {"", "cpa_start", -9, "", "adapter did not start",
         withServices + "cpa_initialize cpa_start " + undone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.settings) + c.failing);
        const WorkingDir folder;
        EXPECT_EQ(inChildProcess([&] {
                      HostOutput output;
                      OneRun run{.settings = c.settings, .failing = c.failing};
                      EXPECT_EQ(run.start(), c.result);
                      EXPECT_THAT(output.take(), HasSubstr(c.cause));
                      EXPECT_THAT(messageLog(), HasSubstr(c.logged));
                      EXPECT_EQ(run.calls, c.calls);
                      // Runs again in the same process with plain settings. A repository or module
                      // left open by the failed start would get in the way.
                      EXPECT_EQ(OneRun().start(), KELVOR_STOPPED_CLEANLY) << "something was left open";
                  }),
                  0);
    }
}

TEST(Lifecycle, ABadCommandLineOrSettingsFileStartsNothing) {
    const WorkingDir folder;
    // The mode has to be written build in lower case and needs a port: 70000 is above the largest
    // port, 65535. start() writes kelvor.ini each time, so a missing file is not the cause of
    // these refusals.
    const std::vector<const char*> commandLines[] = {
        {},
        {"kelvor.ini", "build"},
        {"kelvor.ini", "BUILD", "80"},
        {"kelvor.ini", "build", "port"},
        {"kelvor.ini", "build", "70000"},
        {"kelvor.ini", "build", "-1"},
    };
    for (const auto& arguments : commandLines) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(OneRun().start(arguments), KELVOR_BAD_COMMAND_LINE);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Usage:  program  <inifile name>\n");
    }
    HostOutput output;
    EXPECT_EQ(OneRun().start({"absent.ini"}), KELVOR_MESSAGE_LOG_FAILED);
    EXPECT_EQ(output.take(), "cannot read the settings file 'absent.ini': No such file or directory");
    // Both kinds of failure come before the repository is touched, so no folder for it appears.
    EXPECT_FALSE(std::filesystem::exists("repository"));
}

TEST(Lifecycle, ADatabaseInUseIsReportedAsSuch) {
    const WorkingDir folder;
    const pid_t owner = fork();
    if (owner == 0) {
        OneRun run;
        // Replaces the default stop, so the owner keeps the repository open. The file tells the
        // parent that the start has got that far.
        run.during["cpa_start"] = [] { writeFile("started", ""); };
        // Leaves at once with the result of the run as exit code, without running the exit
        // handlers inherited from the test program.
        _exit(run.start());
    }
    // Waits for the file for at least 30 seconds, 3000 times 10 ms, so a failed owner cannot hang
    // the test.
    for (int i = 0; i < 3000 && !std::filesystem::exists("started"); ++i) std::this_thread::sleep_for(10ms);
    HostOutput output;
    EXPECT_EQ(OneRun{.settings = "[Debug]\nLevel = -1"}.start(), KELVOR_REPOSITORY_FAILED);
    EXPECT_THAT(output.take(), HasSubstr("in use by another process"));
    kill(owner, SIGTERM);
    EXPECT_EQ(waitForChild(owner), 0);
}

TEST(Lifecycle, BuildModeLoadsNeitherSecurityNorIndicationsAndNeedsItsPort) {
    const WorkingDir folder;
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    auto* untyped = reinterpret_cast<sockaddr*>(&address);
    // The address has no port, so the system picks a free one, and getsockname then reports which.
    // Listening on it keeps it taken for the server below.
    ASSERT_TRUE(bind(listener, untyped, size) == 0 && listen(listener, 1) == 0 &&
                getsockname(listener, untyped, &size) == 0);
    const std::string portInUse = std::to_string(ntohs(address.sin_port));

    OneRun run;
    // Build mode does not call cpa_start, so the stop is requested from an entry that it does
    // call.
    run.during["ppa_initialize"] = ozm_StopKelvor;
    EXPECT_EQ(run.start({"kelvor.ini", "build", portInUse.c_str()}), KELVOR_BUILD_ADAPTER_FAILED);
    // Security and indications leave no trace here, and the provider is still terminated after the
    // adapter fails.
    EXPECT_EQ(run.calls, "ppa_initialize ppa_terminate");
    EXPECT_FALSE(repositoryIsOpen());
    close(listener);
}

TEST(Lifecycle, ALevelOutOfRangeLogsErrorsOnly) {
    const WorkingDir folder;
    // Level 7 falls back to errors: the missing library is logged, while the ordinary start
    // message is not. A missing indication library does not prevent the start.
    EXPECT_EQ(OneRun{.settings = "[Debug]\nLevel = 7\n[Indications]\nLibrary ="}.start(),
              KELVOR_STOPPED_CLEANLY);
    EXPECT_THAT(messageLog(), HasSubstr("StartIndications - No library specified"));
    EXPECT_THAT(messageLog(), Not(HasSubstr("KELVOR Started")));
}

TEST(Security, TheModuleDecidesOnlyWhenItIsEnabled) {
    // Letter case does not matter, and an Enabled without a value turns security off, whereas a
    // value such as yes stops the start in AFailedStartSaysWhyAndUndoesWhatItBegan.
    const struct {
        const char* settings;
        bool enabled;
    } cases[] = {
        {"", true},  // Enabled = true
        {"[Security]\nEnabled = tRuE", true},
        {"[Security]\nEnabled = FALSE", false},
        {"[Security]\nEnabled = false", false},
        {"[Security]\nEnabled =", false},
    };
    for (const auto& [settings, enabled] : cases) {
        SCOPED_TRACE(settings);
        const WorkingDir folder;
        EXPECT_EQ(inChildProcess([&] {
                      // The module rejects every user, so a successful authentication can only
                      // mean that it was not asked.
                      OneRun run{.settings = settings, .failing = "sec_authenticateUser"};
                      run.during["cpa_stop"] = [&] {
                          const SECURITYFT& security = *table().security;
                          EXPECT_EQ(security.sec_authenticateUser("user", "password"), !enabled);
                          EXPECT_EQ(security.sec_authenticateRole("user", "role"), 1);
                          EXPECT_EQ(security.sec_getEncryptedPassword("user", nullptr)->code,
                                    enabled ? 0U : 7U);
                      };
                      EXPECT_EQ(run.start(), KELVOR_STOPPED_CLEANLY);
                  }),
                  0);
    }
}

TEST(Indications, AServiceThatDoesNotStartLeavesTheStubs) {
    const struct {
        const char* settings;
        const char* failing;
        const char* calls;
    } cases[] = {
        {"[Indications]\nLibrary = OZMsf", "", "ppa_initialize cpa_initialize"},
        {"", "initializeService", "ppa_initialize initializeService terminateService cpa_initialize"},
        {"", "start", "ppa_initialize initializeService start cpa_initialize"},
    };
    for (const auto& c : cases) {
        const WorkingDir folder;
        EXPECT_EQ(inChildProcess([&] {
                      OneRun run{.settings = c.settings, .failing = c.failing};
                      // The adapter is initialized after the attempt to start indications, so the
                      // table already holds the stubs here.
                      run.during["cpa_initialize"] = [] {
                          EXPECT_FALSE(table().ozm_IsIndicationServiceRunning());
                          EXPECT_EQ(viewOf(table().ozm_DeliverIndication(nullptr, nullptr)->message),
                                    u"Indication Service operation 'deliverEvent' failed: service is not "
                                    u"currently running");
                      };
                      EXPECT_EQ(run.start(), KELVOR_STOPPED_CLEANLY);
                      EXPECT_EQ(run.calls, "sec_initSecurity " + std::string(c.calls) +
                                               " cpa_start cpa_stop ppa_terminate");
                  }),
                  0);
    }
}

TEST(Indications, DeliveringFromInsideStartAndWhileStoppingDoesNotHang) {
    const WorkingDir folder;
    OneRun run;
    // The service counts as running before its start entry has returned, so a module may deliver
    // from inside it.
    run.during["start"] = [] {
        EXPECT_TRUE(table().ozm_IsIndicationServiceRunning());
        EXPECT_EQ(deliver(), CIM_ERR_SUCCESS);
        EXPECT_EQ(table().ozm_RemoveIndicationListener(nullptr)->code, CIM_ERR_SUCCESS);
    };
    // The delivery comes from another thread and is joined inside stop. If stopping held a lock
    // that delivery waits for, neither could continue.
    run.during["stop"] = [] { std::jthread([] { EXPECT_EQ(deliver(), CIM_ERR_FAILED); }).join(); };
    // Ends the process with SIGALRM after a minute if one of these calls blocks.
    alarm(60);
    EXPECT_EQ(run.start(), KELVOR_STOPPED_CLEANLY);
    EXPECT_THAT(run.calls, HasSubstr("start deliverEvent removeListener"));
}

TEST(ThreadNames, BelongToTheirThreadAndAreCopies) {
    const RunningKelvor server;
    std::string name = "a user whose name is not short";
    server->ozm_setUserName(name.c_str());
    // Overwrites the caller's buffer in place, as the length is unchanged. A stored pointer
    // instead of a copy would now show only x.
    name.assign(name.size(), 'x');
    // Passes the stored name to its own setter, which must not release the old text before it has
    // copied it.
    server->ozm_setUserName(server->ozm_getUserName());
    // A new thread starts without a user name, and the role that it sets does not reach the thread
    // outside.
    std::jthread([&] {
        EXPECT_EQ(server->ozm_getUserName(), nullptr);
        server->ozm_setRoleName("operator");
        EXPECT_STREQ(server->ozm_getRoleName(), "operator");
    }).join();

    EXPECT_STREQ(server->ozm_getUserName(), "a user whose name is not short");
    EXPECT_EQ(server->ozm_getRoleName(), nullptr);
    server->ozm_setUserName(nullptr);
    EXPECT_EQ(server->ozm_getUserName(), nullptr);
}

}  // namespace
}  // namespace kelvor::test
