/*
 * Compares what the terminal shows with the wanted PC glyphs and attributes and puts each mismatch
 * into words, so an empty string means agreement; the whole-screen check passes the single-cell
 * one to the shared screen comparison as its callback.
 */
#include "wine/console_look.h"

#include "support/expected_look.h"
#include "support/look_differences.h"
#include "support/screens.h"
#include "textwin/pc/utf8.h"

namespace wine {
namespace {

// The colour is CGA colour cga: its ANSI index, or the terminal's default where that stands
// for it (light grey for the foreground, black for the background).
bool SameColour(const VTermColor& seen, int cga, bool foreground) {
  // Tested before the index because libvterm keeps the default flags beside the colour's type, so
  // a default colour would otherwise be judged by its stored value.
  if (VTERM_COLOR_IS_DEFAULT_FG(&seen) || VTERM_COLOR_IS_DEFAULT_BG(&seen)) {
    return cga == (foreground ? 7 : 0);
  }
  return VTERM_COLOR_IS_INDEXED(&seen) && seen.indexed.idx == expected_look::Ansi(cga);
}

}  // namespace

std::string ConsoleCellDifference(const vterm_emulator::TermCell& seen, char32_t glyph,
                                  uint8_t attr) {
  std::string difference;
  if (seen.glyph != glyph) {
    difference +=
        "glyph '" + textwin::pc::Utf8(seen.glyph) + "' want '" + textwin::pc::Utf8(glyph) + "'; ";
  }
  // 0x1E gives foreground 14 on background 1; 0x9E gives background 9, since bit 7 stays in it.
  const int fg = attr & 0x0F;
  const int bg = attr >> 4;
  if (!SameColour(seen.fg, fg, true)) {
    difference += "fg " + e2e::DescribeColour(seen.fg) + " want idx " +
                  std::to_string(expected_look::Ansi(fg)) + "; ";
  }
  if (!SameColour(seen.bg, bg, false)) {
    difference += "bg " + e2e::DescribeColour(seen.bg) + " want idx " +
                  std::to_string(expected_look::Ansi(bg)) + "; ";
  }
  // No attribute excuses these, not even one with bit 7 set, which has already counted towards the
  // background.
  if (seen.blink || seen.bold || seen.underline != 0 || seen.reverse) {
    difference += "blink/bold/underline/reverse set; ";
  }
  return difference;
}

std::string ConsoleScreenDifferences(const vterm_emulator::Emulator& seen,
                                     const screen_fixture::Screen& want, int first_row,
                                     int last_row, int limit) {
  return e2e::ScreenDifferences(seen, want, ConsoleCellDifference, first_row, last_row, limit);
}

}  // namespace wine
