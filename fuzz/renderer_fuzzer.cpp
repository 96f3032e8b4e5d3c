// The renderer for any page and last-sent pair, colour mode, adapter, terminal size and
// erase capabilities (bce, ech): the last-sent page is painted, then the page; both outputs
// are fed to a terminal emulator (erasing in the terminal's own colours where there is no
// bce), which must then show the page cell by cell (glyph, colours, bold, underline, blink,
// reverse) inside the terminal's size and nothing beyond it. Without ech no CSI n X is sent.
// A second encoding of the same page sends nothing.
#include <fuzzer/FuzzedDataProvider.h>
#include <vterm.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/renderer.h"
#include "host/terminal_capabilities.h"
#include "support/erase_in_own_colours.h"
#include "support/expected_look.h"
#include "support/vterm_emulator.h"

namespace {

using expected_look::ColorMatches;
using expected_look::Expected;
using expected_look::ExpectedLook;
using host::ColorMode;
using host::Page;
using vterm_emulator::Emulator;
using vterm_emulator::TermCell;

[[noreturn]] void Fail(const char* what, int row, int col) {
  std::fprintf(stderr, "renderer_fuzzer: %s at %d,%d\n", what, row, col);
  std::abort();
}

// Index of the cell at 0-based (row, col) of a page.
std::size_t CellIndex(int row, int col) {
  return static_cast<std::size_t>(row) * pc::kColumns + static_cast<std::size_t>(col);
}

// The emulator (emulator_rows x emulator_cols) shows page inside rows x cols, nothing beyond.
void CheckShows(const Emulator& emulator, int emulator_rows, int emulator_cols, const Page& page,
                ColorMode mode, bool mono_adapter, int rows, int cols) {
  for (int row = 0; row < emulator_rows; ++row) {
    for (int col = 0; col < emulator_cols; ++col) {
      const TermCell got = emulator.Cell(row + 1, col + 1);
      const bool inside = row < std::min(rows, pc::kRows) && col < std::min(cols, pc::kColumns);
      if (!inside) {
        if (!got.empty) {
          Fail("written beyond the terminal or the page", row, col);
        }
        continue;
      }
      const Expected want = ExpectedLook(page[CellIndex(row, col)], mode, mono_adapter);
      if (got.glyph != want.ch) {
        Fail("wrong glyph", row, col);
      }
      if (got.bold != want.bold || got.underline != (want.underline ? 1 : 0) ||
          got.blink != want.blink || got.reverse != want.reverse) {
        Fail("wrong bold, underline, blink or reverse", row, col);
      }
      if (!ColorMatches(got.fg, want.fg, mode, true) ||
          !ColorMatches(got.bg, want.bg, mode, false)) {
        Fail("wrong colour", row, col);
      }
    }
  }
}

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

// A page from the input: a background cell, then rectangles and single cells.
void PaintFromInput(FuzzedDataProvider& input, Page& page) {
  const int shapes = input.ConsumeIntegralInRange<int>(0, 12);
  for (int n = 0; n < shapes && input.remaining_bytes() > 0; ++n) {
    const auto cell = input.ConsumeIntegral<uint16_t>();
    if (input.ConsumeBool()) {
      page[input.ConsumeIntegralInRange<std::size_t>(0, page.size() - 1)] = cell;
      continue;
    }
    const int top = input.ConsumeIntegralInRange<int>(0, pc::kRows - 1);
    const int left = input.ConsumeIntegralInRange<int>(0, pc::kColumns - 1);
    const int bottom = input.ConsumeIntegralInRange<int>(top, pc::kRows - 1);
    const int right = input.ConsumeIntegralInRange<int>(left, pc::kColumns - 1);
    const bool varied = input.ConsumeBool();  // the characters run on from the cell's
    for (int row = top; row <= bottom; ++row) {
      for (int col = left; col <= right; ++col) {
        const int step = varied ? row * 7 + col : 0;
        page[CellIndex(row, col)] = static_cast<uint16_t>((cell & 0xFF00) | ((cell + step) & 0xFF));
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const auto mode = static_cast<ColorMode>(input.ConsumeIntegralInRange<int>(0, 3));
  host::TerminalCapabilities caps;
  caps.bce = input.ConsumeBool();
  caps.ech = input.ConsumeBool();
  const bool mono_first = input.ConsumeBool();
  const bool mono_adapter = input.ConsumeBool();
  const int rows = input.ConsumeIntegralInRange<int>(1, 30);
  const int cols = input.ConsumeIntegralInRange<int>(1, 100);
  const int emulator_rows = std::max(rows, input.ConsumeIntegralInRange<int>(1, 30));
  const int emulator_cols = std::max(cols, input.ConsumeIntegralInRange<int>(1, 100));

  Page last_sent{};
  last_sent.fill(input.ConsumeIntegral<uint16_t>());
  PaintFromInput(input, last_sent);
  Page page = last_sent;
  if (input.ConsumeBool()) {
    page.fill(input.ConsumeIntegral<uint16_t>());
  }
  PaintFromInput(input, page);

  host::Renderer renderer(mode, caps);
  renderer.SetTerminalSize(rows, cols);
  Emulator emulator(emulator_rows, emulator_cols);
  erase_in_own_colours::Filter own_colours;
  const auto feed = [&](const std::string& bytes) {
    if (!caps.ech && HasCharacterErase(bytes)) {
      Fail("CSI n X sent to a terminal without ech", 0, 0);
    }
    emulator.Feed(caps.bce ? bytes : own_colours(bytes));
  };
  feed(renderer.TakeSequence());
  feed(renderer.Encode(last_sent, mono_first));
  CheckShows(emulator, emulator_rows, emulator_cols, last_sent, mode, mono_first, rows, cols);
  feed(renderer.Encode(page, mono_adapter));
  CheckShows(emulator, emulator_rows, emulator_cols, page, mode, mono_adapter, rows, cols);
  if (!renderer.Encode(page, mono_adapter).empty()) {
    Fail("an unchanged page sends bytes", 0, 0);
  }
  return 0;
}
