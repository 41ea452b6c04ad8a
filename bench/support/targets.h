// Speed targets. A benchmark program states its targets beside its benchmarks; the shared main()
// runs the benchmarks and then prints each figure beside its target.
//
//     BENCHMARK(readClass)->Arg(10)->Arg(2000);
//     const Ratio kRead("deep read, 2000 classes against 10", "readClass/2000", "readClass/10", atMost(1.5));
//
// The cost of a benchmark is its time for one item where it calls SetItemsProcessed, else for one
// iteration; of several repetitions the cheapest counts. A name may leave out the suffixes that
// the library adds, such as "/iterations:1" and "/real_time".
#pragma once

#include <benchmark/benchmark.h>

#include <string>

namespace kelvor::bench {

struct Bound {
    bool upper;
    double value;
};

constexpr Bound atMost(double value) {
    return {true, value};
}
constexpr Bound atLeast(double value) {
    return {false, value};
}

/// A target for the cost of one benchmark divided by that of another.
struct Ratio {
    Ratio(std::string description, std::string measured, std::string baseline, Bound bound);
};

/// A target for a counter that a benchmark sets in state.counters.
struct Figure {
    Figure(std::string description, std::string benchmark, std::string counter, Bound bound);
};

}  // namespace kelvor::bench
