// The JNI bridge in a virtual machine without checks, under a provider that releases nothing.
#include "support/java/java_server.h"
#include "targets.h"

namespace kelvor::bench {
namespace {

using test::java;
using test::ProbeCall;

/// Loads the provider and answers its handle.
std::string providerThat(const std::function<void(const ProbeCall&)>& serves) {
    test::startJava(test::JniChecks::Off);
    test::setProbeScript({});
    std::string handle = java("load", {test::kProbeLibrary, "Probe"});
    test::setProbeScript([serves](const ProbeCall& call) {
        serves(call);
        return CMPIStatus{};
    });
    return handle;
}

void returnDisk(const ProbeCall& call, uint32_t number) {
    const CMPIObjectPath* path = CMNewObjectPath(call.broker, "ns", "Disk", nullptr);
    CMAddKey(path, "Id", &number, CMPI_uint32);
    const CMPIInstance* disk = CMNewInstance(call.broker, path, nullptr);
    CMSetProperty(disk, "Id", &number, CMPI_uint32);
    CMSetProperty(disk, "Model", "A disk of the usual kind", CMPI_chars);
    CMReturnInstance(call.result, disk);
}

void enumerate(benchmark::State& state) {
    const auto count = static_cast<uint32_t>(state.range(0));
    const std::string provider = providerThat([count](const ProbeCall& call) {
        for (uint32_t number = 0; number < count; ++number) returnDisk(call, number);
    });
    for (auto _ : state) {
        if (java("countInstances", {provider}) != std::to_string(count))
            state.SkipWithError("instances are missing");
    }
    state.SetItemsProcessed(state.iterations() * count);
}
// The time of the whole process, since Java collects on a thread of its own.
BENCHMARK(enumerate)->Arg(1000)->Arg(100'000)->MinTime(2)->Repetitions(3)->MeasureProcessCPUTime()->Unit(
    benchmark::kMillisecond);
const Ratio kEnumerate("JNI bridge: an instance among 100,000 against one among 1,000", "enumerate/100000",
                       "enumerate/1000", atMost(2));

/// The growth of the C heap over 100,000 calls on one thread, after as many to warm up.
void getInstances(benchmark::State& state, void (*alsoDo)(const ProbeCall&)) {
    constexpr int kCalls = 100'000;
    const std::string provider = providerThat([alsoDo](const ProbeCall& call) {
        alsoDo(call);
        returnDisk(call, 1);
    });
    const auto run = [&] {
        if (java("repeatGetInstance", {provider, std::to_string(kCalls)}) != "null")
            state.SkipWithError("a call failed");
    };
    run();
    const double before = test::heapInUse();
    for (auto _ : state) run();
    state.counters["bytesPerCall"] = (test::heapInUse() - before) / kCalls;
    state.SetItemsProcessed(kCalls);
}

void readKey(const ProbeCall& call) {
    CMGetKey(call.path, "Id", nullptr);
}

// The copy that getCharPtr makes is the thread's until the provider gives it to cmpiFree.
void readKeyText(const ProbeCall& call) {
    CMGetCharPtr(CMGetKey(call.path, "Id", nullptr).value.string);
}

// Given back, the copy is taken again by the next request for memory.
void readKeyTextAndFree(const ProbeCall& call) {
    const char* text = CMGetCharPtr(CMGetKey(call.path, "Id", nullptr).value.string);
    call.broker->mft->cmpiFree(call.broker, const_cast<char*>(text));
}

BENCHMARK_CAPTURE(getInstances, objects, readKey)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(getInstances, texts, readKeyText)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(getInstances, freedTexts, readKeyTextAndFree)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
const Figure kFlat("JNI bridge: bytes that a call leaves behind", "getInstances/objects", "bytesPerCall",
                   atMost(1));
// The copy and its record stay until the thread ends: about 100 bytes for a short key.
const Figure kCopiesKept(
    "JNI bridge: bytes that a call leaves behind when it calls getCharPtr and never cmpiFree",
    "getInstances/texts", "bytesPerCall", atMost(128));
const Figure kCopiesFreed("JNI bridge: the same when it gives the text to cmpiFree",
                          "getInstances/freedTexts", "bytesPerCall", atMost(1));

}  // namespace
}  // namespace kelvor::bench
