#include "fuzz/renderer_checks.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "support/erase_in_own_colours.h"
#include "support/expected_look.h"
#include "support/vterm_emulator.h"

namespace renderer_checks {
namespace {

using expected_look::ColorMatches;
using expected_look::Expected;
using expected_look::ExpectedLook;
using vterm_emulator::Emulator;

// A CSI n X (erase characters) in the bytes.
bool HasCharacterErase(const std::string& bytes) {
  for (std::size_t at = bytes.find("\x1b["); at != std::string::npos;
       at = bytes.find("\x1b[", at + 1)) {
    std::size_t end = at + 2;
    while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) {
      ++end;
    }
    if (end < bytes.size() && bytes[end] == 'X') {
      return true;
    }
  }
  return false;
}

// A colour as its bytes: its type, then its index or its red, green and blue.
static_assert(sizeof(VTermColor) == sizeof(uint32_t));
uint32_t ColourBytes(const VTermColor& colour) {
  uint32_t bytes = 0;
  std::memcpy(&bytes, &colour, sizeof bytes);
  return bytes;
}

// Whatever the look check reads of two cells but the glyph is the same: their colours byte
// for byte (so the same colours to ColorMatches), bold, underline, blink and reverse ...
bool SamePen(const VTermScreenCell& a, const VTermScreenCell& b) {
  return ColourBytes(a.fg) == ColourBytes(b.fg) && ColourBytes(a.bg) == ColourBytes(b.bg) &&
         a.attrs.bold == b.attrs.bold && a.attrs.underline == b.attrs.underline &&
         a.attrs.blink == b.attrs.blink && a.attrs.reverse == b.attrs.reverse;
}
// ... and of two looks a cell must have.
bool SamePen(const Expected& a, const Expected& b) {
  return a.fg == b.fg && a.bg == b.bg && a.bold == b.bold && a.underline == b.underline &&
         a.blink == b.blink && a.reverse == b.reverse;
}

// Memory for the emulator, kept from run to run. Each run's new emulator takes its memory
// from here rather than from the sanitizer's allocator, whose quarantine hands out fresh
// pages (faulted in and cleared) for the hundred kilobytes of cells an emulator has. The
// blocks are cleared as libvterm expects; a poisoned gap follows each, and what is not
// handed out is poisoned, so that the emulator's own memset and memmove still stop at the
// end of a block.
class EmulatorMemory {
 public:
  EmulatorMemory() : bytes_(kBytes) { ASAN_POISON_MEMORY_REGION(bytes_.data(), bytes_.size()); }
  EmulatorMemory(const EmulatorMemory&) = delete;
  EmulatorMemory& operator=(const EmulatorMemory&) = delete;
  ~EmulatorMemory() { ASAN_UNPOISON_MEMORY_REGION(bytes_.data(), bytes_.size()); }

  // Every block handed out is free again (the emulator that had them is gone).
  void Clear() {
    ASAN_POISON_MEMORY_REGION(bytes_.data(), used_);
    used_ = 0;
  }

  static VTermAllocatorFunctions functions;

 private:
  static constexpr std::size_t kBytes = std::size_t{1} << 20;  // a 30 x 100 emulator: ~110 KiB
  static constexpr std::size_t kAlign = 16;
  static constexpr std::size_t kGap = 32;

  static void* Allocate(std::size_t size, void* self) {
    auto& memory = *static_cast<EmulatorMemory*>(self);
    const std::size_t at = (memory.used_ + kAlign - 1) / kAlign * kAlign;
    if (at + size + kGap > memory.bytes_.size()) {
      return std::calloc(1, size);  // not for the sizes the fuzzer makes (30 x 100 at most)
    }
    memory.used_ = at + size + kGap;
    unsigned char* const block = memory.bytes_.data() + at;
    ASAN_UNPOISON_MEMORY_REGION(block, size);
    std::memset(block, 0, size);
    return block;
  }
  static void Free(void* block, void* self) {
    const auto& memory = *static_cast<EmulatorMemory*>(self);
    const auto* const byte = static_cast<unsigned char*>(block);
    if (byte < memory.bytes_.data() || byte >= memory.bytes_.data() + memory.bytes_.size()) {
      std::free(block);
    }
  }

  std::vector<unsigned char> bytes_;
  std::size_t used_ = 0;
};

VTermAllocatorFunctions EmulatorMemory::functions{&EmulatorMemory::Allocate, &EmulatorMemory::Free};

}  // namespace

struct Terminal::State {
  EmulatorMemory memory;  // before the emulator: it outlives it
  std::unique_ptr<Emulator> emulator;
  int rows = 0;
  int cols = 0;
  bool bce = false;
  bool ech = false;
  erase_in_own_colours::Filter own_colours;
};

void Fail(const char* what, int row, int col) {
  std::fprintf(stderr, "renderer_fuzzer: %s at %d,%d\n", what, row, col);
  std::abort();
}

Terminal::Terminal() : state_(std::make_unique<State>()) {}

