// Golden screens: an 80 x 25 grid of glyphs and a grid of attribute letters, read from a
// text fixture, and a cell-by-cell comparison with what a test saw (the listing of differing
// cells that every screen comparison of the tests uses).
//
// Fixture format (UTF-8):
//   # comment lines
//   glyphs
//   |<80 glyphs>|            25 rows, between bars so trailing blanks stay visible
//   attributes L=HH L=HH ... the legend: a letter and the attribute byte in hex
//   |<80 letters>|           25 rows
#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "textwin/pc/cp437.h"
#include "textwin/pc/machine.h"
#include "textwin/pc/utf8.h"

namespace screen_fixture {

struct Screen {
  std::array<char32_t, textwin::pc::kPageCells> glyphs{};
  std::array<uint8_t, textwin::pc::kPageCells> attrs{};
  char32_t glyph(int row, int col) const {
    return glyphs[(row - 1) * textwin::pc::kColumns + col - 1];
  }
  uint8_t attr(int row, int col) const {
    return attrs[(row - 1) * textwin::pc::kColumns + col - 1];
  }
};

// The characters of UTF-8 text; throws std::runtime_error on a malformed piece.
inline std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  while (!text.empty()) {
    const textwin::pc::Utf8Char first = textwin::pc::FirstUtf8Char(text);
    if (!first.valid) {
      throw std::runtime_error("malformed UTF-8");
    }
    out += first.ch;
    text.remove_prefix(first.length);
  }
  return out;
}

// Reads a fixture file; throws std::runtime_error naming the file and line when malformed.
inline Screen Load(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open fixture " + path);
  Screen screen;
  std::map<char32_t, uint8_t> legend;
  enum class Section { kNone, kGlyphs, kAttributes } section = Section::kNone;
  int row = 0;
  int glyph_rows = 0;
  int attr_rows = 0;
  std::string line;
  int line_number = 0;
  auto fail = [&](const std::string& why) {
    throw std::runtime_error(path + ":" + std::to_string(line_number) + ": " + why);
  };
  while (std::getline(in, line)) {
    ++line_number;
    if (line.empty() || line[0] == '#') continue;
    if (line == "glyphs") {
      section = Section::kGlyphs;
      row = 0;
      continue;
    }
    if (line.rfind("attributes", 0) == 0) {
      section = Section::kAttributes;
      row = 0;
      std::istringstream entries(line.substr(10));
      std::string entry;
      while (entries >> entry) {
        if (entry.size() != 4 || entry[1] != '=') fail("bad legend entry " + entry);
        legend[static_cast<unsigned char>(entry[0])] =
            static_cast<uint8_t>(std::stoi(entry.substr(2), nullptr, 16));
      }
      continue;
    }
    std::u32string cells;
    try {
      cells = DecodeUtf8(line);
    } catch (const std::runtime_error& error) {
      fail(error.what());
    }
    if (cells.size() != textwin::pc::kColumns + 2 || cells.front() != U'|' ||
        cells.back() != U'|') {
      fail("a row is 80 cells between two bars");
    }
    if (section == Section::kNone || row >= textwin::pc::kRows) fail("row outside a section of 25");
    for (int col = 0; col < textwin::pc::kColumns; ++col) {
      const char32_t cell = cells[col + 1];
      const int index = row * textwin::pc::kColumns + col;
      if (section == Section::kGlyphs) {
        screen.glyphs[index] = cell;
      } else {
        const auto found = legend.find(cell);
        if (found == legend.end()) fail("attribute letter not in the legend");
        screen.attrs[index] = found->second;
      }
    }
    ++row;
    (section == Section::kGlyphs ? glyph_rows : attr_rows) = row;
  }
  if (glyph_rows != textwin::pc::kRows || attr_rows != textwin::pc::kRows)
    fail("need 25 glyph and 25 attribute rows");
  return screen;
}

// A fixture of tests/fixtures/screens by file name.
inline Screen LoadNamed(const std::string& name) {
  return Load(std::string(TEST_FIXTURE_DIR) + "/screens/" + name);
}

// Page 0 of the machine's active video segment, its codes shown as their PC glyphs.
inline Screen FromPage(const textwin::pc::Machine& machine) {
  Screen screen;
  for (int i = 0; i < textwin::pc::kPageCells; ++i) {
    const uint16_t cell = machine.PageCell(i);
    screen.glyphs[i] = textwin::pc::Cp437ToUnicode(static_cast<uint8_t>(cell & 0xFF));
    screen.attrs[i] = static_cast<uint8_t>(cell >> 8);
  }
  return screen;
}

// What differs at each cell of rows first_row..last_row and columns 1..cols, as
// differs(row, col) says (empty where nothing does): one line a cell ("row 5 col 21: ..."), at
// most limit lines and then a count of the rest; empty when every cell agrees.
template <typename Differs>
std::string ListDifferences(int first_row, int last_row, int cols, Differs differs, int limit) {
  std::string out;
  int count = 0;
  for (int row = first_row; row <= last_row; ++row) {
    for (int col = 1; col <= cols; ++col) {
      const std::string difference = differs(row, col);
      if (!difference.empty() && count++ < limit) {
        out +=
            "row " + std::to_string(row) + " col " + std::to_string(col) + ": " + difference + "\n";
      }
    }
  }
  if (count > limit) {
    out += "... and " + std::to_string(count - limit) + " more cells\n";
  }
  return out;
}

// The cells that differ ("row 5 col 21: want 'x' 4C, got ' ' 07"), as ListDifferences lists
// them; empty when the screens agree.
inline std::string Differences(const Screen& want, const Screen& got, int limit = 20) {
  const auto hex = [](uint8_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return std::string{kDigits[value >> 4], kDigits[value & 0xF]};
  };
  return ListDifferences(
      1, textwin::pc::kRows, textwin::pc::kColumns,
      [&](int row, int col) -> std::string {
        if (want.glyph(row, col) == got.glyph(row, col) &&
            want.attr(row, col) == got.attr(row, col)) {
          return {};
        }
        return "want '" + textwin::pc::Utf8(want.glyph(row, col)) + "' " +
               hex(want.attr(row, col)) + ", got '" + textwin::pc::Utf8(got.glyph(row, col)) +
               "' " + hex(got.attr(row, col));
      },
      limit);
}

}  // namespace screen_fixture
