#include "fuzz/window_ops_checks.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "textwin/pc/recording_host.h"  // textwin::pc::ProgramExit
#include "textwin/window/window.h"

namespace window_ops_checks {
namespace {

constexpr uint32_t kMemoryBytes = 0x100000;
constexpr uint32_t kSegmentBytes = 0x10000;
constexpr uint32_t kFirmwareFirst = 0x400;  // the firmware data area, segment 0x40
constexpr uint32_t kFirmwareEnd = 0x500;

// Whether the n bytes at a and at b are the same, 8 at a time. Neither through memcmp nor
// with the sanitizers' checks: the sanitizer's memcmp first checks the shadow of both
// ranges, and a check of each pointer step keeps the loop from being vectorised; either
// costs more than the comparison. The ranges are whole arrays: the machine's memory, the
// pages and this file's copies.
__attribute__((no_sanitize("address", "undefined"))) bool SameBytes(const uint8_t* a,
                                                                    const uint8_t* b,
                                                                    std::size_t n) {
  uint64_t differ = 0;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t x = 0;
    uint64_t y = 0;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    differ |= x ^ y;
  }
  for (; i < n; ++i) {
    differ |= a[i] ^ b[i];
  }
  return differ == 0;
}

// Whether the n bytes at a are all zero, read as SameBytes reads them.
__attribute__((no_sanitize("address", "undefined"))) bool AllZero(const uint8_t* a, std::size_t n) {
  uint64_t bits = 0;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t x = 0;
    std::memcpy(&x, a + i, 8);
    bits |= x;
  }
  for (; i < n; ++i) {
    bits |= a[i];
  }
  return bits == 0;
}

// Columns [first, end) of a row, 0-based.
struct Columns {
  int first = 0;
  int end = 0;
};

}  // namespace

void Fail(const char* what, int detail) {
  std::fprintf(stderr, "window_ops_fuzzer: %s (%d)\n", what, detail);
  std::abort();
}

QuietHost::QuietHost() {
  textwin::pc::TheMachine().Attach(this);
}

QuietHost::~QuietHost() {
  textwin::pc::TheMachine().Attach(nullptr);
}

void QuietHost::Exit(int status) {
  throw textwin::pc::ProgramExit{status};
}

void FillVariedPage(uint32_t seed, Page& page) {
  uint16_t* const cells = page.data();
  for (uint32_t i = 0; i < textwin::pc::kPageCells; ++i) {
    const uint32_t mixed = (i * 2654435761U) ^ seed;
    const bool blank = (mixed >> 7) % 3 != 0;
    cells[i] = static_cast<uint16_t>(blank ? 0x0720 : mixed >> 11);
  }
}

int ChangedOutside(const Page& before, const Page& after,
                   std::span<const textwin::pc::Rect> areas) {
  const uint16_t* const was = before.data();
  const uint16_t* const is = after.data();
  // Row by row: an unchanged row in one comparison; in a changed one, each changed cell
  // against the columns of the areas that reach the row, from the top window down (a change
  // is most often in the top one).
  std::array<Columns, textwin::kWindowTableEntries> spans{};
  for (int row = 0; row < textwin::pc::kRows; ++row) {
    const std::ptrdiff_t row_start = std::ptrdiff_t{row} * textwin::pc::kColumns;
    const uint16_t* const row_was = was + row_start;
    const uint16_t* const row_is = is + row_start;
    if (SameBytes(reinterpret_cast<const uint8_t*>(row_was),
                  reinterpret_cast<const uint8_t*>(row_is), textwin::pc::kRowBytes)) {
      continue;
    }
    std::size_t reaching = 0;
    for (auto area = areas.rbegin(); area != areas.rend(); ++area) {
      if (area->rows > 0 && area->cols > 0 && row + 1 >= area->top &&
          row + 1 < area->top + area->rows) {
        spans.data()[reaching++] = {area->left - 1, area->left - 1 + area->cols};
      }
    }
    for (int col = 0; col < textwin::pc::kColumns; ++col) {
      if (row_was[col] == row_is[col]) {
        continue;
      }
      const Columns* span = spans.data();
      const Columns* const end_span = span + reaching;
      while (span != end_span && (col < span->first || col >= span->end)) {
        ++span;
      }
      if (span == end_span) {
        return static_cast<int>(row_start) + col;
      }
    }
  }
  return -1;
}

void MemoryOutsideVideo::Take() {
  const textwin::pc::Machine& machine = textwin::pc::TheMachine();
  const uint8_t* const memory = machine.Memory().data();
  bool* const kept = kept_.data();
  for (uint32_t piece = 0; piece < kPieces; ++piece) {
    const uint32_t first = piece * kPieceBytes;
    kept[piece] = machine.StoredInto(first);
    if (kept[piece]) {
      std::memcpy(pieces_.data()[piece].data(), memory + first, kPieceBytes);
    }
  }
}

void MemoryOutsideVideo::CheckRange(uint32_t first, uint32_t end) const {
  const textwin::pc::Machine& machine = textwin::pc::TheMachine();
  const uint8_t* const memory = machine.Memory().data();
  while (first < end) {
    const uint32_t piece = first / kPieceBytes;
    const uint32_t stop = std::min(end, (piece + 1) * kPieceBytes);
    // A piece not stored into since PowerOn is as it was when taken.
    if (machine.StoredInto(first)) {
      const uint8_t* const taken =
          kept_.data()[piece] ? pieces_.data()[piece].data() + first % kPieceBytes : nullptr;
      if (taken != nullptr ? !SameBytes(memory + first, taken, stop - first)
                           : !AllZero(memory + first, stop - first)) {
        uint32_t address = first;
        while (memory[address] == (taken != nullptr ? taken[address - first] : 0)) {
          ++address;
        }
        Fail("memory outside the video segment changed at", static_cast<int>(address));
      }
    }
    first = stop;
  }
}

void MemoryOutsideVideo::CheckUnchanged(bool firmware_may_change) const {
  const uint32_t video = uint32_t{textwin::pc::TheMachine().ActiveSegment()} << 4;
  if (firmware_may_change) {
    CheckRange(0, kFirmwareFirst);
    CheckRange(kFirmwareEnd, video);
  } else {
    CheckRange(0, video);
  }
  CheckRange(video + kSegmentBytes, kMemoryBytes);
}

}  // namespace window_ops_checks
