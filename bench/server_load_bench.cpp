// The running server under load: many clients at once, the spread of their waits, and the memory that
// large answers take and give back.
#include <algorithm>
#include <chrono>
#include <thread>

#include "requests.h"
#include "support/cimxml/dmtf_data.h"
#include "support/server/running_server.h"
#include "targets.h"

namespace kelvor::bench {
namespace {

using namespace test;
using namespace std::chrono_literals;

constexpr char kSchemaNamespace[] = "root/cimv2";

std::string exampleCall(std::string_view operation, const xml::Parameters& parameters) {
    return xml::intrinsicCall(operation, kExampleNamespace, parameters);
}

const std::string kGetInstance =
    exampleCall("GetInstance", {{"InstanceName", xml::instanceName("Example_Device", "Name", "cpu0")}});
const std::string kEnumerateDevices =
    exampleCall("EnumerateInstances", {{"ClassName", xml::className("Example_Device")}});

/// The reads that a client makes: instances, associations, a query, a deep class, class names and a
/// qualifier type; the first three of the example, the others of the classes in the namespace.
std::vector<std::string> mixedReads(const std::string& nameSpace, std::string_view deepClass,
                                    const xml::Parameters& classNames, std::string_view qualifierType) {
    return {
        kEnumerateDevices,
        exampleCall("Associators", {{"ObjectName", xml::instanceName("Example_Fan", "Name", "fan1")}}),
        exampleCall("ExecQuery", {{"QueryLanguage", xml::value("DMTF:CQL")},
                                  {"Query", xml::value("SELECT * FROM Example_Device WHERE Watts > 100")}}),
        xml::intrinsicCall("GetClass", nameSpace,
                           {{"ClassName", xml::className(deepClass)}, {"LocalOnly", xml::value("FALSE")}}),
        xml::intrinsicCall("EnumerateClassNames", nameSpace, classNames),
        xml::intrinsicCall("GetQualifier", nameSpace, {{"QualifierName", xml::value(qualifierType)}})};
}

const std::vector<std::string> kExampleReads =
    mixedReads(kExampleNamespace, "Example_Fan", {{"DeepInheritance", xml::value("TRUE")}}, "Provider");
const std::vector<std::string> kSchemaReads = mixedReads(
    kSchemaNamespace, "CIM_ComputerSystem",
    {{"ClassName", xml::className("CIM_System")}, {"DeepInheritance", xml::value("TRUE")}}, "Description");

/// Started by the main thread, as it would end with the thread that starts it.
std::optional<RunningServer> server;

void startServer(const benchmark::State&) {
    if (server) return;
    server.emplace().loadExample();
    if (haveDmtfData()) server->loadDmtfSchema(kSchemaNamespace);
}

// ---- Many clients

void reads(benchmark::State& state, const std::vector<std::string>* documents) {
    if (documents == &kSchemaReads && !haveDmtfData())
        return state.SkipWithError("KELVOR_DMTF_DIR does not name the DMTF's data");
    repeat(state, server->port(), *documents);
}

void enumerateInstances(benchmark::State& state) {
    repeat(state, server->port(), {kEnumerateDevices});
}

BENCHMARK_CAPTURE(reads, example, &kExampleReads)
    ->Setup(startServer)
    ->UseRealTime()
    ->Repetitions(3)
    ->Threads(1)
    ->Threads(32);
BENCHMARK_CAPTURE(reads, schema, &kSchemaReads)
    ->Setup(startServer)
    ->UseRealTime()
    ->Repetitions(3)
    ->Threads(1)
    ->Threads(32);
BENCHMARK(enumerateInstances)->Setup(startServer)->UseRealTime()->Repetitions(3)->Threads(8)->Threads(32);

const Ratio kExampleScaling("mixed reads of the example on 32 connections, against one",
                            "reads/example/repeats:3/real_time/threads:1",
                            "reads/example/repeats:3/real_time/threads:32", atLeast(6));
const Ratio kSchemaScaling("mixed reads with the DMTF schema on 32 connections, against one",
                           "reads/schema/repeats:3/real_time/threads:1",
                           "reads/schema/repeats:3/real_time/threads:32", atLeast(6));
const Ratio kEnumerationScaling("EnumerateInstances on 32 connections, against 8",
                                "enumerateInstances/repeats:3/real_time/threads:8",
                                "enumerateInstances/repeats:3/real_time/threads:32", atLeast(1));

// ---- The repository's lock

/// The same server, but for its repository, which takes a plain mutex in place of the fair lock.
std::optional<RunningServer> plainLockServer;

void startBothServers(const benchmark::State& state) {
    startServer(state);
    if (!plainLockServer)
        plainLockServer.emplace("[Repository]\nLibrary = ozmrepository_plain_lock").loadExample();
}

/// A read that the memo does not answer, so that the repository serves it under its lock.
const std::string kGetClassWithProperties = exampleCall(
    "GetClass", {{"ClassName", xml::className("Example_Fan")},
                 {"PropertyList", "<VALUE.ARRAY><VALUE>Name</VALUE><VALUE>Watts</VALUE></VALUE.ARRAY>"}});

void lockedReads(benchmark::State& state, bool plainLock) {
    repeat(state, (plainLock ? plainLockServer : server)->port(), {kGetClassWithProperties});
}

/// The two locks in turn at each number of connections.
constexpr int kLockConnections[] = {8, 32, 64};

const bool kLockBenchmarks = [] {
    for (const int connections : kLockConnections) {
        for (const bool plainLock : {false, true}) {
            benchmark::RegisterBenchmark(plainLock ? "lockedReads/plain" : "lockedReads/fair", lockedReads,
                                         plainLock)
                ->Setup(startBothServers)
                ->UseRealTime()
                ->Repetitions(3)
                ->Threads(connections);
        }
    }
    return true;
}();

const Ratio kLockTargets[] = {
    {"GetClass with a PropertyList on 8 connections: the fair lock's time against a plain mutex's",
     "lockedReads/fair/repeats:3/real_time/threads:8", "lockedReads/plain/repeats:3/real_time/threads:8",
     atMost(1.1)},
    {"GetClass with a PropertyList on 32 connections: the fair lock's time against a plain mutex's",
     "lockedReads/fair/repeats:3/real_time/threads:32", "lockedReads/plain/repeats:3/real_time/threads:32",
     atMost(1.1)},
    {"GetClass with a PropertyList on 64 connections: the fair lock's time against a plain mutex's",
     "lockedReads/fair/repeats:3/real_time/threads:64", "lockedReads/plain/repeats:3/real_time/threads:64",
     atMost(1.1)},
};

// ---- The spread of waits

/// Each thread times its own requests; the counters are the means over the threads.
void getInstanceWaits(benchmark::State& state) {
    const std::string request = httpPost(kGetInstance);
    HttpConnection connection(server->port());
    CimAnswer{connection.exchange(request)}.orThrow();
    std::vector<double> waits;
    waits.reserve(state.max_iterations);
    for ([[maybe_unused]] auto _ : state) {
        const auto sent = std::chrono::steady_clock::now();
        if (connection.exchange(request).status() != 200) state.SkipWithError("no answer");
        waits.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - sent).count());
    }
    const auto percentile = [&](double share) {
        auto at = waits.begin() + static_cast<ptrdiff_t>(share * static_cast<double>(waits.size() - 1));
        std::nth_element(waits.begin(), at, waits.end());
        return *at;
    };
    const double median = percentile(0.5);
    const double slowest = percentile(0.99);
    using benchmark::Counter;
    state.counters["median_us"] = Counter(median, Counter::kAvgThreads);
    state.counters["p99_us"] = Counter(slowest, Counter::kAvgThreads);
    state.counters["tail"] = Counter(slowest / median, Counter::kAvgThreads);
}

