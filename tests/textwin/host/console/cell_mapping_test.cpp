#include "textwin/host/console/cell_mapping.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace textwin::host {
namespace {

uint16_t Cell(uint8_t code, uint8_t attr) {
  return static_cast<uint16_t>(attr << 8 | code);
}

Page Blank() {
  Page page;
  page.fill(Cell(' ', 0x07));
  return page;
}

std::string Describe(const std::optional<textwin::pc::Rect>& area) {
  if (!area) {
    return "none";
  }
  char text[64];
  std::snprintf(text, sizeof text, "rows %d-%d cols %d-%d", area->top, area->bottom() - 1,
                area->left, area->right() - 1);
  return text;
}

TEST(ConsoleCell, CharacterThroughCodePage437AttributeAsItIs) {
  struct Case {
    uint16_t page_cell;
    BlinkBit blink;
    ConsoleCell want;
  };
  const Case cases[] = {
      {Cell('A', 0x1E), BlinkBit::kBrightBackground, {u'A', 0x1E}},
      {Cell(0xC9, 0x4F), BlinkBit::kBrightBackground, {u'\u2554', 0x4F}},  // double corner
      {Cell(0x01, 0x07), BlinkBit::kBrightBackground, {u'\u263A', 0x07}},  // a PC glyph
      {Cell(0x00, 0x07), BlinkBit::kBrightBackground, {u' ', 0x07}},
      {Cell(0xFF, 0x70), BlinkBit::kBrightBackground, {u' ', 0x70}},
      // The blink bit: the console's background intensity, or nothing.
      {Cell(' ', 0x88), BlinkBit::kBrightBackground, {u' ', 0x88}},
      {Cell(' ', 0x88), BlinkBit::kDropped, {u' ', 0x08}},
      {Cell('x', 0xCE), BlinkBit::kDropped, {u'x', 0x4E}},
  };
  for (const Case& c : cases) {
    const ConsoleCell got = ToConsoleCell(c.page_cell, c.blink);
    EXPECT_EQ(got, c.want) << std::hex << "cell 0x" << c.page_cell << ": got U+"
                           << static_cast<int>(got.character) << " 0x" << got.attributes;
  }
}

TEST(ChangedArea, TheSmallestRectangleAroundEveryChangeWithinTheVisibleCells) {
  struct Change {
    int row;
    int col;
  };
  struct Case {
    const char* what;
    std::vector<Change> changes;
    int rows;
    int cols;
    std::optional<textwin::pc::Rect> want;
  };
  const Case cases[] = {
      {"nothing changed", {}, 25, 80, std::nullopt},
      {"one cell", {{5, 20}}, 25, 80, textwin::pc::Rect{5, 20, 1, 1}},
      {"two corners", {{4, 61}, {11, 6}}, 25, 80, textwin::pc::Rect{4, 6, 8, 56}},
      {"the whole page", {{1, 1}, {25, 80}}, 25, 80, textwin::pc::Rect{1, 1, 25, 80}},
      {"beyond a smaller window", {{21, 71}}, 20, 60, std::nullopt},
      {"cut to a smaller window", {{3, 3}, {21, 71}}, 20, 60, textwin::pc::Rect{3, 3, 1, 1}},
  };
  for (const Case& c : cases) {
    const Page sent = Blank();
    Page page = sent;
    for (const Change& change : c.changes) {
      page[static_cast<std::size_t>(change.row - 1) * textwin::pc::kColumns +
           static_cast<std::size_t>(change.col - 1)] = Cell('#', 0x1F);
    }
    EXPECT_EQ(Describe(ChangedArea(page, sent, c.rows, c.cols)), Describe(c.want)) << c.what;
  }
}

TEST(AreaCells, PageCellsRowByRowAndBlanksBeyondThePage) {
  Page page = Blank();
  page[0] = Cell('a', 0x1F);
  page[1] = Cell('b', 0x2F);
  page[textwin::pc::kColumns + 1] = Cell('c', 0x3F);
  page[textwin::pc::kPageCells - 1] = Cell('z', 0x4F);
  const std::vector<ConsoleCell> corner =
      AreaCells(page, textwin::pc::Rect{1, 1, 2, 2}, BlinkBit::kDropped);
  EXPECT_EQ(corner,
            (std::vector<ConsoleCell>{{u'a', 0x1F}, {u'b', 0x2F}, {u' ', 0x07}, {u'c', 0x3F}}));
  // A window larger than the page: the last page cell, then blanks to the right and below.
  const std::vector<ConsoleCell> edge =
      AreaCells(page, textwin::pc::Rect{25, 80, 2, 2}, BlinkBit::kDropped);
  EXPECT_EQ(edge, (std::vector<ConsoleCell>{{u'z', 0x4F}, {}, {}, {}}));
}

// Characters beyond the code page: the console cell's UTF-16 (U+FFFD beyond the basic plane),
// a wide character over two cells flagged as the console flags its halves, a half the area
// cuts off a blank; a changed entry is a change, and the area takes both halves in.
TEST(AreaCells, ThePlanesCharactersWithTheHalvesOfWideOnesFlagged) {
  using textwin::pc::PlaneCell;
  using textwin::pc::PlaneKind;
  Page page = Blank();
  const PagePlane plane = {
      {0, PlaneCell{.ch = U'€', .kind = PlaneKind::kNarrow}},
      {1, PlaneCell{.ch = U'中', .kind = PlaneKind::kWideLead}},
      {2, PlaneCell{.ch = U'中', .kind = PlaneKind::kWideTail}},
      {3, PlaneCell{.ch = U'😀', .kind = PlaneKind::kNarrow}},
  };
  for (const PlaneEntry& entry : plane) {
    page[static_cast<std::size_t>(entry.index)] = Cell('?', 0x1E);
  }
  EXPECT_EQ(AreaCells(page, textwin::pc::Rect{1, 1, 1, 4}, BlinkBit::kDropped, plane),
            (std::vector<ConsoleCell>{{u'€', 0x1E},
                                      {u'中', 0x1E | kLeadingHalf},
                                      {u'中', 0x1E | kTrailingHalf},
                                      {u'\uFFFD', 0x1E}}));
  // Without the plane: the bytes, as before.
  EXPECT_EQ(AreaCells(page, textwin::pc::Rect{1, 1, 1, 2}, BlinkBit::kDropped),
            (std::vector<ConsoleCell>{{u'?', 0x1E}, {u'?', 0x1E}}));
  // An area that cuts the wide character: its half there is a blank.
  EXPECT_EQ(AreaCells(page, textwin::pc::Rect{1, 1, 1, 2}, BlinkBit::kDropped, plane),
            (std::vector<ConsoleCell>{{u'€', 0x1E}, {u' ', 0x1E}}));
  // Only an entry changed (the byte is '?' both times): the area holds it, both halves of the
  // wide character beside it too.
  PagePlane changed = plane;
  changed[0].cell.ch = U'Ł';
  EXPECT_EQ(Describe(ChangedArea(page, page, 25, 80, changed, plane)), "rows 1-1 cols 1-1");
  changed = plane;
  changed[2].cell.ch = changed[1].cell.ch = U'文';
  EXPECT_EQ(Describe(ChangedArea(page, page, 25, 80, changed, plane)), "rows 1-1 cols 2-3");
  EXPECT_EQ(Describe(ChangedArea(page, page, 25, 80, plane, plane)), "none");
  Page byte_changed = page;
  byte_changed[1] = Cell('?', 0x70);  // the lead's attribute: its tail is sent with it
  EXPECT_EQ(Describe(ChangedArea(byte_changed, page, 25, 80, plane, plane)), "rows 1-1 cols 2-3");
}

}  // namespace
}  // namespace textwin::host
