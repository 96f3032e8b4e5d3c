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
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "window/window.h"

namespace {

using textwin::Cell;

[[noreturn]] void Fail(const char* what, long long detail) {
  std::fprintf(stderr, "pack_block_fuzzer: %s (%lld)\n", what, detail);
  std::abort();
}

constexpr std::size_t kGuard = 8;
constexpr Cell kGuardCell = 0xDEAD;
constexpr Cell kUnfilledCell = 0xBEEF;
constexpr int kBufferBytes = 2 * textwin::kSaveBufferWords;
// Enough cells for runs longer than one run item can count (65,535).
constexpr std::size_t kMostCells = 70000;

// A cell array with guard cells on both sides.
class GuardedCells {
 public:
  GuardedCells(std::size_t count, Cell fill) : storage_(count + 2 * kGuard, kGuardCell) {
    std::fill(storage_.begin() + kGuard, storage_.end() - kGuard, fill);
  }
  std::span<Cell> cells() { return std::span<Cell>(storage_).subspan(kGuard, size()); }
  std::size_t size() const { return storage_.size() - 2 * kGuard; }
  void CheckGuards() const {
    for (std::size_t i = 0; i < kGuard; ++i) {
      if (storage_[i] != kGuardCell || storage_[storage_.size() - 1 - i] != kGuardCell) {
        Fail("a guard cell beside the span was written", static_cast<long long>(i));
      }
    }
  }