BENCHMARK(getInstanceWaits)->Setup(startServer)->UseRealTime()->Iterations(20'000)->Threads(8);

const Figure kTail("99th percentile of GetInstance on 8 connections, against the median", "getInstanceWaits",
                   "tail", atMost(5));

// ---- Large answers

/// Sends small requests for a while, which gives the collector its turns.
void idle(const RunningServer& target) {
    const std::string request = httpPost(kGetInstance);
    HttpConnection connection(target.port());
    for (const auto end = std::chrono::steady_clock::now() + 3s; std::chrono::steady_clock::now() < end;)
        CimAnswer{connection.exchange(request)}.orThrow();
}

/// Ten times the one document, whose answer is large: what the first needs at its peak beyond what
/// the server held before, against the answer's size; and what the server holds after all ten and a
/// few seconds of small requests, against what it held before.
void largeAnswers(benchmark::State& state, const RunningServer& target, const std::string& document) {
    constexpr int kAnswers = 10;
    const std::string request = httpPost(document);
    HttpConnection connection(target.port());
    idle(target);
    const double before = target.process().residentMegabytes();
    double peak = 0;
    double answerMegabytes = 0;
    for ([[maybe_unused]] auto _ : state) {
        for (int i = 0; i < kAnswers; ++i) {
            if (i == 0) target.process().resetPeak();
            const CimAnswer answer{connection.exchange(request)};
            answer.orThrow();
            if (i > 0) continue;
            peak = target.process().peakResidentMegabytes();
            answerMegabytes = static_cast<double>(answer.body.size()) / 1e6;
        }
    }
    idle(target);
    const double after = target.process().residentMegabytes();
    state.counters["before_MB"] = before;
    state.counters["peak_MB"] = peak;
    state.counters["answer_MB"] = answerMegabytes;
    state.counters["after_MB"] = after;
    state.counters["peak"] = (peak - before) / answerMegabytes;
    state.counters["held"] = after / before;
}

void deepClasses(benchmark::State& state) {
    if (!haveDmtfData()) return state.SkipWithError("KELVOR_DMTF_DIR does not name the DMTF's data");
    const RunningServer schema;
    schema.loadExample();
    schema.loadDmtfSchema(kSchemaNamespace);
    largeAnswers(
        state, schema,
        xml::intrinsicCall("EnumerateClasses", kSchemaNamespace,
                           {{"DeepInheritance", xml::value("TRUE")}, {"LocalOnly", xml::value("FALSE")}}));
}

/// Created on several connections at once.
void createDevices(const RunningServer& target, int count) {
    constexpr int kConnections = 8;
    std::vector<std::jthread> creators;
    for (int first = 0; first < kConnections; ++first) {
        creators.emplace_back([&target, count, first] {
            CimClient client = target.client();
            for (int i = first; i < count; i += kConnections) createDevice(client, i);
        });
    }
}

constexpr int kDevices = 100'000;

void manyInstances(benchmark::State& state) {
    const RunningServer devices;
    devices.loadExample();
    createDevices(devices, kDevices);
    largeAnswers(state, devices, kEnumerateDevices);
}

BENCHMARK(deepClasses)->UseRealTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(manyInstances)->UseRealTime()->Iterations(1)->Unit(benchmark::kSecond);

const Figure kClassesHeld("memory after ten deep EnumerateClasses of the DMTF schema, against before",
                          "deepClasses", "held", atMost(2));
const Figure kClassesPeak("memory at the peak of one deep EnumerateClasses, against its answer",
                          "deepClasses", "peak", atMost(3));
const Figure kInstancesHeld("memory after ten EnumerateInstances of 100,000, against before", "manyInstances",
                            "held", atMost(2));
const Figure kInstancesPeak("memory at the peak of one EnumerateInstances of 100,000, against its answer",
                            "manyInstances", "peak", atMost(3));

}  // namespace
}  // namespace kelvor::bench
