#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "support/window_page.h"
#include "textwin/pc/cp437.h"
#include "textwin/pc/machine.h"
#include "textwin/pc/recording_host.h"
#include "textwin/window/window.h"

namespace textwin {
namespace {

using window_test::CellAt;

// FrameChars at program start, transcribed byte for byte from the library's definition: one
// row per part, one column per style 0-17, then the terminating zero byte.
// clang-format off
constexpr std::array<std::array<uint8_t, 19>, 6> kTodaysFrameChars = {{
    //  0     1     2     3     4     5     6     7     8     9    10    11    12    13    14    15    16    17
    {0x20, 0xDA, 0xC9, 0xD6, 0xD5, 0xB0, 0xB1, 0xB2, 0xDB, 0xDF, 0xDF, 0xC4, 0xCD, 0xB3, 0xBA, 0x11, 0x11, 0x20, 0},  // top-left
    {0x20, 0xBF, 0xBB, 0xB7, 0xB8, 0xB0, 0xB1, 0xB2, 0xDB, 0xDF, 0xDF, 0xC4, 0xCD, 0xB3, 0xBA, 0xBF, 0xBB, 0x20, 0},  // top-right
    {0x20, 0xC0, 0xC8, 0xD3, 0xD4, 0xB0, 0xB1, 0xB2, 0xDB, 0x20, 0xDC, 0xC4, 0xCD, 0xB3, 0xBA, 0xC0, 0xC8, 0x20, 0},  // bottom-left
    {0x20, 0xD9, 0xBC, 0xBD, 0xBE, 0xB0, 0xB1, 0xB2, 0xDB, 0x20, 0xDC, 0xC4, 0xCD, 0xB3, 0xBA, 0xD9, 0xBC, 0x20, 0},  // bottom-right
    {0x20, 0xB3, 0xBA, 0xBA, 0xB3, 0xB0, 0xB1, 0xB2, 0xDB, 0x20, 0x20, 0x20, 0x20, 0xB3, 0xBA, 0xB3, 0xBA, 0x20, 0},  // side
    {0x20, 0xC4, 0xCD, 0xC4, 0xCD, 0xB0, 0xB1, 0xB2, 0xDB, 0xDF, 0xDF, 0xC4, 0xCD, 0x20, 0x20, 0xC4, 0xCD, 0x20, 0},  // edge
}};
// clang-format on

TEST(FramesTest, FrameCharsMadeFromTheTableAreTodaysBytes) {
  static_assert(std::tuple_size_v<FrameCharTable> == kTodaysFrameChars.size());
  static_assert(std::tuple_size_v<FrameCharTable::value_type> == kTodaysFrameChars[0].size());
  static_assert(kCustomFrameStyle == 17 && kFrameTerminatorEntry == 18);
  ResetLibrary();
  for (int part = 0; part < kFrameParts; ++part) {
    for (int entry = 0; entry <= kFrameTerminatorEntry; ++entry) {
      SCOPED_TRACE("part " + std::to_string(part) + ", entry " + std::to_string(entry));
      EXPECT_EQ(InitialFrameChars()[part][entry], kTodaysFrameChars[part][entry]);
      EXPECT_EQ(Library().FrameChars[part][entry], kTodaysFrameChars[part][entry]);
    }
  }
}

// A style's own bottom edge comes from its row, whatever FrameChars holds; every other piece,
// and the bottom edge of the other styles, come from FrameChars.
TEST(FramesTest, OwnBottomEdgeIsTheRowsAndTheRestIsFrameChars) {
  struct Case {
    int16_t style;
    uint8_t bottom_edge;  // drawn along the bottom once FrameChars' edge part is 'e'
  };
  const Case cases[] = {{9, 0x20}, {10, 0xDC}, {1, 'e'}, {11, 'e'}, {17, 'e'}};
  textwin::pc::RecordingHost host;
  for (const Case& c : cases) {
    SCOPED_TRACE("style " + std::to_string(c.style));
    textwin::pc::TheMachine().PowerOn(3);
    ResetLibrary();
    auto& chars = Library().FrameChars;
    const std::array<uint8_t, kFrameParts> marks = {'1', '2', '3', '4', 's', 'e'};
    for (int part = 0; part < kFrameParts; ++part) {
      chars[part][c.style] = marks[part];
    }
    int16_t frame = c.style;
    DrawFrame(2, 2, 3, 5, 0x1F, frame, 0);
    EXPECT_EQ(CellAt(2, 2) & 0xFF, '1');
    EXPECT_EQ(CellAt(2, 6) & 0xFF, '2');
    EXPECT_EQ(CellAt(4, 2) & 0xFF, '3');
    EXPECT_EQ(CellAt(4, 6) & 0xFF, '4');
    EXPECT_EQ(CellAt(3, 2) & 0xFF, 's');
    EXPECT_EQ(CellAt(2, 4) & 0xFF, 'e');
    EXPECT_EQ(CellAt(4, 4) & 0xFF, c.bottom_edge);
  }
  ResetLibrary();
}

// A part as docs/library.md writes it: the code, then its glyph unless that is a blank.
std::string DocCell(uint8_t code) {
  std::array<char, 8> hex{};
  std::snprintf(hex.data(), hex.size(), "0x%02X", code);
  std::string cell = hex.data();
  if (textwin::pc::Cp437ToUnicode(code) != U' ') {
    cell += " " + std::string(textwin::pc::Cp437ToUtf8(code));
  }
  return cell;
}

// The line of docs/library.md's table of frame styles for style.
std::string DocRow(int style) {
  const FrameStyle& row = kFrameStyleTable[style];
  std::string line = "| " + std::to_string(style) + " | `" + std::string(row.name) + "` |";
  for (const uint8_t code : row.parts) {
    line += " " + DocCell(code) + " |";
  }
  line += " " +
          (row.bottom_edge == kEdgePart ? "edge" : DocCell(static_cast<uint8_t>(row.bottom_edge))) +
          " |";
  return line;
}

// docs/library.md's table of frame styles has one line for each row of kFrameStyleTable, in
// order, with its name and characters, and no other line.
TEST(FramesTest, LibraryPageTableIsTheSourceTable) {
  const std::string kHeader =
      "| style | `Frame::` | top-left | top-right | bottom-left | bottom-right | side | edge | "
      "bottom edge |";
  std::ifstream doc(LIBRARY_DOC);
  ASSERT_TRUE(doc) << "cannot read " << LIBRARY_DOC;
  std::vector<std::string> lines;
  for (std::string line; std::getline(doc, line);) {
    lines.push_back(line);
  }
  size_t at = 0;
  while (at < lines.size() && lines[at] != kHeader) {
    ++at;
  }
  ASSERT_LT(at + 1, lines.size()) << "docs/library.md has no line " << kHeader;
  EXPECT_EQ(lines[at + 1], "|---|---|---|---|---|---|---|---|---|");
  at += 2;
  for (int style = 0; style < kFrameStyles; ++style, ++at) {
    ASSERT_LT(at, lines.size()) << "the table ends before style " << style;
    EXPECT_EQ(lines[at], DocRow(style)) << "style " << style << "'s line should be\n"
                                        << DocRow(style);
  }
  if (at < lines.size()) {
    EXPECT_NE(lines[at].rfind('|', 0), 0u) << "a line after the last style: " << lines[at];
  }
}

}  // namespace
}  // namespace textwin
