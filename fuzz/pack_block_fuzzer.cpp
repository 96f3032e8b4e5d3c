// PackBlock and UnpackBlock for any cells, counts and positions. A block that PackBlock
// wrote whole unpacks to exactly the cells it was made from; neither routine writes outside
// its block, past the SaveBuffer or past the cell span (guard cells on both sides), and
// UnpackBlock fills no more cells than the block holds. UnpackBlock is also run on blocks
// that are not what PackBlock wrote (any position and byte counts) for the same bounds.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz/pack_block_checks.h"
#include "textwin/window/window.h"

namespace {

using pack_block_checks::Fail;
using pack_block_checks::GuardedCells;
using pack_block_checks::Run;
using textwin::Cell;

constexpr Cell kUnfilledCell = 0xBEEF;
constexpr int kBufferBytes = 2 * textwin::kSaveBufferWords;
// Enough cells for runs longer than one run item can count (65,535).
constexpr std::size_t kMostCells = 70000;
// The byte that lets an input have such runs. A run of 65,537 cells costs the routines under
// test hundreds of times what the other inputs cost: a byte that mutations seldom make (not
// 0 or 255) keeps such inputs to a small part of the fuzzer's time.
constexpr uint8_t kLongRuns = 0xA5;
// The most cells AnyBlock unpacks into.
constexpr std::size_t kMostRoom = 3000;

// The cell arrays, made once (no allocation, no fresh pages to fault in): a run fills only
// the cells it uses.
GuardedCells& Source() {
  static GuardedCells cells(kMostCells);
  return cells;
}
GuardedCells& Target() {
  static GuardedCells cells(std::max(kMostCells + 5, kMostRoom));
  return cells;
}
// The source cells as they were before PackBlock.
std::vector<Cell>& Before() {
  static std::vector<Cell> cells(kMostCells);
  return cells;
}

// Cells as the input gives them: (cell, repeat) pairs, so long runs cost few input bytes.
void ReadCells(FuzzedDataProvider& input, bool long_runs, GuardedCells& cells) {
  static std::vector<Run> runs;
  runs.clear();
  std::size_t count = 0;
  while (input.remaining_bytes() > 0 && count < kMostCells) {
    const Cell cell = input.ConsumeIntegral<uint16_t>();
    const uint8_t repeat = input.ConsumeIntegral<uint8_t>();
    // Short runs mostly; with long runs, a repeat byte of 255 makes a run longer than one
    // run item holds.
    const std::size_t times =
        long_runs && repeat == 255 ? std::size_t{65537} : std::size_t{1} + repeat % 6;
    runs.push_back({cell, std::min(times, kMostCells - count)});
    count += runs.back().length;
  }
  cells.Fill(runs);
}

// The count handed to PackBlock: anything (negative and huge included), all the cells, or
// some of them.
int ChooseCount(int selector, int asked, std::size_t cells) {
  const auto all = static_cast<long long>(cells);
  switch (selector) {
    case 0:
      return asked;
    case 1:
      return static_cast<int>(all);
    default:
      return static_cast<int>((asked & 0x7FFFFFFF) % (all + 1));
  }
}

int ChoosePosition(FuzzedDataProvider& input) {
  switch (input.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
      return input.ConsumeIntegral<int>();
    case 1:
      return input.ConsumeIntegralInRange<int>(kBufferBytes - 64, kBufferBytes + 4);
    default:
      return input.ConsumeIntegralInRange<int>(0, kBufferBytes - 1);
  }
}

void RoundTrip(FuzzedDataProvider& input) {
  const bool long_runs = input.ConsumeIntegral<uint8_t>() == kLongRuns;
  const int position = ChoosePosition(input);
  const bool extra_room = input.ConsumeBool();
  const int selector = input.ConsumeIntegralInRange<int>(0, 3);
  const int asked = input.ConsumeIntegral<int>();
  GuardedCells& source = Source();
  ReadCells(input, long_runs, source);
  // A count beyond the cells packs only the cells there are.
  const int count =
      std::clamp(ChooseCount(selector, asked, source.size()), 0, static_cast<int>(source.size()));
  const int count_passed = selector == 0 ? asked : count;
  const std::span<Cell> before = std::span<Cell>(Before()).first(source.size());
  std::copy(source.cells().begin(), source.cells().end(), before.begin());

  pack_block_checks::FillPattern();
  const textwin::PackResult packed = textwin::PackBlock(source.cells(), count_passed, position);
  source.CheckGuards();
  if (pack_block_checks::FirstDifference(before, source.cells()) >= 0) {
    Fail("PackBlock changed its cells", count);
  }
  const long long written = static_cast<long long>(packed.attr_bytes) + packed.char_bytes;
  if (packed.attr_bytes < 0 || packed.char_bytes < 0) {
    Fail("negative byte counts", written);
  }
  if (written > 0 && (position < 0 || position + written > kBufferBytes)) {
    Fail("the block reaches outside the SaveBuffer", position);
  }
  pack_block_checks::CheckPatternOutside(position, written);

  const int whole = textwin::PackedSize(source.cells(), count_passed);
  if (written > whole) {
    Fail("more bytes written than PackedSize gives", written);
  }
  const bool complete = written == whole;
  const bool fits = position >= 0 && static_cast<long long>(position) + whole <= kBufferBytes;
  if (complete && fits) {
    // Room for the block, or more: UnpackBlock stops where the block's cells end.
    const std::size_t room = static_cast<std::size_t>(count) + (extra_room ? 5 : 0);
    GuardedCells& target = Target();
    target.Fill(room, kUnfilledCell);
    textwin::UnpackBlock(position, target.cells(), packed.attr_bytes, packed.char_bytes);
    target.CheckGuards();
    const auto unpacked = target.cells().first(static_cast<std::size_t>(count));
    if (const long long cell =
            pack_block_checks::FirstDifference(unpacked, before.first(unpacked.size()));
        cell >= 0) {
      Fail("the round trip is not exact at cell", cell);
    }
    for (std::size_t i = static_cast<std::size_t>(count); i < room; ++i) {
      if (target.cells()[i] != kUnfilledCell) {
        Fail("UnpackBlock filled a cell past the block's cells", static_cast<long long>(i));
      }
    }
  } else if (fits) {
    Fail("PackBlock cut a block short though it fits", written);
  }
  pack_block_checks::CheckPatternOutside(position,
                                         written);  // unpacking writes nothing into the buffer
}

// Any block: random SaveBuffer contents, position and byte counts, into a span of any size.
void AnyBlock(FuzzedDataProvider& input) {
  const int position = ChoosePosition(input);
  const auto attr_bytes = input.ConsumeIntegral<int16_t>();
  const auto char_bytes = input.ConsumeIntegral<int16_t>();
  const std::size_t room = input.ConsumeIntegralInRange<std::size_t>(0, kMostRoom);
  pack_block_checks::FillSaveBuffer(input.ConsumeRemainingBytes<uint8_t>());
  static std::array<uint16_t, textwin::kSaveBufferWords> copy;
  copy = textwin::Library().SaveBuffer;
  GuardedCells& target = Target();
  target.Fill(room, kUnfilledCell);
  textwin::UnpackBlock(position, target.cells(), attr_bytes, char_bytes);
  target.CheckGuards();
  if (copy != textwin::Library().SaveBuffer) {
    Fail("UnpackBlock wrote into the SaveBuffer", position);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  textwin::ResetLibrary();
  if (input.ConsumeBool()) {
    RoundTrip(input);
  } else {
    AnyBlock(input);
  }
  return 0;
}