Terminal::~Terminal() = default;

void Terminal::Start(int rows, int cols, bool bce, bool ech) {
  state_->emulator.reset();
  state_->memory.Clear();
  state_->emulator =
      std::make_unique<Emulator>(rows, cols, &EmulatorMemory::functions, &state_->memory);
  state_->rows = rows;
  state_->cols = cols;
  state_->bce = bce;
  state_->ech = ech;
  state_->own_colours = {};
}

void Terminal::Feed(const std::string& bytes) {
  if (!state_->ech && HasCharacterErase(bytes)) {
    Fail("CSI n X sent to a terminal without ech", 0, 0);
  }
  state_->emulator->Feed(state_->bce ? bytes : state_->own_colours(bytes));
}

void Terminal::CheckShows(const textwin::host::Page& page, textwin::host::ColorMode mode,
                          bool mono_adapter, int rows, int cols,
                          const std::vector<textwin::pc::PlaneCell>& plane) const {
  using textwin::pc::PlaneKind;
  const Emulator& emulator = *state_->emulator;
  const int shown_rows = std::min({rows, textwin::pc::kRows, state_->rows});
  const int shown_cols = std::min({cols, textwin::pc::kColumns, state_->cols});
  for (int row = 0; row < state_->rows; ++row) {
    const int inside = row < shown_rows ? shown_cols : 0;
    // The cell to the left whose pen was checked, and the look its page cell must have.
    VTermScreenCell checked{};
    Expected checked_want;
    bool any_checked = false;
    int last_cell = -1;  // the page cell `want` is the look of
    Expected want;
    bool after_whole_wide = false;  // the cell before was the first half of a wide one sent
    for (int col = 0; col < inside; ++col) {
      VTermScreenCell got;
      emulator.RawCell(row + 1, col + 1, got);
      const uint16_t cell = page.data()[row * textwin::pc::kColumns + col];
      if (cell != last_cell) {
        want = ExpectedLook(cell, mode, mono_adapter);
        last_cell = cell;
      }
      const char32_t glyph = got.chars[0] == 0 ? U' ' : static_cast<char32_t>(got.chars[0]);
      const textwin::pc::PlaneCell* entry =
          plane.empty() ? nullptr
                        : &plane[static_cast<std::size_t>(row * textwin::pc::kColumns + col)];
      if (entry != nullptr && entry->kind != PlaneKind::kNone) {
        const bool hidden = want.ch == U' ';  // the byte is '?': only a hiding look blanks it
        if (entry->kind == PlaneKind::kWideTail && after_whole_wide) {
          after_whole_wide = false;
          if (got.chars[0] != static_cast<uint32_t>(-1)) {
            Fail("a wide character is not over two cells", row, col);
          }
          continue;  // drawn in the first half's pen
        }
        const bool whole = entry->kind == PlaneKind::kWideLead && col + 1 < inside;
        const char32_t shown = hidden || entry->kind == PlaneKind::kWideTail ||
                                       (entry->kind == PlaneKind::kWideLead && !whole)
                                   ? U' '
                                   : entry->ch;
        if (glyph != shown) {
          Fail("wrong character of the plane", row, col);
        }
        after_whole_wide = whole && !hidden;
      } else if (glyph != want.ch) {
        Fail("wrong glyph", row, col);
      }
      // The same pen where the same pen is wanted passes as the checked cell did.
      if (any_checked && SamePen(want, checked_want) && SamePen(got, checked)) {
        continue;
      }
      if ((got.attrs.bold != 0) != want.bold ||
          static_cast<int>(got.attrs.underline) != (want.underline ? 1 : 0) ||
          (got.attrs.blink != 0) != want.blink || (got.attrs.reverse != 0) != want.reverse) {
        Fail("wrong bold, underline, blink or reverse", row, col);
      }
      if (!ColorMatches(got.fg, want.fg, mode, true) ||
          !ColorMatches(got.bg, want.bg, mode, false)) {
        Fail("wrong colour", row, col);
      }
      checked = got;
      checked_want = want;
      any_checked = true;
    }
    // The rest of the row, beyond the terminal or the page, holds nothing: the whole of it
    // in one look, the cell that does not only when one does.
    if (inside < state_->cols && !emulator.EmptyFrom(row + 1, inside + 1)) {
      for (int col = inside; col < state_->cols; ++col) {
        if (!emulator.Cell(row + 1, col + 1).empty) {
          Fail("written beyond the terminal or the page", row, col);
        }
      }
    }
  }
}

void FillRect(textwin::host::Page& page, int top, int left, int bottom, int right, uint16_t cell,
              bool varied) {
  uint16_t* const cells = page.data();
  for (int row = top; row <= bottom; ++row) {
    for (int col = left; col <= right; ++col) {
      const int step = varied ? row * 7 + col : 0;
      cells[row * textwin::pc::kColumns + col] =
          static_cast<uint16_t>((cell & 0xFF00) | ((cell + step) & 0xFF));
    }
  }
}

}  // namespace renderer_checks
