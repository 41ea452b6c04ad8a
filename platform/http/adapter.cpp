// The protocol adapter for CIM-XML over HTTP: its settings, and the entries of the adapter framework.
#include <algorithm>
#include <cstdio>
#include <optional>

#include "cimapi.h"
#include "kelvor.h"
#include "listening_socket.h"
#include "platform/adapters.h"
#include "platform/settings.h"
#include "server.h"

namespace kelvor::http {
namespace {

constexpr char kLoopback[] = "127.0.0.1";
constexpr uint32_t kDefaultIdleSeconds = 60;
/// Times the idle time that a request may take to arrive whole.
constexpr uint32_t kIdleTimesPerRequest = 4;
/// Eight bodies of the largest size.
constexpr uint64_t kDefaultBodyBytes = uint64_t{256} << 20;
/// Ten deep enumerations of a large schema that slow clients read.
constexpr uint64_t kDefaultAnswerBytes = uint64_t{512} << 20;

// These defaults matter most in build mode, which sets the port alone. Reading the settings file
// replaces every member. The request limit defaults to 4 * 60 = 240 seconds.
struct Settings {
    std::string address = kLoopback;
    std::string port;
    Limits limits{kDefaultIdleSeconds, kIdleTimesPerRequest* kDefaultIdleSeconds, kDefaultBodyBytes,
                  kDefaultAnswerBytes};
};

// The first two are set by cpa_initialize and read by startListening, so the handle must stay
// valid after cpa_initialize returns. The server exists only once a start has got as far as
// creating it.
KelvorHandle* operations;
Settings settings;
std::optional<Server> server;

// The number is read as 64 bits wide, so that 65536 or -1 reaches the range check as written
// instead of wrapping round to a valid port. 0 passes.
std::optional<std::string> readPort(const char* file) {
    constexpr int64_t kDefaultPortNumber = 5988;
    const std::optional<int64_t> port = readNumberSetting(file, "HTTP", "Port", kDefaultPortNumber);
    if (!port) return std::nullopt;
    if (*port >= 0 && *port <= UINT16_MAX) return std::to_string(*port);
    ozmError(u"[HTTP] Port in the settings file '%hs' is %hs, which is not a port number", file,
             std::to_string(*port).c_str());
    return std::nullopt;
}

// Each setting is read only if the one before it could be, so a failure leaves all later ones
// empty and testing the last is enough. The idle time is tested early because the next default is
// computed from it.
std::optional<Settings> readSettings() {
    const char* file = ozm_GetIniFile();
    const auto address = readSetting(file, "HTTP", "Address", kLoopback);
    const auto port = address ? readPort(file) : std::nullopt;
    const auto idle = port ? readNumberSetting(file, "HTTP", "Timeout", kDefaultIdleSeconds) : std::nullopt;
    if (!idle) return std::nullopt;
    // Multiplied in 64 bits and then capped: a Timeout of 60 gives 240, while 2000000000 gives
    // 8000000000, which becomes 4294967295 rather than a wrapped, much shorter time.
    const uint64_t idleTimes = uint64_t{kIdleTimesPerRequest} * *idle;
    const auto request = readNumberSetting(file, "HTTP", "RequestTimeout",
                                           static_cast<uint32_t>(std::min<uint64_t>(idleTimes, UINT32_MAX)));
    // Negative sizes count as none.
    const auto bodies =
        request ? readNumberSetting(file, "HTTP", "BodyMemory", kDefaultBodyBytes) : std::nullopt;
    const auto answers =
        bodies ? readNumberSetting(file, "HTTP", "AnswerMemory", kDefaultAnswerBytes) : std::nullopt;
    if (!answers) return std::nullopt;
    return Settings{*address, *port, Limits{*idle, *request, *bodies, *answers}};
}

/// Build mode accepts everyone, so the address stays that of the loopback interface.
std::optional<Settings> buildModeSettings(const CIMInstance& adapter) {
    const auto* port = findByName<CIMProperty>(adapter.properties, u"PortNumber");
    // The type is checked last but before the union is read below, since only a uint32 value makes
    // that member the valid one.
    if (!port || !port->value || port->value->type != kTypeUint32) {
        ozmError(u"the HTTP adapter was given no port");
        return std::nullopt;
    }
    return Settings{.port = std::to_string(port->value->data.uint32)};
}

int startListening() {
    // Kept apart from 0, so that the message about memory is printed only when the guarded body
    // did not finish. The caller sees 0 for both.
    constexpr int kNoMemory = -1;
    const int started = guardedOr(kNoMemory, [] {
        std::optional<ListeningSocket> socket = listenOn(settings.address, settings.port);
        if (!socket) return 0;
        // The descriptor moves into the server, while the endpoint's text stays behind in the
        // socket for the messages below.
        const std::optional<std::string> failure =
            server.emplace(*operations, settings.limits).start(std::move(socket->descriptor));
        if (failure) {
            ozmError(u"cannot start the HTTP server on %hs: %hs", socket->endpoint.c_str(), failure->c_str());
            return 0;
        }
        std::printf("listening on http://%s\n", socket->endpoint.c_str());
        // Output to a pipe is buffered in blocks, so without this a program waiting for the line
        // might not see it while the server runs.
        std::fflush(stdout);
        return 1;
    });
    if (started == kNoMemory) ozmError(u"cannot start the HTTP server: there is no memory for it");
    return started == 1;
}

// Needs a server that startListening has created: the optional is not tested here.
void stopListening() {
    server->stop();
}

}  // namespace
}  // namespace kelvor::http

// Chooses the settings and hands out the entries, but opens no socket; that waits for cpa_start.
// On failure it returns 0 and leaves the table as it was.
int cpa_initialize(CPAFT* table, KelvorHandle* kelvor, CIMInstance* buildAdapter) {
    using namespace kelvor::http;
    return kelvor::guardedOr(0, [&] {
        const std::optional<Settings> chosen =
            buildAdapter ? buildModeSettings(*buildAdapter) : readSettings();
        if (!chosen) return 0;
        operations = kelvor;
        settings = *chosen;
        *table = {.cpa_start = startListening, .cpa_stop = stopListening};
        return 1;
    });
}
