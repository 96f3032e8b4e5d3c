// How a PC attribute byte looks on a terminal: the VGA palette of the sixteen text colours,
// the CGA-to-ANSI colour index, and the pen (colours and attributes) that draws a cell in each
// colour mode, under the colour adapter's rules or the monochrome adapter's.
#pragma once

#include <array>
#include <cstdint>

#include "textwin/host/settings.h"

namespace textwin::host {

// NO_COLOR set and not empty, or a terminal of fewer than 8 colours -> kMonochrome; else
// COLORTERM "truecolor"/"24bit" -> kTrueColor; else 8 to 15 colours -> kAnsi8; else kAnsi16.
// nullptr = variable unset; colors: the terminal's number of colours (0: none).
ColorMode ColorModeFromEnvironment(const char* colorterm, const char* no_color, int colors);

struct Rgb {
  uint8_t r, g, b;
};

// The VGA palette of the sixteen text colours, by CGA index.
inline constexpr std::array<Rgb, 16> kVgaPalette = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// CGA numbers its colours blue-green-red from bit 0, ANSI red-green-blue: bits 0 and 2 swap
// (bit 3, bright, stays).
constexpr int AnsiIndex(int cga) {
  return (cga & 0x0A) | ((cga & 1) << 2) | ((cga & 4) >> 2);
}

// A pen colour that is the terminal's own (SGR 39/49).
inline constexpr uint8_t kDefaultColor = 0xFF;

// How a cell looks on the terminal: colours (CGA indexes, or kDefaultColor) and the
// attributes the terminal draws.
struct Pen {
  uint8_t fg = 0;
  uint8_t bg = 0;
  bool bold = false;
  bool underline = false;
  bool blink = false;
  bool reverse = false;
  friend bool operator==(const Pen&, const Pen&) = default;
};

struct Look {
  Pen pen;
  bool blank = false;  // the glyph is not shown (invisible attribute): send a blank
};

// The look of an attribute in a colour mode (mono_adapter: the machine is in mode 7, the
// monochrome adapter's rules apply whatever the mode).
Look LookOf(uint8_t attr, ColorMode mode, bool mono_adapter);

// The look of every attribute, by attribute byte.
using LookTable = std::array<Look, 256>;
LookTable LooksOf(ColorMode mode, bool mono_adapter);

}  // namespace textwin::host
