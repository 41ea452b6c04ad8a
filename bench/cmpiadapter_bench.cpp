// What a provider pays for each instance that it returns and each element that it sets.
#include <string>

#include "cmpiadapter/scripted_provider.h"
#include "support/model/builders.h"
#include "targets.h"

namespace kelvor::bench {
namespace {

/// Times an enumeration whose provider does `work` for state.range(0) items.
template <typename Work>
void timeProvider(benchmark::State& state, Work work) {
    test::ScriptedProvider adapter;
    const PPAProviderHandle handle = adapter.load();
    const auto count = static_cast<CMPICount>(state.range(0));
    // Captures by reference, which holds because the calls that use it are made below, while
    // adapter, work and count still exist.
    adapter.serve = [&](const test::ProbeCall& request) {
        return work(adapter.broker, request.result, count);
    };

    for (auto _ : state) {
        CIMList* instances = nullptr;
        // The timed span is the whole call through the adapter: the provider's work and the making
        // of the list that comes back.
        if (!succeeded(handle.ops->enumerateInstances(handle.provider, test::testPath(), 0, 0, 0, 0, nullptr,
                                                      nullptr, &instances)))
            state.SkipWithError("the provider failed");
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void returnInstances(benchmark::State& state) {
    timeProvider(state, [](const CMPIBroker* broker, const CMPIResult* result, CMPICount count) {
        CMPIStatus status = test::kDone;
        // Stops at the first instance that is refused. The status then goes back through the
        // adapter, and timeProvider marks the run as failed.
        for (CMPICount id = 0; id < count && status.rc == CMPI_RC_OK; ++id) {
            CMPIObjectPath* path = CMNewObjectPath(broker, "root/test", "Thing", nullptr);
            // The type code tells how many bytes to read behind the pointer, so it must match
            // CMPICount, which is an unsigned 32-bit number.
            CMAddKey(path, "Id", &id, CMPI_uint32);
            CMPIInstance* instance = CMNewInstance(broker, path, nullptr);
            CMSetProperty(instance, "Id", &id, CMPI_uint32);
            // With CMPI_chars the argument is the text itself, not the address of a variable that
            // points to it.
            CMSetProperty(instance, "Model", "A model name", CMPI_chars);
            CMSetProperty(instance, "Watts", &count, CMPI_uint32);
            status = CMReturnInstance(result, instance);
        }
        return status;
    });
}
// Without the warm-up, the one large enumeration would also pay the system for growing the heap.
BENCHMARK(returnInstances)->Arg(1'000)->Arg(100'000)->MinWarmUpTime(2)->MinTime(1);
// A result list that was walked to its end for each new instance would bring this near 100 instead
// of 1.
const Ratio kInstances("a provider's instance, among 100,000 against 1,000", "returnInstances/100000",
                       "returnInstances/1000", atMost(2));

// Returns no instance, so the time per item is that of the array alone: one count and one set for
// each element.
void fillArray(benchmark::State& state) {
    timeProvider(state, [](const CMPIBroker* broker, const CMPIResult*, CMPICount count) {
        CMPIStatus status = test::kDone;
        CMPIArray* array = CMNewArray(broker, count, CMPI_uint32, &status);
        // The status is tested first, so an array that could not be created is never asked for its
        // count.
        for (CMPICount i = 0; status.rc == CMPI_RC_OK && i < CMGetArrayCount(array, nullptr); ++i)
            status = CMSetArrayElementAt(array, i, &i, CMPI_uint32);
        return status;
    });
}
BENCHMARK(fillArray)->Arg(1'000)->Arg(100'000);
// Finding an element by walking from the first would take about 50,000 steps on average against
// 500.
const Ratio kElements("an array element set by index, among 100,000 against 1,000", "fillArray/100000",
                      "fillArray/1000", atMost(2));

/// The example's GetInstance of the device that it was given last, after state.range(0) more devices
/// have been created through it.
void exampleGetInstance(benchmark::State& state) {
    test::ScriptedProvider adapter;
    const PPAProviderHandle example = adapter.load(u"ExampleProvider");
    const auto nameOf = [](int64_t number) {
        return test::textValue(("device" + std::to_string(number)).c_str());
    };
    // With 1,000 devices the names run from device0 to device999, and device999 is the one looked
    // up below.
    for (int64_t number = 0; number < state.range(0); ++number) {
        CIMObjectPath* created = nullptr;
        CIMInstance* device = test::instanceOf("Example_Device", {test::property("Name", nameOf(number))});
        if (!succeeded(example.ops->createInstance(example.provider, test::classPath("Example_Device"),
                                                   device, &created))) {
            // Without the return, the loop would go on creating devices after the failure.
            state.SkipWithError("the example refused a device");
            return;
        }
    }
    // The last device is the worst case for a search in order of creation, so such a search would
    // show in the ratio at nearly its full factor of 100.
    CIMObjectPath* last =
        test::instancePath("Example_Device", {test::key("Name", nameOf(state.range(0) - 1))});
    for (auto _ : state) {
        CIMInstance* found = nullptr;
        if (!succeeded(example.ops->getInstance(example.provider, last, 0, 0, 0, nullptr, nullptr, &found)))
            state.SkipWithError("the device is missing");
    }
}
BENCHMARK(exampleGetInstance)->Arg(1'000)->Arg(100'000);
// Only the lookup is timed; the devices are created before the loop.
const Ratio kExampleDevice("the example's GetInstance, among 100,000 devices against 1,000",
                           "exampleGetInstance/100000", "exampleGetInstance/1000", atMost(2));

}  // namespace
}  // namespace kelvor::bench
