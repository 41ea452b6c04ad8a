/*
 * Runs the registered benchmarks, keeps their runs, and then prints one verdict line for each
 * stated target. Constructing a Ratio or a Figure appends a target to a shared list, so targets
 * declared at namespace scope are in place before main starts. main hands a collecting reporter to
 * the library, and report then asks each target to work out its figure from the kept runs. The
 * figures are read after RunSpecifiedBenchmarks has returned, because until then the reporter may
 * not hold the runs they need.
 */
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
            // A run that gave up goes to the failures and not to runs_, so it cannot lower a
            // figure.
            if (run.error_occurred) {
                failures_.emplace_back(run.benchmark_name(), run.error_message);
            } else if (run.run_type == Run::RT_Iteration) {
                // Aggregate rows, such as a mean or a deviation over repetitions, are left out
                // because least() compares single measurements.
                runs_.push_back(run);
            }
        }
    }

    /// Why a benchmark has no figure: what it said when it gave up, or that it never ran.
    std::string whyNone(const std::string& name) const {
        // Failures are searched first, since the message a benchmark gave explains more than the
        // fact that it ran.
        for (const auto& [failed, message] : failures_) {
            if (names(failed, name)) return name + ": " + message;
        }
        for (const Run& run : runs_) {
            if (names(run.benchmark_name(), name)) return name + " ran without giving this figure";
        }
        return name + " did not run (left out by the filter, or not built)";
    }

    std::optional<double> cost(const std::string& name) const {
        return least(name, [](const Run& run) {
            const auto rate = run.counters.find("items_per_second");
            // The rate is inverted into seconds for one item: 4 items per second costs 0.25.
            // Without a rate, total seconds are divided by iterations, so 0.5 s over 1000
            // iterations costs 0.0005.
            if (rate != run.counters.end()) return std::optional(1 / rate->second.value);
            return std::optional(run.real_accumulated_time / static_cast<double>(run.iterations));
        });
    }

    // Of several repetitions the smallest value counts, whichever way the bound points: with 3 and
    // 5 against "at least 4", the figure is 3 and the target is missed.
    std::optional<double> counter(const std::string& name, const std::string& counterName) const {
        return least(name, [&](const Run& run) {
            const auto found = run.counters.find(counterName);
            return found == run.counters.end() ? std::optional<double>() : std::optional(found->second.value);
        });
    }

private:
    std::optional<double> least(const std::string& name,
                                const std::function<std::optional<double>(const Run&)>& measure) const {
        std::optional<double> found;
        for (const Run& run : runs_) {
            const std::optional<double> measured =
                names(run.benchmark_name(), name) ? measure(run) : std::nullopt;
            if (measured && (!found || *measured < *found)) found = measured;
        }
        // Stays empty when no kept run has the name, or when none of those that do gives the
        // measure.
        return found;
    }

    static bool names(const std::string& benchmarkName, const std::string& name) {
        // The slash added to both sides makes names match by whole segments: "readClass/10"
        // matches "readClass/10/iterations:1" but not "readClass/100". A bare "readClass" matches
        // all its arguments, and least() then picks among them.
        return (benchmarkName + '/').starts_with(name + '/');
    }

    std::vector<Run> runs_;
    std::vector<std::pair<std::string, std::string>> failures_;  ///< Names, and what each said.
};

struct Target {
    std::string description;
    std::function<std::optional<double>(const Results&)> figure;
    Bound bound;
    /// The benchmarks, and their counters, of which the figure is made; no counter is the cost.
    std::vector<std::pair<std::string, std::string>> parts;
};

std::vector<Target>& targets() {
    // Built on first use, so a global target in another source file can register itself whatever
    // the order of static initialization.
    static std::vector<Target> all;
    return all;
}

void report(const Target& target, const Results& results) {
    const std::optional<double> figure = target.figure(results);
    if (!figure) {
        std::string reasons;
        for (const auto& [benchmark, counter] : target.parts) {
            // The parts are measured again one by one, so that a ratio names just the side that is
            // missing, or both.
            const std::optional<double> part =
                counter.empty() ? results.cost(benchmark) : results.counter(benchmark, counter);
            if (!part) reasons += (reasons.empty() ? "" : "; ") + results.whyNone(benchmark);
        }
        std::printf("no result %s: %s\n", target.description.c_str(), reasons.c_str());
        return;
    }
    const auto [upper, bound] = target.bound;
    // A figure equal to the bound counts as met.
    const bool met = upper ? *figure <= bound : *figure >= bound;
    std::printf("%-6s %8.2f  %s %-4g  %s\n", met ? "met" : "MISSED", *figure, upper ? "at most " : "at least",
                bound, target.description.c_str());
}

}  // namespace

Ratio::Ratio(std::string description, std::string measured, std::string baseline, Bound bound) {
    // Copies the names before the lambda below moves them away; swapping the two statements would
    // leave the parts with moved-from strings.
    std::vector<std::pair<std::string, std::string>> parts = {{measured, ""}, {baseline, ""}};
    auto ratio = [measured = std::move(measured), baseline = std::move(baseline)](const Results& results) {
        const std::optional<double> above = results.cost(measured);
        const std::optional<double> below = results.cost(baseline);
        return above && below ? std::optional(*above / *below) : std::nullopt;
    };
    targets().push_back({std::move(description), std::move(ratio), bound, std::move(parts)});
}

Figure::Figure(std::string description, std::string benchmark, std::string counter, Bound bound) {
    std::vector<std::pair<std::string, std::string>> parts = {{benchmark, counter}};
    auto figure = [benchmark = std::move(benchmark), counter = std::move(counter)](const Results& results) {
        return results.counter(benchmark, counter);
    };
    targets().push_back({std::move(description), std::move(figure), bound, std::move(parts)});
}

}  // namespace kelvor::bench

int main(int argc, char** argv) {
    // Takes the flags it knows out of argv, so what is left for the next check is unrecognized.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    kelvor::bench::Results results;
    benchmark::RunSpecifiedBenchmarks(&results);
    std::printf("\n");
    for (const auto& target : kelvor::bench::targets()) report(target, results);
    benchmark::Shutdown();
    return 0;
}
