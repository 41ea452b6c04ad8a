// The running server, with the example's settings, measured from a client on the loopback interface.
#include <microhttpd.h>

#include <chrono>
#include <set>

#include "requests.h"
#include "support/cimxml/dmtf_data.h"
#include "support/server/running_server.h"
#include "targets.h"

namespace kelvor::bench {
namespace {

using namespace test;

constexpr char kSchemaNamespace[] = "root/cimv2";

// ---- One instance

const std::string kGetInstance =
    xml::intrinsicCall("GetInstance", kExampleNamespace,
                       {{"InstanceName", xml::instanceName("Example_Device", "Name", "cpu0")}});

/// Started by the main thread, as it would end with the thread that starts it.
std::optional<RunningServer> example;

// Setup runs before each of several benchmark runs, so the check keeps the one server for them
// all.
void startExample(const benchmark::State&) {
    if (!example) example.emplace().loadExample();
}

/// The HTTP library, set up as in kelvord, with nothing behind it but one stored answer.
class CannedServer {
public:
    // MHD_RESPMEM_MUST_COPY makes the library keep its own copy, since body ends with the
    // constructor.
    explicit CannedServer(std::string body)
        : response_(MHD_create_response_from_buffer(body.size(), body.data(), MHD_RESPMEM_MUST_COPY)) {
        MHD_add_response_header(response_.get(), "Content-Type", "application/xml; charset=\"utf-8\"");
        MHD_add_response_header(response_.get(), "CIMOperation", "MethodResponse");
        MHD_add_response_header(response_.get(), "CIMProtocolVersion", "1.2");
        SocketAddresses loopback;
        // Port 0 lets the system pick a free port, which port() reads back.
        resolve("127.0.0.1", 0, loopback);
        daemon_.reset(MHD_start_daemon(
            MHD_USE_THREAD_PER_CONNECTION | MHD_USE_POLL_INTERNAL_THREAD | MHD_USE_ITC, 0, nullptr, nullptr,
            onRequest, response_.get(), MHD_OPTION_SOCK_ADDR, loopback->ai_addr, MHD_OPTION_END));
    }

    int port() const { return MHD_get_daemon_info(daemon_.get(), MHD_DAEMON_INFO_BIND_PORT)->port; }

private:
    // The library calls this several times for one request: first with the headers, then for each
    // part of the body, and last with a size of zero. The first call finds *begun null and sets it
    // as a marker; later ones set the size to zero to report the part as consumed. Only the last
    // call answers, so a body that arrives in one part takes three calls.
    static MHD_Result onRequest(void* response, MHD_Connection* connection, const char*, const char*,
                                const char*, const char*, size_t* bodyPartSize, void** begun) {
        if (!std::exchange(*begun, response) || std::exchange(*bodyPartSize, 0) > 0) return MHD_YES;
        return MHD_queue_response(connection, MHD_HTTP_OK, static_cast<MHD_Response*>(response));
    }