 private:
  std::vector<Cell> storage_;
};

// The SaveBuffer filled with a pattern no packing gives by chance.
uint8_t PatternByte(int position) {
  return static_cast<uint8_t>(position * 131 + 0x5A);
}
using Buffer = std::array<uint16_t, textwin::kSaveBufferWords>;
const Buffer& Pattern() {
  static const Buffer pattern = [] {
    Buffer words{};
    for (std::size_t i = 0; i < words.size(); ++i) {
      const int at = static_cast<int>(2 * i);
      words[i] = static_cast<uint16_t>(PatternByte(at) | PatternByte(at + 1) << 8);
    }
    return words;
  }();
  return pattern;
}
void FillPattern() {
  textwin::Library().SaveBuffer = Pattern();
}

// Every SaveBuffer byte outside [first, first + length) still holds the pattern: whole words
// outside the block at once, the words the block's ends share byte by byte.
void CheckPatternOutside(long long first, long long length) {
  const Buffer& buffer = textwin::Library().SaveBuffer;
  const long long words = textwin::kSaveBufferWords;
  const long long first_word = std::clamp<long long>(first / 2, 0, words);
  const long long end_word = std::clamp<long long>((first + length + 1) / 2, first_word, words);
  const auto same = [&](long long from, long long to) {
    return from >= to || std::memcmp(buffer.data() + from, Pattern().data() + from,
                                     static_cast<std::size_t>(to - from) * 2) == 0;
  };
  if (length <= 0) {
    if (!same(0, words)) {
      Fail("a SaveBuffer byte was written though the block is empty", first);
    }
    return;
  }
  if (!same(0, first_word) || !same(end_word, words)) {
    Fail("a SaveBuffer word outside the block was written", first);
  }
  for (long long word : {first_word, end_word - 1}) {
    for (int at = static_cast<int>(2 * word); word >= 0 && word < words && at < 2 * word + 2;
         ++at) {
      if ((at < first || at >= first + length) && textwin::SaveBufferByte(at) != PatternByte(at)) {
        Fail("a SaveBuffer byte outside the block was written", at);
      }
    }
  }
}

// Cells as the input gives them: (cell, repeat) pairs, so long runs cost few input bytes.
GuardedCells ReadCells(FuzzedDataProvider& input) {
  std::vector<Cell> cells;
  while (input.remaining_bytes() > 0 && cells.size() < kMostCells) {
    const Cell cell = input.ConsumeIntegral<uint16_t>();
    const uint8_t repeat = input.ConsumeIntegral<uint8_t>();
    // Short runs mostly; a repeat byte of 255 makes a run longer than one run item holds.
    const std::size_t times = repeat == 255 ? std::size_t{65537} : std::size_t{1} + repeat % 6;
    cells.insert(cells.end(), std::min(times, kMostCells - cells.size()), cell);
  }
  GuardedCells guarded(cells.size(), 0);
  std::copy(cells.begin(), cells.end(), guarded.cells().begin());
  return guarded;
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
  const int position = ChoosePosition(input);
  const bool extra_room = input.ConsumeBool();
  const int selector = input.ConsumeIntegralInRange<int>(0, 3);
  const int asked = input.ConsumeIntegral<int>();
  GuardedCells source = ReadCells(input);
  // A count beyond the cells packs only the cells there are.
  const int count =
      std::clamp(ChooseCount(selector, asked, source.size()), 0, static_cast<int>(source.size()));
  const int count_passed = selector == 0 ? asked : count;
  const std::vector<Cell> before(source.cells().begin(), source.cells().end());

  FillPattern();
  const textwin::PackResult packed = textwin::PackBlock(source.cells(), count_passed, position);
  source.CheckGuards();
  if (!std::equal(before.begin(), before.end(), source.cells().begin())) {
    Fail("PackBlock changed its cells", count);
  }
  const long long written = static_cast<long long>(packed.attr_bytes) + packed.char_bytes;
  if (packed.attr_bytes < 0 || packed.char_bytes < 0) {
    Fail("negative byte counts", written);
  }
  if (written > 0 && (position < 0 || position + written > kBufferBytes)) {
    Fail("the block reaches outside the SaveBuffer", position);
  }
  CheckPatternOutside(position, written);

  const int whole = textwin::PackedSize(source.cells(), count_passed);
  if (written > whole) {
    Fail("more bytes written than PackedSize gives", written);
  }
  const bool complete = written == whole;
  const bool fits = position >= 0 && static_cast<long long>(position) + whole <= kBufferBytes;
  if (complete && fits) {
    // Room for the block, or more: UnpackBlock stops where the block's cells end.
    const std::size_t room = static_cast<std::size_t>(count) + (extra_room ? 5 : 0);
    GuardedCells target(room, kUnfilledCell);
    textwin::UnpackBlock(position, target.cells(), packed.attr_bytes, packed.char_bytes);
    target.CheckGuards();
    for (int i = 0; i < count; ++i) {
      if (target.cells()[static_cast<std::size_t>(i)] != before[static_cast<std::size_t>(i)]) {
        Fail("the round trip is not exact at cell", i);
      }
    }
    for (std::size_t i = static_cast<std::size_t>(count); i < room; ++i) {
      if (target.cells()[i] != kUnfilledCell) {
        Fail("UnpackBlock filled a cell past the block's cells", static_cast<long long>(i));
      }
    }
  } else if (fits) {
    Fail("PackBlock cut a block short though it fits", written);
  }
  CheckPatternOutside(position, written);  // unpacking writes nothing into the buffer
}

// Any block: random SaveBuffer contents, position and byte counts, into a span of any size.
void AnyBlock(FuzzedDataProvider& input) {
  const int position = ChoosePosition(input);
  const auto attr_bytes = input.ConsumeIntegral<int16_t>();
  const auto char_bytes = input.ConsumeIntegral<int16_t>();
  const std::size_t room = input.ConsumeIntegralInRange<std::size_t>(0, 3000);
  auto& buffer = textwin::Library().SaveBuffer;
  const std::vector<uint8_t> bytes = input.ConsumeRemainingBytes<uint8_t>();
  for (std::size_t i = 0; i < buffer.size(); ++i) {
    buffer[i] = bytes.empty() ? 0
                              : static_cast<uint16_t>(bytes[(2 * i) % bytes.size()] |
                                                      bytes[(2 * i + 1) % bytes.size()] << 8);
  }
  const auto copy = buffer;
  GuardedCells target(room, kUnfilledCell);
  textwin::UnpackBlock(position, target.cells(), attr_bytes, char_bytes);
  target.CheckGuards();
  if (copy != buffer) {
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
