// What grows with a long list must grow in proportion, and a log line that is off must cost nothing.
#include "cimapi.h"
#include "targets.h"

namespace kelvor::bench {
namespace {

OwnedValue stringArray(int64_t length) {
    CIMList* strings = newCIMValueList();
    for (int64_t i = 0; i < length; ++i)
        appendToList(strings, newCIMValue(kTypeString, newString("a \"text\"")));
    return own(newCIMValue(arrayOf(kTypeString), strings));
}

void printArray(benchmark::State& state) {
    const OwnedValue array = stringArray(state.range(0));
    for (auto _ : state) {
        // Declared inside the loop, so each text is given up before the next is made.
        OwnedString text;
        getCIMValueAsString(array.get(), out(text));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(printArray)->Arg(100)->Arg(10000);
const Ratio kPrint("text of an array, 10000 elements against 100", "printArray/10000", "printArray/100",
                   atMost(2));

void copyAndCompareArray(benchmark::State& state) {
    const OwnedValue array = stringArray(state.range(0));
    // The copy is a temporary that lives to the end of the statement, so the comparison may read
    // it and its release is timed as well. As both arrays have equal contents, the comparison
    // finds no difference at which it could stop early.
    for (auto _ : state) benchmark::DoNotOptimize(isCIMValueEqual(array.get(), copyOf(array.get()).get()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(copyAndCompareArray)->Arg(100)->Arg(10000);
const Ratio kCopy("copy and comparison of an array, 10000 elements against 100", "copyAndCompareArray/10000",
                  "copyAndCompareArray/100", atMost(2));

void logWhenOff(benchmark::State& state) {
    // The argument makes a string, so it must not be evaluated while the debug level is off. The
    // measurement means something only if that level is off in this process.
    for (auto _ : state) CIM_LOG(kLogDebug, u"%ls", newString(u"never made")->buffer);
}
BENCHMARK(logWhenOff);

void oneCall(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(cimGetErrorLevel());
}
BENCHMARK(oneCall);
// A bound of one getter call leaves no room for allocating the string.
const Ratio kLog("a log line that is off against one call of a getter", "logWhenOff", "oneCall", atMost(1));

}  // namespace
}  // namespace kelvor::bench
