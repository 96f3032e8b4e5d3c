/*
 * Compares an emulated terminal with a golden screen cell by cell, and picks control sequences out
 * of a program's raw output. Both ScreenDifferences forms end in the same walk over the cells, in
 * which a judge returns text for a cell that differs. The log helpers depend only on the bytes
 * passed in, and ColourParameters filters what SgrParameters extracts.
 */
#include "support/screens.h"

#include <algorithm>
#include <sstream>

#include "support/look_differences.h"
#include "textwin/pc/utf8.h"
namespace e2e {

screen_fixture::Screen BlankScreen() {
  screen_fixture::Screen screen;
  screen.glyphs.fill(U' ');
  screen.attrs.fill(0x07);
  return screen;
}

std::string ScreenDifferences(const vterm_emulator::Emulator& seen,
                              const screen_fixture::Screen& want, textwin::host::ColorMode mode,
                              int first_row, int last_row, int limit) {
  return ScreenDifferences(
      seen, want,
      [mode](const vterm_emulator::TermCell& cell, char32_t glyph, uint8_t attr) {
        return LookDifference(cell, glyph, attr, mode);
      },
      first_row, last_row, limit);
}

std::string ScreenDifferences(const vterm_emulator::Emulator& seen,
                              const screen_fixture::Screen& want, const CellJudge& differs,
                              int first_row, int last_row, int limit) {
  // The walk stops at the smaller of terminal and page: on a 12 x 40 terminal the default last_row
  // of 25 becomes 12, and columns past 40 are not compared.
  return screen_fixture::ListDifferences(
      first_row, std::min({last_row, seen.rows(), textwin::pc::kRows}),
      std::min(seen.cols(), textwin::pc::kColumns),
      [&](int row, int col) {
        return differs(seen.Cell(row, col), want.glyph(row, col), want.attr(row, col));
      },
      limit);
}

std::vector<std::string> GlyphRows(const screen_fixture::Screen& screen) {
  std::vector<std::string> rows;
  for (int row = 1; row <= textwin::pc::kRows; ++row) {
    std::string text;
    for (int col = 1; col <= textwin::pc::kColumns; ++col) {
      text += textwin::pc::Utf8(screen.glyph(row, col));
    }
    // A blank row becomes an empty string but keeps its place, so index 0 is always screen row 1.
    while (!text.empty() && text.back() == ' ') {
      text.pop_back();
    }
    rows.push_back(text);
  }
  return rows;
}

std::vector<size_t> Occurrences(std::string_view log, std::string_view needle) {
  std::vector<size_t> at;
  // Stepping by one byte also finds overlapping matches: "aa" in "aaa" gives 0 and 1.
  for (size_t pos = log.find(needle); pos != std::string_view::npos;
       pos = log.find(needle, pos + 1)) {
    at.push_back(pos);
  }
  return at;
}

std::vector<std::string> SgrParameters(std::string_view log) {
  std::vector<std::string> sgrs;
  for (size_t pos = log.find("\x1b["); pos != std::string_view::npos;
       pos = log.find("\x1b[", pos + 1)) {
    size_t end = pos + 2;
    while (end < log.size() && static_cast<unsigned char>(log[end]) >= 0x30 &&
           static_cast<unsigned char>(log[end]) <= 0x3F) {
      ++end;
    }
    // Other final bytes, and a sequence cut off by the end of the log, are passed over; a bare ESC
    // [ m yields an empty string.
    if (end < log.size() && log[end] == 'm') {
      sgrs.emplace_back(log.substr(pos + 2, end - pos - 2));
    }
  }
  return sgrs;
}

std::vector<std::string> ColourParameters(std::string_view log) {
  std::vector<std::string> colours;
  for (const std::string& sgr : SgrParameters(log)) {
    std::istringstream params(sgr);
    std::string param;
    while (std::getline(params, param, ';')) {
      const std::string head = param.substr(0, param.find(':'));
      // Skips empty parameters and ones with a private marker such as "?", which std::stoi would
      // throw on.
      if (head.empty() || head.find_first_not_of("0123456789") != std::string::npos) {
        continue;
      }
      const int n = std::stoi(head);
      if ((n >= 30 && n <= 49) || (n >= 90 && n <= 107)) {
        colours.push_back(sgr);
        // One colour is enough: "0;91;41" is listed once, at 91.
        break;
      }
    }
  }
  return colours;
}

bool EndsWith(std::string_view log, std::string_view on, std::string_view off) {
  const size_t last_on = log.rfind(on);
  const size_t last_off = log.rfind(off);
  // False when `on` never occurs; a missing `off` does not matter.
  return last_on != std::string_view::npos &&
         (last_off == std::string_view::npos || last_off < last_on);
}

}  // namespace e2e
