/*
 * Keeps the cell arrays and the SaveBuffer in known states around a call under test, then finds
 * what the call changed. An array is sized and filled first, which also renews its guards, and
 * CheckGuards reads those guards afterwards. In the same way FillPattern has to come before the
 * call and CheckPatternOutside after it, since the check compares the shared SaveBuffer with one
 * constant pattern. A failed check prints its message and aborts the process.
 */
#include "fuzz/pack_block_checks.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace pack_block_checks {
namespace {

constexpr Cell kGuardCell = 0xDEAD;
constexpr int kBufferBytes = 2 * textwin::kSaveBufferWords;

// 131 is odd, so 256 positions in a row give 256 different bytes. Positions 0 and 1 give 0x5A and
// 0xDD, which makes word 0 of the pattern 0xDD5A.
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

}  // namespace

void Fail(const char* what, long long detail) {
  std::fprintf(stderr, "pack_block_fuzzer: %s (%lld)\n", what, detail);
  std::abort();
}

GuardedCells::GuardedCells(std::size_t most_cells) : storage_(most_cells + 2 * kGuard) {
  Resize(0);
}

GuardedCells::~GuardedCells() {
  // The vector releases its storage after this body, so the poison has to be lifted while the
  // memory is still owned here.
  ASAN_UNPOISON_MEMORY_REGION(storage_.data(), storage_.size() * sizeof(Cell));
}

void GuardedCells::Resize(std::size_t count) {
  if (count + 2 * kGuard > storage_.size()) {
    Fail("more cells than the array was made for", static_cast<long long>(count));
  }
  Cell* const first = storage_.data();
  // A smaller size set earlier may have left poison where the new cells and far guard go, so all
  // of it is lifted before the guards are written. With count 10 the guards are cells 0-7 and
  // 18-25, and poison starts at 26.
  ASAN_UNPOISON_MEMORY_REGION(first, storage_.size() * sizeof(Cell));
  size_ = count;
  std::fill(first, first + kGuard, kGuardCell);
  std::fill(first + kGuard + count, first + 2 * kGuard + count, kGuardCell);
  Cell* const end = first + 2 * kGuard + count;
  ASAN_POISON_MEMORY_REGION(end, (storage_.data() + storage_.size() - end) * sizeof(Cell));
}

void GuardedCells::Fill(std::size_t count, Cell fill) {
  Resize(count);
  std::fill(cells().begin(), cells().end(), fill);
}

void GuardedCells::Fill(std::span<const Run> runs) {
  std::size_t count = 0;
  for (const Run& run : runs) {
    count += run.length;
  }
  Resize(count);
  Cell* at = cells().data();
  for (const Run& run : runs) {
    at = std::fill_n(at, run.length, run.cell);
  }
}

void GuardedCells::CheckGuards() const {
  const Cell* const first = storage_.data();
  // The last cell of the far guard; the loop walks inwards from both ends. With size_ 0 the two
  // guards touch and this is cell 15.
  const Cell* const last = first + 2 * kGuard + size_ - 1;
  for (std::size_t i = 0; i < kGuard; ++i) {
    if (first[i] != kGuardCell || last[-static_cast<std::ptrdiff_t>(i)] != kGuardCell) {
      Fail("a guard cell beside the span was written", static_cast<long long>(i));
    }
  }
}

void FillPattern() {
  textwin::Library().SaveBuffer = Pattern();
}

// Whole words outside the block at once, the words the block's ends share byte by byte.
void CheckPatternOutside(long long first, long long length) {
  const Buffer& buffer = textwin::Library().SaveBuffer;
  const long long words = textwin::kSaveBufferWords;
  // For first 3 and length 4 (bytes 3 to 6) these are words 1 and 4. Words 0 and 4 onwards are
  // compared whole, then bytes 2 and 7 singly in words 1 and 3.
  const long long first_word = std::clamp<long long>(first / 2, 0, words);
  const long long end_word = std::clamp<long long>((first + length + 1) / 2, first_word, words);
  const auto same = [&](long long from, long long to) {
    return from >= to || std::memcmp(buffer.data() + from, Pattern().data() + from,
                                     static_cast<std::size_t>(to - from) * 2) == 0;
  };
  // With no block, first may be any number, even negative, so the whole buffer must still match.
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

// Word i holds bytes 2i and 2i + 1 of the repeated bytes, low byte first: in a little-endian
// word array that is the bytes themselves, laid end to end.
void FillSaveBuffer(std::span<const uint8_t> bytes) {
  static_assert(std::endian::native == std::endian::little);
  auto& buffer = textwin::Library().SaveBuffer;
  auto* const out = reinterpret_cast<uint8_t*>(buffer.data());
  if (bytes.empty()) {
    std::memset(out, 0, kBufferBytes);
    return;
  }
  std::size_t filled = std::min<std::size_t>(bytes.size(), kBufferBytes);
  std::memcpy(out, bytes.data(), filled);
  // Then the bytes written so far again (a whole number of repeats), doubling each time.
  const std::size_t period = bytes.size();
  while (filled < kBufferBytes) {
    // Copying whole periods keeps the sequence in step, and a piece never exceeds filled, so
    // memcpy's ranges don't overlap. Three bytes grow to 6, 12, 24 and so on, with the last piece
    // cut at the buffer's end.
    const std::size_t repeats = filled - filled % period;
    const std::size_t piece = std::min<std::size_t>(repeats, kBufferBytes - filled);
    std::memcpy(out + filled, out, piece);
    filled += piece;
  }
}

long long FirstDifference(std::span<const Cell> a, std::span<const Cell> b) {
  // Equal spans are settled by one comparison; the cell-by-cell search runs only once a difference
  // is known to exist.
  if (std::memcmp(a.data(), b.data(), a.size_bytes()) == 0) {
    return -1;
  }
  return std::mismatch(a.begin(), a.end(), b.begin()).first - a.begin();
}

}  // namespace pack_block_checks
