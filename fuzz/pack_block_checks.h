// The cell work of pack_block_fuzzer: guarded cell arrays kept from run to run, the SaveBuffer
// pattern and the comparisons. Built without coverage instrumentation (fuzz/CMakeLists.txt),
// so that the fuzzer is steered by the routines under test alone and a check over 70,000
// cells costs no tracing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "textwin/window/window.h"

namespace pack_block_checks {

using textwin::Cell;

[[noreturn]] void Fail(const char* what, long long detail);

// A run of equal cells as the input gives them.
struct Run {
  Cell cell = 0;
  std::size_t length = 0;
};

// A cell array with guard cells on both sides. The storage is kept for the next run; what
// lies beyond the far guard is poisoned, so that a write past the guards is a fault there
// as it is past a vector of the array's own size.
class GuardedCells {
 public:
  explicit GuardedCells(std::size_t most_cells);
  GuardedCells(const GuardedCells&) = delete;
  GuardedCells& operator=(const GuardedCells&) = delete;
  ~GuardedCells();

  // count cells of fill, or the runs' cells one after another.
  void Fill(std::size_t count, Cell fill);
  void Fill(std::span<const Run> runs);
  std::span<Cell> cells() { return {storage_.data() + kGuard, size_}; }
  std::span<const Cell> cells() const { return {storage_.data() + kGuard, size_}; }
  std::size_t size() const { return size_; }
  // Fails where a guard cell beside the span was written.
  void CheckGuards() const;

 private:
  static constexpr std::size_t kGuard = 8;
  // Makes the array count cells long: guards around them, the rest poisoned.
  void Resize(std::size_t count);

  std::vector<Cell> storage_;
  std::size_t size_ = 0;
};

// The SaveBuffer filled with a pattern no packing gives by chance, and the check that every
// byte outside [first, first + length) still holds it.
void FillPattern();
void CheckPatternOutside(long long first, long long length);

// The SaveBuffer filled with bytes over and over (zero when there are none).
void FillSaveBuffer(std::span<const uint8_t> bytes);

// The first cell where a and b differ, or -1 (both the same size).
long long FirstDifference(std::span<const Cell> a, std::span<const Cell> b);

}  // namespace pack_block_checks
