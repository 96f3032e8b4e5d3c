/*
 * Turns the emulator's cells into UTF-8 text, from single glyphs through trimmed rows to the whole
 * screen that ShowsText searches.
 */
#include "support/emulator.h"

#include "support/screen_fixture.h"

namespace e2e {

std::string Utf8(char32_t ch) {
  return screen_fixture::Utf8(ch);
}

std::string Emulator::RowText(int row) const {
  std::string text;
  for (int col = 1; col <= cols(); ++col) {
    text += Utf8(Cell(row, col).glyph);
  }
  while (!text.empty() && text.back() == ' ') {
    text.pop_back();
  }
  return text;
}

std::string Emulator::ScreenText() const {
  std::string text;
  for (int row = 1; row <= rows(); ++row) {
    text += RowText(row);
    text += '\n';
  }
  return text;
}

bool Emulator::ShowsText(std::string_view text) const {
  // Rows are joined by '\n', so text wrapped across two rows is not found.
  return ScreenText().find(text) != std::string::npos;
}

}  // namespace e2e
