// The colours and looks of PC cells, written from the colour and attribute rules on their own
// (not from the renderer): the VGA palette and the ANSI index of each CGA colour, how a
// terminal cell must look to show a PC cell in each colour mode (the glyph, the colours as CGA
// indices, bold, underline, blink and reverse), and whether a terminal emulator's colour is
// the one a colour mode sends for a CGA index. Header-only, for the fuzz targets too.
#pragma once

#include <vterm.h>

#include <cstdint>

#include "textwin/host/vt/attribute_look.h"
#include "textwin/pc/cp437.h"

namespace expected_look {

// The VGA palette by CGA index.
inline constexpr uint8_t kVga[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// Perceived brightness (ITU-R 601 weights).
constexpr int Luma(int cga) {
  return 299 * kVga[cga][0] + 587 * kVga[cga][1] + 114 * kVga[cga][2];
}

// CGA index to ANSI index: red and blue swap.
constexpr int Ansi(int cga) {
  constexpr int kTable[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kTable[cga & 7] + (cga & 8);
}

// How a cell must look.
struct Expected {
  char32_t ch = U' ';
  int fg = -1;  // CGA index 0-15, -1: the terminal's default
  int bg = -1;
  bool bold = false, underline = false, blink = false, reverse = false;
};

// The look of glyph in attribute attr in a colour mode (in eight colours, the bright
// foregrounds bold over the eight base colours), or under the monochrome adapter's rules.
inline Expected ExpectedLookOf(char32_t glyph, uint8_t attr, textwin::host::ColorMode mode,
                               bool mono_adapter) {
  const int fg = attr & 15;
  const int bg = (attr >> 4) & 7;
  Expected e;
  e.ch = glyph;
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
  if (mode == textwin::host::ColorMode::kMonochrome) {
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
  if (mode == textwin::host::ColorMode::kAnsi8) {
    e.fg = fg & 7;  // the bright foregrounds as bold over the base colours
    e.bold = fg >= 8;
  }
  return e;
}

// The look of a page cell (code low byte, attribute high byte): its code's PC glyph.
inline Expected ExpectedLook(uint16_t cell, textwin::host::ColorMode mode, bool mono_adapter) {
  return ExpectedLookOf(textwin::pc::Cp437ToUnicode(static_cast<uint8_t>(cell)),
                        static_cast<uint8_t>(cell >> 8), mode, mono_adapter);
}

// The emulator's colour is CGA colour cga as the mode sends it (cga < 0: the default colour;
// the default colour is never a CGA colour, even where its value is the same).
inline bool ColorMatches(const VTermColor& color, int cga, textwin::host::ColorMode mode,
                         bool foreground) {
  if (cga < 0) {
    return foreground ? VTERM_COLOR_IS_DEFAULT_FG(&color) : VTERM_COLOR_IS_DEFAULT_BG(&color);
  }
  if (mode == textwin::host::ColorMode::kTrueColor) {
    return VTERM_COLOR_IS_RGB(&color) && !VTERM_COLOR_IS_DEFAULT_FG(&color) &&
           !VTERM_COLOR_IS_DEFAULT_BG(&color) && color.rgb.red == kVga[cga][0] &&
           color.rgb.green == kVga[cga][1] && color.rgb.blue == kVga[cga][2];
  }
  return VTERM_COLOR_IS_INDEXED(&color) && color.indexed.idx == Ansi(cga);
}

}  // namespace expected_look
