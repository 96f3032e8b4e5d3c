// What the end-to-end tests of terminals without UTF-8 share: a terminal that reads bytes as
// ISO-8859-1 (libvterm in its 8-bit mode, which knows the DEC line-drawing set and shows its
// characters as the Unicode box glyphs), and a golden screen as such a terminal shows it.
#pragma once

#include <gtest/gtest.h>
#include <vterm.h>

#include <string>
#include <string_view>

#include "support/look_differences.h"
#include "support/screen_fixture.h"
#include "support/vterm_emulator.h"
#include "textwin/pc/machine.h"
#include "textwin/pc/utf8.h"

namespace e2e {

inline constexpr std::string_view kLatin1Locale = "en_US.ISO-8859-1";

// A terminal that reads its input as 8-bit characters (ISO-8859-1), not UTF-8.
class EightBitTerminal {
 public:
  EightBitTerminal() : vt_(vterm_new(textwin::pc::kRows, textwin::pc::kColumns)) {
    vterm_set_utf8(vt_, 0);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_reset(screen_, 1);
  }
  ~EightBitTerminal() { vterm_free(vt_); }
  EightBitTerminal(const EightBitTerminal&) = delete;
  EightBitTerminal& operator=(const EightBitTerminal&) = delete;

  void Feed(std::string_view bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

  // The cell at 1-based (row, col), as vterm_emulator::Emulator reads one.
  vterm_emulator::TermCell Cell(int row, int col) const {
    VTermScreenCell raw{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &raw);
    vterm_emulator::TermCell cell;
    cell.empty = raw.chars[0] == 0;
    cell.glyph = cell.empty ? U' ' : static_cast<char32_t>(raw.chars[0]);
    cell.fg = raw.fg;
    cell.bg = raw.bg;
    cell.bold = raw.attrs.bold != 0;
    cell.underline = static_cast<int>(raw.attrs.underline);
    cell.blink = raw.attrs.blink != 0;
    cell.reverse = raw.attrs.reverse != 0;
    return cell;
  }
  std::string RowText(int row) const {
    std::string text;
    for (int col = 1; col <= textwin::pc::kColumns; ++col) {
      textwin::pc::AppendUtf8(text, Cell(row, col).glyph);
    }
    return text;
  }

 private:
  VTerm* vt_;
  VTermScreen* screen_;
};

enum class Shown { kLines, kAscii };

// A golden screen as such a terminal shows it: every line and corner, single or double, as the
// single line of the same shape (kLines) or as '-', '|' or '+' (kAscii); printable ASCII as it
// is. The fixtures used here hold nothing else; any other glyph fails the test.
inline screen_fixture::Screen WithoutUtf8(screen_fixture::Screen screen, Shown shown) {
  constexpr std::u32string_view kBox = U"─│┌┐└┘═║╔╗╚╝";
  constexpr std::u32string_view kSingle = U"─│┌┐└┘─│┌┐└┘";
  constexpr std::string_view kAscii = "-|++++-|++++";
  for (char32_t& glyph : screen.glyphs) {
    const size_t at = kBox.find(glyph);
    if (at != std::u32string_view::npos) {
      glyph = shown == Shown::kLines ? kSingle[at] : static_cast<char32_t>(kAscii[at]);
    } else if (glyph < 0x20 || glyph > 0x7E) {
      ADD_FAILURE() << "no look for '" << textwin::pc::Utf8(glyph) << "' in this test";
    }
  }
  return screen;
}

// The cells of rows first_row..25 that the terminal shows otherwise than the golden screen, in
// 16 colours (the look of support/look_differences.h).
inline std::string EightBitDifferences(const EightBitTerminal& seen,
                                       const screen_fixture::Screen& want, int first_row = 1) {
  return screen_fixture::ListDifferences(
      first_row, textwin::pc::kRows, textwin::pc::kColumns,
      [&](int row, int col) {
        return LookDifference(seen.Cell(row, col), want.glyph(row, col), want.attr(row, col),
                              textwin::host::ColorMode::kAnsi16);
      },
      12);
}

}  // namespace e2e