    // Declared before daemon_ and so destroyed after it: the daemon stops before the response that
    // it sends is released.
    Owned<MHD_Response, MHD_destroy_response> response_;
    Owned<MHD_Daemon, MHD_stop_daemon> daemon_;
};

/// The server's answer to the document, sent canned.
void repeatCanned(benchmark::State& state, const RunningServer& server, const std::string& document) {
    // One real exchange supplies the body, so that the canned run moves the same content without
    // the work of producing it.
    const CannedServer canned(server.client().send(document).orThrow().body);
    repeat(state, canned.port(), {document});
}

void canned(benchmark::State& state) {
    repeatCanned(state, *example, kGetInstance);
}

void getInstance(benchmark::State& state) {
    repeat(state, example->port(), {kGetInstance});
}

// Wall time is measured, as the client's own CPU time would leave out the server's work.
BENCHMARK(canned)->Setup(startExample)->UseRealTime()->Repetitions(3);
BENCHMARK(getInstance)->Setup(startExample)->UseRealTime()->Repetitions(3)->Threads(1)->Threads(8);

// The library builds this name from the settings of the registration, so a change of repetitions,
// clock or threads there must be made here too.
constexpr char kOneConnection[] = "getInstance/repeats:3/real_time/threads:1";
const Ratio kOverhead("GetInstance over HTTP, against the same bytes canned", kOneConnection, "canned",
                      atMost(4));
// The one connection comes first because times are compared: more throughput on eight makes the
// quotient larger.
const Ratio kScaling("GetInstance requests on 8 connections, against one", kOneConnection,
                     "getInstance/repeats:3/real_time/threads:8", atLeast(3));

// ---- Many instances

const RunningServer& serverWithManyDevices() {
    // Kept apart from example, whose server does not get these devices. It is filled on the first
    // call and shared by the two benchmarks below, which must call this from one thread at a time.
    static std::optional<RunningServer> server;
    if (server) return *server;
    server.emplace().loadExample();
    CimClient client = server->client();
    for (int i = 0; i < 10'000; ++i) createDevice(client, i);
    return *server;
}

void enumerateInstances(benchmark::State& state) {
    const xml::Parameters devices = {{"ClassName", xml::className("Example_Device")}};
    repeat(state, serverWithManyDevices().port(),
           {xml::intrinsicCall("EnumerateInstances", kExampleNamespace, devices)});
}

/// Nine devices in ten match.
void execQuery(benchmark::State& state) {
    // createDevice sets Watts to i % 1000, so 101 to 999 match: 899 in each thousand, or 8,990 of
    // the 10,000. Enabled is TRUE for all of these.
    const xml::Parameters query = {
        {"QueryLanguage", xml::value("DMTF:CQL")},
        {"Query", xml::value("SELECT * FROM Example_Device WHERE Watts > 100 AND Enabled = TRUE")}};
    repeat(state, serverWithManyDevices().port(),
           {xml::intrinsicCall("ExecQuery", kExampleNamespace, query)});
}

BENCHMARK(enumerateInstances)->UseRealTime()->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(execQuery)->UseRealTime()->Repetitions(3)->Unit(benchmark::kMillisecond);
const Ratio kQuery("ExecQuery over 10,000 instances, against enumerating them", "execQuery",
                   "enumerateInstances", atMost(2));

// ---- A provider's memory

/// Requests in which a provider takes and frees 100,000 blocks of 1 KB through the broker, and the
/// server's resident memory then against before.
void churnMemory(benchmark::State& state) {
    const RunningServer server;
    server.loadStandardProvider();
    CimClient client = server.client(kStandardNamespace);
    const std::string churn = xml::paramValue("Count", "uint32", "100000");
    // Comes before the first reading, so that what a first call brings in is not taken for growth.
    client.invoke("Churn", standardThing("words"), xml::paramValue("Count", "uint32", "1")).orThrow();
    const double before = server.process().residentMegabytes();
    // Ten iterations take 1,000,000 blocks, about 1 GB in all; blocks that were not given back
    // would show plainly against the limit of 1.1.
    for ([[maybe_unused]] auto _ : state) client.invoke("Churn", standardThing("words"), churn).orThrow();
    state.counters["growth"] = server.process().residentMegabytes() / before;
}
BENCHMARK(churnMemory)->UseRealTime()->Iterations(10)->Unit(benchmark::kMillisecond);
const Figure kChurn("resident memory after 100,000 cmpiStrDup and cmpiFree pairs a request, against before",
                    "churnMemory", "growth", atMost(1.1));

// ---- The DMTF schema

/// CIM_ComputerSystem, its ancestors, and the few classes that their methods refer to.
bool isNeededByComputerSystem(const std::string& classElement) {
    static const std::set<std::string> kNeeded = [] {
        std::set<std::string> needed = {"CIM_ComputerSystem"};
        const std::vector<std::string>& classes = dmtfSchema().classes;
        // Walks backwards, which relies on a superclass being listed before its subclasses: by the
        // time a class comes up, those that derive from it have already added its name.
        // CIM_ComputerSystem thus adds its superclass, which the walk meets later and follows
        // further, so one pass is enough.
        for (auto text = classes.rbegin(); text != classes.rend(); ++text) {
            const XmlElement cimClass = XmlElement::parse(*text);
            if (!needed.contains(cimClass["NAME"])) continue;
            needed.insert(cimClass["SUPERCLASS"]);
            for (const XmlElement* reference : cimClass.findAll("PARAMETER.REFERENCE"))
                needed.insert((*reference)["REFERENCECLASS"]);
        }
        return needed;
    }();
    return kNeeded.contains(XmlElement::parse(classElement)["NAME"]);
}

// LocalOnly must be FALSE for the answer to include what the class inherits, which is what makes
// the read deep.
const std::string kDeepComputerSystem = xml::intrinsicCall(
    "GetClass", kSchemaNamespace,
    {{"ClassName", xml::className("CIM_ComputerSystem")}, {"LocalOnly", xml::value("FALSE")}});

// Both variants ask for the same class and differ only in what else the server holds. The server
// is new for each run, and loading ends before repeat starts timing.
void getClass(benchmark::State& state, bool wholeSchema) {
    if (!haveDmtfData()) return state.SkipWithError("KELVOR_DMTF_DIR does not name the DMTF's data");
    const RunningServer server;
    server.loadDmtfSchema(kSchemaNamespace, wholeSchema ? nullptr : isNeededByComputerSystem);
    repeat(state, server.port(), {kDeepComputerSystem});
}

void cannedClass(benchmark::State& state) {
    if (!haveDmtfData()) return state.SkipWithError("KELVOR_DMTF_DIR does not name the DMTF's data");
    const RunningServer server;
    server.loadDmtfSchema(kSchemaNamespace);
    repeatCanned(state, server, kDeepComputerSystem);
}

void loadSchema(benchmark::State& state) {
    if (dmtfSchema().classes.empty())
        return state.SkipWithError("KELVOR_DMTF_DIR does not name the DMTF's data");
    const RunningServer server;
    // Taken after the server has started, so its launch is not counted. The counter is the time of
    // one load only because the benchmark is registered with a single iteration.
    const auto began = std::chrono::steady_clock::now();
    for ([[maybe_unused]] auto _ : state) server.loadDmtfSchema(kSchemaNamespace);
    state.counters["seconds"] =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    state.counters["megabytes"] = server.process().residentMegabytes();
}

// A fixed count keeps the library from trying out iteration counts, as each trial would start a
// server and load the classes again.
BENCHMARK_CAPTURE(getClass, ancestors, false)
    ->UseRealTime()
    ->Iterations(3000)
    ->Repetitions(2)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(getClass, schema, true)
    ->UseRealTime()
    ->Iterations(3000)
    ->Repetitions(2)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(cannedClass)->UseRealTime()->Iterations(3000)->Repetitions(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(loadSchema)->UseRealTime()->Iterations(1)->Unit(benchmark::kMillisecond);

const Ratio kGetClass("deep GetClass in the whole schema, against its ancestors alone", "getClass/schema",
                      "getClass/ancestors", atMost(1.5));
const Ratio kClassOverhead("deep GetClass of CIM_ComputerSystem, against its bytes canned", "getClass/schema",
                           "cannedClass", atMost(4));
const Figure kLoadTime("seconds to load the DMTF schema", "loadSchema", "seconds", atMost(10));
const Figure kLoadMemory("megabytes that the server then holds", "loadSchema", "megabytes", atMost(200));

}  // namespace
}  // namespace kelvor::bench
