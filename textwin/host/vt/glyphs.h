// The glyphs a terminal is sent for the 256 codes of code page 437 in each glyph set: UTF-8 (the
// code page's own glyphs), ASCII looks, or the lines and corners through the terminal's
// line-drawing set (terminfo's acsc, smacs and rmacs) and ASCII looks for the rest; and the
// glyph set the environment asks for. Pure, no system headers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "textwin/host/settings.h"
#include "textwin/host/vt/terminal_capabilities.h"

namespace textwin::host {

// TEXTWIN_GLYPHS ("utf8", "acs" or "ascii"; any other value counts as unset) decides;
// else the codeset of the locale, from the first of LC_ALL, LC_CTYPE and LANG that is set and
// not empty: the part after '.' and before '@', compared without case and hyphens. A codeset
// other than UTF-8 gives kLineDrawing; UTF-8, or no codeset named ("C", "POSIX", "en_US", no
// locale at all), gives kUtf8. nullptr: the variable is unset.
GlyphSet GlyphSetFromEnvironment(const char* textwin_glyphs, const char* lc_all,
                                 const char* lc_ctype, const char* lang);

// The ASCII character that stands for a code where UTF-8 is not sent: printable ASCII as
// itself, accented letters as their base letter, lines '-' and '|', corners, tees and crosses
// '+', every other glyph a chosen character; 0x00 and 0xFF a blank.
char AsciiLook(uint8_t code);
// The VT100 line-drawing letter of a code that is a line or corner, single or double ('q' for
// both '─' and '═', 'l' for '┌' and '╔', ...); 0 for every other code.
char LineDrawingLetter(uint8_t code);

// A code's glyph as the terminal is sent it: the bytes, and whether the terminal's
// line-drawing set must be in force for them.
struct Glyph {
  std::array<char, 4> bytes{};
  uint8_t size = 0;
  bool line_drawing = false;
  std::string_view text() const { return {bytes.data(), size}; }
  // The plain blank, outside the line-drawing set.
  bool IsSpace() const { return size == 1 && bytes[0] == ' ' && !line_drawing; }
};

// The blank sent for a cell whose attribute hides its glyph.
inline constexpr Glyph kSpaceGlyph = {{' '}, 1, false};

// The glyph of every code in one glyph set on a terminal with these capabilities. kUtf8: the
// code page's glyphs in UTF-8. kAscii: AsciiLook. kLineDrawing: each line or corner as the
// character acsc gives its letter (sent while smacs is in force), where the terminal has
// smacs, rmacs and that letter in acsc; every other code (and a line the terminal cannot draw)
// as AsciiLook.
class GlyphTable {
 public:
  explicit GlyphTable(GlyphSet set = GlyphSet::kUtf8, const TerminalCapabilities& caps = {});

  const Glyph& operator[](uint8_t code) const { return glyphs_[code]; }
  // The switches of the line-drawing set (smacs, rmacs) and what makes it ready to use
  // (enacs, where the entry has it), all empty where no glyph uses the set.
  const std::string& enter_line_drawing() const { return enter_; }
  const std::string& exit_line_drawing() const { return exit_; }
  const std::string& enable_line_drawing() const { return enable_; }

 private:
  std::array<Glyph, 256> glyphs_{};
  std::string enter_;
  std::string exit_;
  std::string enable_;
};

}  // namespace textwin::host
