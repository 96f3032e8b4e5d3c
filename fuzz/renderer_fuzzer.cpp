// The renderer for any page and last-sent pair, colour mode, adapter and terminal size: the
// last-sent page is painted, then the page; both outputs are fed to a terminal emulator,
// which must then show the page cell by cell (glyph, colours, bold, underline, blink,
// reverse) inside the terminal's size and nothing beyond it. A second encoding of the same
// page sends nothing.
#include <fuzzer/FuzzedDataProvider.h>
#include <vterm.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/cp437.h"
#include "host/renderer.h"

namespace {

using host::ColorMode;
using host::Page;

[[noreturn]] void Fail(const char* what, int row, int col) {
  std::fprintf(stderr, "renderer_fuzzer: %s at %d,%d\n", what, row, col);
  std::abort();
}

// The VGA palette by CGA index, and perceived brightness (ITU-R 601 weights).
constexpr uint8_t kVga[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};
constexpr int Luma(int cga) {
  return 299 * kVga[cga][0] + 587 * kVga[cga][1] + 114 * kVga[cga][2];
}
// CGA index to ANSI index: red and blue swap.
constexpr int Ansi(int cga) {
  constexpr int kTable[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kTable[cga & 7] + (cga & 8);
}

// Index of the cell at 0-based (row, col) of a page.
std::size_t CellIndex(int row, int col) {
  return static_cast<std::size_t>(row) * pc::kColumns + static_cast<std::size_t>(col);
}

// How a cell must look, from the colour and attribute rules.
struct Expected {
  char32_t ch = U' ';
  int fg = -1;  // CGA index, -1: the terminal's default
  int bg = -1;
  bool bold = false, underline = false, blink = false, reverse = false;
};

Expected ExpectedLook(uint16_t cell, ColorMode mode, bool mono_adapter) {
  const auto attr = static_cast<uint8_t>(cell >> 8);
  const int fg = attr & 15;
  const int bg = (attr >> 4) & 7;
  Expected e;
  e.ch = host::Cp437ToUnicode(static_cast<uint8_t>(cell));
  if (mono_adapter) {
    if ((attr & 0x77) == 0) {
      e.ch = U' ';
      return e;
    }
    e.bold = (attr & 8) != 0;
    e.blink = (attr & 0x80) != 0;
    e.reverse = (attr & 0x77) == 0x70;
    e.underline = (attr & 0x77) == 0x01;
    return e;
  }
  if (mode == ColorMode::kMonochrome) {
    if (fg == bg) {
      e.ch = U' ';
      e.reverse = bg != 0;
      return e;
    }
    e.bold = fg >= 9;
    e.blink = (attr & 0x80) != 0;
    e.reverse = Luma(bg) > Luma(fg);
    return e;
  }
  e.fg = fg;
  e.bg = bg;
  e.blink = (attr & 0x80) != 0;
  return e;
}

bool ColorMatches(const VTermColor& color, int cga, ColorMode mode, bool foreground) {
  if (cga < 0) {
    return foreground ? VTERM_COLOR_IS_DEFAULT_FG(&color) : VTERM_COLOR_IS_DEFAULT_BG(&color);
  }
  if (mode == ColorMode::kTrueColor) {
    return VTERM_COLOR_IS_RGB(&color) && color.rgb.red == kVga[cga][0] &&
           color.rgb.green == kVga[cga][1] && color.rgb.blue == kVga[cga][2];
  }
  return VTERM_COLOR_IS_INDEXED(&color) && color.indexed.idx == Ansi(cga);
}

class Emulator {
 public:
  Emulator(int rows, int cols) : vt_(vterm_new(rows, cols)) {
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
  }
  ~Emulator() { vterm_free(vt_); }
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;
  void Feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }
  VTermScreenCell At(int row, int col) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
    return cell;
  }

 private:
  VTerm* vt_;
  VTermScreen* screen_;
};

// The emulator (emulator_rows x emulator_cols) shows page inside rows x cols, nothing beyond.
void CheckShows(const Emulator& emulator, int emulator_rows, int emulator_cols, const Page& page,
                ColorMode mode, bool mono_adapter, int rows, int cols) {
  for (int row = 0; row < emulator_rows; ++row) {
    for (int col = 0; col < emulator_cols; ++col) {
      const VTermScreenCell got = emulator.At(row, col);
      const bool inside = row < std::min(rows, pc::kRows) && col < std::min(cols, pc::kColumns);
      if (!inside) {
        if (got.chars[0] != 0) {
          Fail("written beyond the terminal or the page", row, col);
        }
        continue;
      }
      const Expected want = ExpectedLook(page[CellIndex(row, col)], mode, mono_adapter);
      const char32_t got_ch = got.chars[0] == 0 ? U' ' : got.chars[0];
      if (got_ch != want.ch) {
        Fail("wrong glyph", row, col);
      }
      if (got.attrs.bold != (want.bold ? 1U : 0U) ||
          got.attrs.underline != (want.underline ? 1U : 0U) ||
          got.attrs.blink != (want.blink ? 1U : 0U) ||
          got.attrs.reverse != (want.reverse ? 1U : 0U)) {
        Fail("wrong bold, underline, blink or reverse", row, col);
      }
      if (!ColorMatches(got.fg, want.fg, mode, true) ||
          !ColorMatches(got.bg, want.bg, mode, false)) {
        Fail("wrong colour", row, col);
      }
    }
  }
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
  const auto mode = static_cast<ColorMode>(input.ConsumeIntegralInRange<int>(0, 2));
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

  host::Renderer renderer(mode);
  renderer.SetTerminalSize(rows, cols);
  Emulator emulator(emulator_rows, emulator_cols);
  emulator.Feed(renderer.TakeSequence());
  emulator.Feed(renderer.Encode(last_sent, mono_first));
  CheckShows(emulator, emulator_rows, emulator_cols, last_sent, mode, mono_first, rows, cols);
  emulator.Feed(renderer.Encode(page, mono_adapter));
  CheckShows(emulator, emulator_rows, emulator_cols, page, mode, mono_adapter, rows, cols);
  if (!renderer.Encode(page, mono_adapter).empty()) {
    Fail("an unchanged page sends bytes", 0, 0);
  }
  return 0;
}
