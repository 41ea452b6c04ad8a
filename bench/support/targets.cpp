#include "targets.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace kelvor::bench {
namespace {

using Run = benchmark::BenchmarkReporter::Run;

/// Prints as usual and keeps the runs.
class Results : public benchmark::ConsoleReporter {
public:
    Results() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (!run.error_occurred && run.run_type == Run::RT_Iteration) runs_.push_back(run);
        }
    }

    std::optional<double> cost(const std::string& name) const {
        return least(name, [](const Run& run) {
            const auto rate = run.counters.find("items_per_second");
            if (rate != run.counters.end()) return 1 / rate->second.value;
            return run.real_accumulated_time / static_cast<double>(run.iterations);
        });
    }

    std::optional<double> counter(const std::string& name, const std::string& counterName) const {
        return least(name, [&](const Run& run) { return run.counters.at(counterName).value; });
    }

private:
    std::optional<double> least(const std::string& name,
                                const std::function<double(const Run&)>& measure) const {
        std::optional<double> found;
        for (const Run& run : runs_) {
            if (!(run.benchmark_name() + '/').starts_with(name + '/')) continue;
            if (!found || measure(run) < *found) found = measure(run);
        }
        return found;
    }

    std::vector<Run> runs_;
};

struct Target {
    std::string description;
    std::function<std::optional<double>(const Results&)> figure;
    Bound bound;
};

std::vector<Target>& targets() {
    static std::vector<Target> all;
    return all;
}

void report(const Target& target, const Results& results) {
    const std::optional<double> figure = target.figure(results);
    if (!figure) {
        std::printf("no result %s\n", target.description.c_str());
        return;
    }
    const auto [upper, bound] = target.bound;
    const bool met = upper ? *figure <= bound : *figure >= bound;
    std::printf("%-6s %8.2f  %s %-4g  %s\n", met ? "met" : "MISSED", *figure, upper ? "at most " : "at least",
                bound, target.description.c_str());
}

}  // namespace

Ratio::Ratio(std::string description, std::string measured, std::string baseline, Bound bound) {
    auto ratio = [measured = std::move(measured), baseline = std::move(baseline)](const Results& results) {
        const std::optional<double> above = results.cost(measured);
        const std::optional<double> below = results.cost(baseline);
        return above && below ? std::optional(*above / *below) : std::nullopt;
    };
    targets().push_back({std::move(description), std::move(ratio), bound});
}

Figure::Figure(std::string description, std::string benchmark, std::string counter, Bound bound) {
    auto figure = [benchmark = std::move(benchmark), counter = std::move(counter)](const Results& results) {
        return results.counter(benchmark, counter);
    };
    targets().push_back({std::move(description), std::move(figure), bound});
}

}  // namespace kelvor::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    kelvor::bench::Results results;
    benchmark::RunSpecifiedBenchmarks(&results);
    std::printf("\n");
    for (const auto& target : kelvor::bench::targets()) report(target, results);
    benchmark::Shutdown();
    return 0;
}
