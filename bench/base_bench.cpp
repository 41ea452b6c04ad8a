// A serialized element of many fields must cost in proportion to its fields, both ways.
#include "ozmlib.h"
#include "targets.h"

namespace kelvor::bench {
namespace {

// Each field is the eight bytes of its own index.
OwnedSerializer fieldsOf(int64_t count) {
    OwnedSerializer serializer;
    ozmSerializerCreate(out(serializer));
    for (int64_t i = 0; i < count; ++i) ozmSerializerInsert(serializer.get(), &i, sizeof i);
    return serializer;
}

void insertFields(benchmark::State& state) {
    // Creating and releasing the serializer is timed too, but spread over at least 1000 fields.
    for (auto _ : state) benchmark::DoNotOptimize(fieldsOf(state.range(0)));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(insertFields)->Arg(1000)->Arg(100000);
// Items are fields, so the two sizes compare by the cost of one. An append that copied all earlier
// fields would come out near 100.
const Ratio kInsert("a field appended among 100000 against among 1000", "insertFields/100000",
                    "insertFields/1000", atMost(1.5));

void readFieldsInOrder(benchmark::State& state) {
    const auto count = static_cast<uint32_t>(state.range(0));
    // Filled before the loop, so that only the reads are timed.
    const OwnedSerializer serializer = fieldsOf(count);
    for (auto _ : state) {
        for (uint32_t i = 0; i < count; ++i) {
            const void* data = nullptr;
            uint32_t length = 0;
            ozmSerializerGetField(serializer.get(), i, &data, &length);
            benchmark::DoNotOptimize(data);
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(readFieldsInOrder)->Arg(1000)->Arg(100000);
// A lookup that walked from the first field would take about 50,000 steps on average against 500.
const Ratio kRead("a field read by its index among 100000 against among 1000", "readFieldsInOrder/100000",
                  "readFieldsInOrder/1000", atMost(1.5));

}  // namespace
}  // namespace kelvor::bench
