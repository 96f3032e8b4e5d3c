// Runs every registered benchmark, then prints each operation's time next to its baseline's
// and their ratio (medians when --benchmark_repetitions is given).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/ratio.h"

namespace bench {
namespace {

// Source and destination of the baselines, larger than any page-sized block.
alignas(64) std::array<uint8_t, 1 << 16> baseline_source;
alignas(64) std::array<uint8_t, 1 << 16> baseline_destination;

// A function-local static is built on first use, so Compare can be called from other files' static
// initialisers, whatever order those run in.
std::vector<Comparison>& Comparisons() {
  static std::vector<Comparison> all;
  return all;
}

// c.bytes must lie between 0 and 65536, the size of each buffer. The source is filled before the
// timed loop, so that cost stays out of the figure.
void RunBaseline(benchmark::State& state, const Comparison& c) {
  baseline_source.fill(0x07);
  for (auto _ : state) {
    for (int i = 0; i < c.copies; ++i) {
      if (c.baseline == Baseline::kMemcpy) {
        std::memcpy(baseline_destination.data(), baseline_source.data(), c.bytes);
      } else {
        std::memset(baseline_destination.data(), 0x20 + i, c.bytes);
      }
      // Together these make the compiler treat the destination as read, so it can't drop the
      // copies as dead stores.
      benchmark::DoNotOptimize(baseline_destination.data());
      benchmark::ClobberMemory();
    }
  }
}

// Passes everything to the console and keeps each benchmark's time per iteration in ns:
// the median aggregate where there is one, else the single run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) {
        continue;
      }
      // run_name leaves out the aggregate suffix, so a median is stored under the same name that
      // Compare registered.
      const std::string name = run.run_name.str();
      // The multipliers are units per second: 2.5 us becomes 2.5 * 1e9 / 1e6 = 2500 ns.
      const double ns = run.GetAdjustedCPUTime() *
                        benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                        benchmark::GetTimeUnitMultiplier(run.time_unit);
      if (run.run_type == Run::RT_Aggregate) {
        if (run.aggregate_name == "median") {
          medians_[name] = ns;
        }
      } else {
        // Repetitions share one name, so a later one overwrites the earlier; Lookup tries the
        // medians first.
        singles_[name] = ns;
      }
    }
  }

  // Returns false and leaves ns untouched when the name has no stored time, as after an error.
  bool Lookup(const std::string& name, double& ns) const {
    if (auto it = medians_.find(name); it != medians_.end()) {
      ns = it->second;
      return true;
    }
    if (auto it = singles_.find(name); it != singles_.end()) {
      ns = it->second;
      return true;
    }
    return false;
  }

 private:
  std::map<std::string, double> medians_;
  std::map<std::string, double> singles_;
};

void PrintRatios(const RatioReporter& reporter) {
  std::printf("\n%-52s %11s %-26s %11s %8s\n", "operation", "ns", "baseline", "ns", "ratio");
  for (const Comparison& c : Comparisons()) {
    double op = 0;
    double base = 0;
    // A row needs both times; a filter on the command line or a skipped benchmark can leave one
    // out.
    if (!reporter.Lookup(c.name, op) || !reporter.Lookup(BaselineName(c), base)) {
      continue;
    }
    // For 1596 bytes and two copies the label reads "memcpy 1596 B x2".
    const std::string label = std::string(c.baseline == Baseline::kMemcpy ? "memcpy " : "memset ") +
                              std::to_string(c.bytes) + " B" +
                              (c.copies > 1 ? " x" + std::to_string(c.copies) : "");
    // 300 ns against 120 ns gives 2.50; a baseline time of zero gives 0 instead of a division by
    // zero.
    const double ratio = base > 0 ? op / base : 0;
    std::printf("%-52s %11.1f %-26s %11.1f %8.2f\n", c.name.c_str(), op, label.c_str(), base,
                ratio);
  }
}

}  // namespace

// Compare registers under this name and PrintRatios looks it up, so both must get it from here.
std::string BaselineName(const Comparison& comparison) {
  return comparison.name + "/baseline";
}

void Compare(const Comparison& comparison, std::function<void(benchmark::State&)> operation) {
  Comparisons().push_back(comparison);
  benchmark::RegisterBenchmark(comparison.name.c_str(), std::move(operation));
  // The lambda holds its own copy of comparison, because it runs long after the caller's object
  // may be gone.
  benchmark::RegisterBenchmark(
      BaselineName(comparison).c_str(),
      [comparison](benchmark::State& state) { RunBaseline(state, comparison); });
}

}  // namespace bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Must follow the run, which fills the reporter's maps.
  bench::PrintRatios(reporter);
  benchmark::Shutdown();
  return 0;
}
