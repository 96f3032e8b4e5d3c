#include "support/look_differences.h"

#include <cstdio>

#include "support/expected_look.h"
#include "textwin/pc/utf8.h"

namespace e2e {
namespace {

std::string Hex(uint8_t byte) {
  char text[8];
  std::snprintf(text, sizeof text, "%02x", byte);
  return text;
}

// CGA colour cga (negative: the default) as the mode sends it, as DescribeColour shows it.
std::string DescribeWanted(int cga, textwin::host::ColorMode mode) {
  if (cga < 0) {
    return "default";
  }
  if (mode == textwin::host::ColorMode::kTrueColor) {
    const uint8_t(&rgb)[3] = expected_look::kVga[cga];
    return "rgb " + Hex(rgb[0]) + Hex(rgb[1]) + Hex(rgb[2]);
  }
  return "idx " + std::to_string(expected_look::Ansi(cga));
}

// The four flags as digits: bold, underline, blink, reverse.
std::string Flags(bool bold, bool underline, bool blink, bool reverse) {
  return std::to_string(static_cast<int>(bold)) + std::to_string(static_cast<int>(underline)) +
         std::to_string(static_cast<int>(blink)) + std::to_string(static_cast<int>(reverse));
}

}  // namespace

std::string DescribeColour(const VTermColor& colour) {
  // A default colour also carries a value of its own, so this test comes before the index and the
  // RGB ones.
  if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
    return "default";
  }
  if (VTERM_COLOR_IS_INDEXED(&colour)) {
    return "idx " + std::to_string(colour.indexed.idx);
  }
  return "rgb " + Hex(colour.rgb.red) + Hex(colour.rgb.green) + Hex(colour.rgb.blue);
}

std::string LookDifference(const vterm_emulator::TermCell& seen, char32_t glyph, uint8_t attr,
                           textwin::host::ColorMode mode) {
  const expected_look::Expected look = expected_look::ExpectedLookOf(glyph, attr, mode, false);
  std::string difference;
  if (seen.glyph != look.ch) {
    difference +=
        "glyph '" + textwin::pc::Utf8(seen.glyph) + "' want '" + textwin::pc::Utf8(look.ch) + "'; ";
  }
  if (!expected_look::ColorMatches(seen.fg, look.fg, mode, true)) {
    difference += "fg " + DescribeColour(seen.fg) + " want " + DescribeWanted(look.fg, mode) + "; ";
  }
  if (!expected_look::ColorMatches(seen.bg, look.bg, mode, false)) {
    difference += "bg " + DescribeColour(seen.bg) + " want " + DescribeWanted(look.bg, mode) + "; ";
  }
  const bool underline = seen.underline != 0;
  if (seen.bold != look.bold || underline != look.underline || seen.blink != look.blink ||
      seen.reverse != look.reverse) {
    difference += "bold/underline/blink/reverse " +
                  Flags(seen.bold, underline, seen.blink, seen.reverse) + " want " +
                  Flags(look.bold, look.underline, look.blink, look.reverse) + "; ";
  }
  return difference;
}

}  // namespace e2e
