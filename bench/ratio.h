// Benchmarks as ratios: every operation is registered together with a baseline (a memcpy or
// memset of a stated number of bytes) that runs right after it in the same process, and the
// program ends with a table of operation / baseline. The ratios are information: none is a
// pass/fail target.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace bench {

enum class Baseline { kMemcpy, kMemset };

struct Comparison {
  std::string name;  // the operation's benchmark name
  Baseline baseline = Baseline::kMemcpy;
  int bytes = 0;   // bytes the baseline moves per copy
  int copies = 1;  // baseline copies per operation (e.g. save and restore: 2)
};

// Registers the operation under comparison.name and its baseline right after it.
void Compare(const Comparison& comparison, std::function<void(benchmark::State&)> operation);

// The baseline's benchmark name for an operation.
std::string BaselineName(const Comparison& comparison);

}  // namespace bench
