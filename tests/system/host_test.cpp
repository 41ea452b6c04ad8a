// kelvord and scripts/run as an operator meets them.
#include <gmock/gmock.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <cstring>
#include <regex>
#include <sstream>

#include "support/child_process.h"
#include "support/server/running_server.h"

namespace kelvor::test {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::Not;

// One fenced block of a Markdown document. The language is whatever follows the opening fence,
// such as "c" or "sh", and the text keeps the lines between the fences, each ended by a newline,
// so that it can be written to a file or handed to a shell as it is.
struct Block {
    std::string language;
    std::string text;
};

/// The fenced blocks of one section of a document.
std::vector<Block> blocksOf(const std::string& document, std::string_view section) {
    std::vector<Block> blocks;
    // Engaged only between an opening fence and its closing one. A block that is never closed is
    // not returned.
    std::optional<Block> open;
    bool inSection = false;
    std::istringstream lines(document);
    for (std::string line; std::getline(lines, line);) {
        // The tests on an open block come before the heading test, so a line such as "## note"
        // inside a block is kept as its text and does not end the section.
        if (open && line == "```") {
            blocks.push_back(*std::exchange(open, std::nullopt));
        } else if (open) {
            open->text += line + '\n';
        } else if (line.starts_with("## ")) {
            // The title must match exactly. A "### " line does not start with "## ", so a
            // subsection's blocks count as part of the section around it.
            inSection = line.substr(3) == section;
        } else if (inSection && line.starts_with("```")) {
            open = Block{line.substr(3), ""};
        }
    }
    return blocks;
}

// Judged by the folder of the build alone. Tests that go through scripts/run or the installed tree
// skip themselves when this is false.
bool isReleaseBuild() {
    return std::string_view(KELVOR_BINARY_DIR).ends_with("/build/release");
}

/// Whether a child of the process runs a command line that holds the text.
bool runsAChild(int parent, std::string_view command) {
    const std::string process = std::to_string(parent);
    // The kernel lists here the direct children of the main thread, as numbers separated by
    // spaces. Grandchildren are not in it.
    std::istringstream children(readFile("/proc/" + process + "/task/" + process + "/children"));
    for (int child = 0; children >> child;) {
        // The arguments in cmdline are separated by NUL bytes, not spaces, so the text searched
        // for has to lie within one argument.
        if (readFile("/proc/" + std::to_string(child) + "/cmdline").find(command) != std::string::npos)
            return true;
    }
    return false;
}

/// Whether any process works in the folder or in one below it.
bool worksIn(const std::filesystem::path& folder) {
    for (const auto& process : std::filesystem::directory_iterator("/proc")) {
        // /proc also holds entries that are no processes, and a process may end or be unreadable
        // while the loop runs. Reading the link then sets this error and the entry is passed over,
        // where the overload without it would throw.
        std::error_code gone;
        const std::filesystem::path at = std::filesystem::read_symlink(process.path() / "cwd", gone);
        if (!gone && at.string().starts_with(folder.string())) return true;
    }
    return false;
}

TEST(Host, StartsQuietlyAndKeepsItsDataOverEitherStopSignal) {
    RunningServer server;
    server.loadExample();
    // The example is loaded once, before the loop, so the request of the SIGINT turn is answered
    // from what the stop by SIGTERM left behind.
    for (const int signal : {SIGTERM, SIGINT}) {
        EXPECT_EQ(
            server.client().call("EnumerateInstances", {{"ClassName", xml::className("Example_Fan")}}).code(),
            0);
        EXPECT_EQ(server.stop(signal), 0);
        // The pattern has to match the whole output, so one line more than the address, at the
        // start or during the stop, fails the test.
        EXPECT_THAT(server.process().output(), MatchesRegex("listening on http://127\\.0\\.0\\.1:[0-9]+\n"));
        server.start();
    }
}

TEST(Host, SaysInOneLineWhyAStartFailed) {
    const RunningServer running;
    const TempDir empty;
    // Builds the cause as a regular expression, which is why the brackets are escaped. For "HTTP",
    // "Timeout", "abc" it matches: [HTTP] Timeout in the settings file 'second.ini' is 'abc', but
    // it takes a whole number.
    const auto refused = [](std::string_view section, std::string_view key, std::string_view value,
                            std::string_view takes) {
        return xml::join("\\[", section, "\\] ", key, " in the settings file 'second.ini' is '", value,
                         "', but it takes ", takes);
    };
    const struct {
        const TempDir& folder;
        std::string overrides;
        std::string cause;
    } cases[] = {
        {running.folder(), "", "database in " + running.folder().path().string() + " is in use"},
        {empty, "[HTTP]\nPort = " + std::to_string(running.port()), "the port is in use"},
        {empty, "[HTTP]\nPort = 70000", "not a port number"},
        {empty, "[Repository]\nLibrary = absent", "'absent'.*not found"},
        {empty, "[Security]\nEnabled = TRUE", "cannot read the password file"},
        // With a password file, which such a value would have left unused.
        {empty, "[Security]\nEnabled = yes\nPasswordFile = /dev/null",
         refused("Security", "Enabled", "yes", "TRUE or FALSE")},
        {empty, "[HTTP]\nTimeout = abc", refused("HTTP", "Timeout", "abc", "a whole number")},
        {empty, "[HTTP]\nBodyMemory = lots", refused("HTTP", "BodyMemory", "lots", "a whole number")},
        {empty, "[Repository]\nMemory = 64MiB", refused("Repository", "Memory", "64MiB", "a whole number")},
        {empty, "[Settings]\nTimeout = 10 s", refused("Settings", "Timeout", "10 s", "a whole number")},
    };
    for (const auto& [folder, overrides, cause] : cases) {
        // A name of its own, as the first case writes into the folder of the running server, whose
        // kelvor.ini must stay as it is.
        writeFile(folder / "second.ini", exampleSettings(overrides));
        Process second({kKelvord, "second.ini"}, folder.path());
        EXPECT_EQ(second.wait(), 1);
        // No newline may come before the last character, so the output is exactly one line that
        // holds the cause.
        EXPECT_THAT(second.output(), MatchesRegex("kelvord: [^\n]*" + cause + "[^\n]*\n"));
    }
    // The refused starts, one of them on the same database and one on the same port, have left the
    // first server working.
    EXPECT_EQ(running.client().createNamespace().code(), 0);
}

TEST(Host, SaysWhyTheHttpServerCannotStart) {
    // Few descriptors, and then one more each time, until it starts: with some, the HTTP server runs out
    // of them after the listening socket.
    std::vector<std::string> failures;
    for (rlim_t descriptors = 4; descriptors <= 64; ++descriptors) {
        const TempDir folder;
        writeFile(folder / "kelvor.ini", exampleSettings());
        Process server({kKelvord, "kelvor.ini"}, folder.path(), [descriptors] {
            // The hard limit is lowered with the soft one, so that an unprivileged server cannot
            // raise it again.
            const rlimit few{descriptors, descriptors};
            setrlimit(RLIMIT_NOFILE, &few);
        });
        if (server.waitForLine("listening on")) {
            // So few may leave none for the copy that the stop makes of the database: the stop then says
            // so and exits with 1, as for any backup that cannot be written.
            const int stopped = server.endWith(SIGTERM);
            if (stopped != 0) {
                EXPECT_EQ(stopped, 1);
                EXPECT_THAT(server.output(), testing::HasSubstr("its backup could not be written"));
            }
            break;
        }
        std::smatch found;
        // The match refers into this string, so it needs a name and has to outlive the search.
        const std::string output = server.output();
        if (std::regex_search(output, found, std::regex("cannot start the HTTP server on [^\n]*")))
            failures.push_back(found.str());
    }
    // Starts that failed for another reason are not collected. Without this check, the loop below
    // would pass on an empty list.
    ASSERT_THAT(failures, testing::Not(testing::IsEmpty()));
    for (const std::string& failure : failures)
        EXPECT_THAT(failure, MatchesRegex("cannot start the HTTP server on 127\\.0\\.0\\.1:[0-9]+: .+"));
}

/// In the calling process, which is alone in a mount namespace of its own: /dev empties, as in a chroot
/// or a container that has none. False when the system does not allow it.
bool emptyDev() {
    // A mount namespace alone takes privileges. Without them, a new user namespace made in the
    // same call can grant them.
    const bool alone = unshare(CLONE_NEWNS) == 0 || unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0;
    // The mounts are made private first. Where they are shared, as on many systems, the empty /dev
    // would otherwise spread to the namespace that this one was copied from.
    return alone && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("kelvor-test", "/dev", "tmpfs", MS_NOSUID | MS_NOEXEC, "size=64k") == 0;
}

TEST(Host, StartsAndServesWhereDevIsEmpty) {
    // Tried in a child first, since a process cannot simply undo such a change and the test itself
    // must keep its /dev.
    if (inChildProcess([] {
            if (!emptyDev()) _exit(2);
        }) != 0)
        GTEST_SKIP() << "cannot mount an empty /dev in a namespace of its own";
    RunningServer server;
    ASSERT_EQ(server.stop(), 0);
    server.start("", [] {
        if (!emptyDev()) _exit(2);
    });
    // The root link in /proc shows the file system as that process sees it, its own mounts
    // included.
    const std::string dev = "/proc/" + std::to_string(server.process().id()) + "/root/dev";
    std::error_code unreadable;  // as it may be from another user namespace
    const bool empty = std::filesystem::is_empty(dev, unreadable);
    EXPECT_TRUE(empty || unreadable);
    server.loadExample();
    EXPECT_EQ(
        server.client()
            .call("GetInstance", {{"InstanceName", xml::instanceName("Example_Device", "Name", "cpu0")}})
            .code(),
        0);
    EXPECT_EQ(server.stop(), 0);
}

TEST(Host, AnEmptyNumberOrSwitchKeepsItsDefault) {
    // Each key is present but has no value. The request below carries no login, so it succeeds
    // only if the empty Enabled leaves the login off.
    const RunningServer server(
        "[HTTP]\nTimeout =\nRequestTimeout =\nBodyMemory =\nAnswerMemory =\n[Repository]\nMemory =\nCache =\n"
        "[Settings]\nTimeout =\n[Debug]\nLevel =\nMaxLogFiles =\nFileRotateSize =\n[Security]\nEnabled =");
    server.loadExample();
    EXPECT_EQ(
        server.client().call("EnumerateInstances", {{"ClassName", xml::className("Example_Fan")}}).code(), 0)
        << "without a login";
}

TEST(Host, BuildModeAsksForNoLoginAndStaysOnLoopback) {
    const TempDir folder;
    // Both settings ask for the opposite of what the test expects. No password file is given
    // either, which an ordinary start with Enabled = TRUE refuses.
    writeFile(folder / "kelvor.ini",
              exampleSettings("[HTTP]\nAddress = 0.0.0.0\n[Security]\nEnabled = TRUE"));
    Process builder({kKelvord, "kelvor.ini", "build", "0"}, folder.path());
    const std::optional<std::string> port = builder.waitForLine("listening on http://127.0.0.1:");
    ASSERT_TRUE(port) << builder.output();
    EXPECT_EQ(CimClient(std::stoi(*port), "root/built").createNamespace().code(), 0);
    EXPECT_EQ(builder.endWith(SIGTERM), 0);
}

TEST(RunScript, ServesTheExampleOnTheFirstAndOnLaterStarts) {
    if (!isReleaseBuild()) GTEST_SKIP() << "the script runs the release build";
    const TempDir data;
    // Both turns use the same folder: the first finds it empty, the second finds what the stop by
    // SIGTERM left.
    for (const int signal : {SIGTERM, SIGINT}) {
        // An ignored signal stays ignored across exec. Were the tests run with SIGINT ignored, as
        // a background job of a shell may be, the script would inherit that, so the default is put
        // back first.
        Process script({KELVOR_SOURCE_DIR "/scripts/run", "--port", "0", "--data", "."}, data.path(),
                       [] { std::signal(SIGINT, SIG_DFL); });
        // A failed assertion leaves the test early, and so does value() when the line is missing.
        // The guard ends the script on those paths too.
        const ScopeGuard stopServer([&] { script.endWith(SIGTERM); });
        ASSERT_TRUE(script.waitForLine("ready")) << script.output();
        CimClient client(std::stoi(script.waitForLine("listening on http://127.0.0.1:").value()),
                         kExampleNamespace);
        EXPECT_THAT(client.call("EnumerateInstances", {{"ClassName", xml::className("Example_Device")}}).body,
                    HasSubstr("Example_Fan"));
        EXPECT_EQ(script.endWith(signal), 0);
        EXPECT_THAT(script.output(), Not(HasSubstr("corrupt")));
    }
}

// Before `ready`, a stop signal during the build reaches the script only when the build has ended.
TEST(RunScript, AStopSignalBeforeReadyEndsItAndLeavesNoServer) {
    if (!isReleaseBuild()) GTEST_SKIP() << "the script runs the release build";
    const struct {
        int signal;
        const char* after;  ///< The script is signalled once it has said this; empty: while it builds.
    } cases[] = {{SIGINT, ""}, {SIGTERM, ""}, {SIGINT, "ninja: "}, {SIGTERM, "ninja: "}};
    for (const auto& [signal, after] : cases) {
        SCOPED_TRACE(std::string(strsignal(signal)) + " after " + after);
        const TempDir data;
        Process script({KELVOR_SOURCE_DIR "/scripts/run", "--port", "0", "--data", "."}, data.path(),
                       [] { std::signal(SIGINT, SIG_DFL); });
        // With no text to wait for, the process list is polled until the script has its build
        // running as a child.
        ASSERT_TRUE(*after ? script.waitForLine(after).has_value() : eventually([&] {
            return runsAChild(script.id(), "scripts/build");
        })) << script.output();
        kill(script.id(), signal);
        // The shell's convention for an end by signal: 130 for SIGINT, which is 2, and 143 for
        // SIGTERM, which is 15.
        EXPECT_EQ(script.wait(), 128 + signal) << script.output();
        EXPECT_THAT(script.output(), Not(HasSubstr("ready")));
        EXPECT_FALSE(worksIn(data.path())) << "a server was left running";
        // Asked only of the cases signalled while the build runs. Once the "ninja: " line is out,
        // the script may already have gone further, so a repository is allowed there.
        EXPECT_TRUE(*after || !std::filesystem::exists(data / "repository"))
            << "nothing after the build runs";
    }
}

TEST(RunScript, RefusesAFolderInUseByNameAndLeavesItsSettingsAsTheyWere) {
    if (!isReleaseBuild()) GTEST_SKIP() << "the script runs the release build";
    const RunningServer running;
    const std::string folder = running.folder().path().string();
    const std::string settings = readFile(running.folder() / "kelvor.ini");
    // Without its lock file, the database itself is found in use, by the server that the script starts.
    for (const char* refusal : {"scripts/run: the folder ", "kelvord: the database in "}) {
        if (std::string_view(refusal).starts_with("kelvord"))
            std::filesystem::remove(running.folder() / "repository.lock");
        Process script({KELVOR_SOURCE_DIR "/scripts/run", "--port", "1", "--data", folder}, folder);
        EXPECT_EQ(script.wait(), 1);
        EXPECT_THAT(script.output(), HasSubstr(refusal + folder + " is in use"));
        EXPECT_EQ(readFile(running.folder() / "kelvor.ini"), settings);
    }
    EXPECT_EQ(running.client().createNamespace().code(), 0);
}

TEST(Readme, ItsRequestsWorkAsTheyAreWritten) {
    const RunningServer server;
    server.loadExample();
    // A sed program: within each sh block it drops the two fence lines, puts the server's port in
    // place of 5988 and prints the rest.
    const std::string shellBlocks =
        "/^```sh/,/^```$/{/^```/d;s/:5988/:" + std::to_string(server.port()) + "/;p}";
    // The argument after a bash -c command becomes its $0, so the sed program needs no quoting
    // inside the command. The inner bash stops at the first command that fails, and its status is
    // that of the pipeline.
    Process shell({"bash", "-c", R"(sed -n "$0" README.md | no_proxy='*' bash -e)", shellBlocks},
                  KELVOR_SOURCE_DIR);
    EXPECT_EQ(shell.wait(), 0);
    EXPECT_THAT(shell.output(),
                AllOf(HasSubstr("SetEnabled: 0"), HasSubstr("\"ExecQuery\""), Not(HasSubstr("<ERROR"))));
    EXPECT_EQ(server.client("root/cimv2").call("EnumerateClassNames").code(), 0);
}

// Word for word, but for the folder of the tree and the port: the guide's blocks are the provider, its
// build, the server's start and the requests.
TEST(ProviderGuide, ItsFirstFiveMinutesWorkInAnInstalledTree) {
    if (!isReleaseBuild()) GTEST_SKIP() << "the guide installs the release build";
    const TempDir work;
    const std::string tree = (work / "kelvor").string();
    Process install({"cmake", "--install", KELVOR_BINARY_DIR, "--prefix", tree}, work.path());
    ASSERT_EQ(install.wait(), 0) << install.output();
    const std::string settings = tree + "/share/kelvor/kelvor.ini";
    const std::regex defaultPort("\nPort = 5988\n");
    // A replacement that matches nothing returns the text unchanged, so the match is asserted
    // first. Otherwise the server would quietly take the fixed port.
    ASSERT_TRUE(std::regex_search(readFile(settings), defaultPort));
    writeFile(settings, std::regex_replace(readFile(settings), defaultPort, "\nPort = 0\n"));

    const std::vector<Block> blocks =
        blocksOf(readFile(KELVOR_SOURCE_DIR "/docs/writing-a-provider.md"), "Five minutes");
    // Asserted, not expected, since the blocks are used by index from here on.
    ASSERT_EQ(blocks.size(), 4U);
    ASSERT_EQ(blocks[0].language, "c");
    writeFile(work / "uptime.c", blocks[0].text);
    const std::string atTree = "kelvor=" + tree + "\n";
    const std::string build = std::regex_replace(blocks[1].text, std::regex("^kelvor=/opt/kelvor\n"), atTree);
    // Shows that the guide's line was found and replaced, as the build would otherwise look in
    // /opt/kelvor.
    ASSERT_NE(build, blocks[1].text);

    // The guide's block leaves the server as the shell's background job. The last wait keeps the
    // shell alive, and a TERM interrupts it: the trap passes the signal on, waits for the server
    // and exits with its status.
    Process server({"bash", "-ec", build + blocks[2].text + "trap 'kill %1; wait %1; exit $?' TERM\nwait\n"},
                   work.path());
    const std::optional<std::string> port = server.waitForLine("listening on http://127.0.0.1:");
    ASSERT_TRUE(port) << server.output();
    // This is a new shell, so the variable for the tree is set again. It runs without -e and its
    // status is only that of the last command, which is why the output is also searched for
    // errors.
    Process requests(
        {"bash", "-c", atTree + std::regex_replace(blocks[3].text, std::regex(":5988/"), ":" + *port + "/")},
        work.path());
    EXPECT_EQ(requests.wait(), 0);
    EXPECT_THAT(requests.output(),
                AllOf(HasSubstr(":" + *port + "/root/uptime:My_Uptime.Name=\"here\" Name=\"here\",Seconds="),
                      Not(HasSubstr("ERROR")), Not(HasSubstr("curl:"))));
    EXPECT_EQ(server.endWith(SIGTERM), 0) << server.output();
}

}  // namespace
}  // namespace kelvor::test
