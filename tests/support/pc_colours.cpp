/*
 * Checks an emulator cell against a PC glyph and attribute byte in one of two palettes.
 * CellDifference takes the attribute apart, has ColourDifference check each colour against
 * AnsiIndex or VgaRgb, and joins the phrases for what differs; an empty string is a match. Bright
 * foregrounds are expected as colours of their own, so bold counts as a difference here.
 */
#include "support/pc_colours.h"

#include <cstdio>

#include "pc/utf8.h"
#include "support/expected_look.h"

namespace e2e {
namespace {

std::string Hex(uint8_t byte) {
  char text[8];
  std::snprintf(text, sizeof text, "%02x", byte);
  return text;
}

std::string ColourDifference(const char* which, const VTermColor& seen, int cga, Palette palette) {
  if (palette == Palette::kAnsi16) {
    const int want = AnsiIndex(cga);
    if (VTERM_COLOR_IS_INDEXED(&seen) && seen.indexed.idx == want) {
      return {};
    }
    return std::string(which) + " " + DescribeColour(seen) + " want idx " + std::to_string(want) +
           "; ";
  }
  const auto want = VgaRgb(cga);
  // A default colour is refused even where its red, green and blue are the wanted ones.
  if (VTERM_COLOR_IS_RGB(&seen) && !VTERM_COLOR_IS_DEFAULT_FG(&seen) &&
      !VTERM_COLOR_IS_DEFAULT_BG(&seen) && seen.rgb.red == want[0] && seen.rgb.green == want[1] &&
      seen.rgb.blue == want[2]) {
    return {};
  }
  return std::string(which) + " " + DescribeColour(seen) + " want rgb " + Hex(want[0]) +
         Hex(want[1]) + Hex(want[2]) + "; ";
}

}  // namespace

int AnsiIndex(int cga) {
  return expected_look::Ansi(cga);
}

std::array<uint8_t, 3> VgaRgb(int cga) {
  // The mask keeps the index inside the 16 entries.
  const uint8_t(&rgb)[3] = expected_look::kVga[cga & 0x0F];
  return {rgb[0], rgb[1], rgb[2]};
}

std::string DescribeColour(const VTermColor& colour) {
  if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
    return "default";
  }
  if (VTERM_COLOR_IS_INDEXED(&colour)) {
    return "idx " + std::to_string(colour.indexed.idx);
  }
  return "rgb " + Hex(colour.rgb.red) + Hex(colour.rgb.green) + Hex(colour.rgb.blue);
}

std::string CellDifference(const vterm_emulator::TermCell& seen, PcCell expected, Palette palette) {
  std::string difference;
  if (seen.glyph != expected.glyph) {
    difference += "glyph '" + pc::Utf8(seen.glyph) + "' want '" + pc::Utf8(expected.glyph) + "'; ";
  }
  // Attribute 0x9E is foreground 14, background 1 and blink; with the ANSI palette that wants idx
  // 11 on idx 4. Bit 7 is masked out of the background because it means blink.
  difference += ColourDifference("fg", seen.fg, expected.attr & 0x0F, palette);
  difference += ColourDifference("bg", seen.bg, (expected.attr >> 4) & 0x07, palette);
  const bool blink = (expected.attr & 0x80) != 0;
  if (seen.blink != blink) {
    difference += blink ? "not blinking; " : "blinking; ";
  }
  if (seen.bold || seen.underline || seen.reverse) {
    difference += "bold/underline/reverse set; ";
  }
  return difference;
}

}  // namespace e2e
