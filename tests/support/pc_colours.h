// What a terminal cell must look like to show a PC cell (glyph and attribute byte): the
// attribute's colours as the ANSI 16 colours (CGA index with the red and blue bits swapped,
// foreground bright from bit 3, background from bits 4-6, blink from bit 7) or as the 24-bit
// VGA palette.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "support/vterm_emulator.h"

namespace e2e {

enum class Palette { kAnsi16, kTrueColor };

struct PcCell {
  char32_t glyph = U' ';
  uint8_t attr = 0x07;
};

// The ANSI colour index (0-15) of a CGA colour (0-15).
int AnsiIndex(int cga);
// The VGA palette's colour of a CGA colour (0-15).
std::array<uint8_t, 3> VgaRgb(int cga);

// Empty when the terminal cell shows the PC cell; otherwise what differs, for a failure message.
std::string CellDifference(const vterm_emulator::TermCell& seen, PcCell expected, Palette palette);

// A colour as a failure message shows it: "idx 9", "rgb ff5555", "default".
std::string DescribeColour(const VTermColor& colour);

}  // namespace e2e
