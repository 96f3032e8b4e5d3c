#include "textwin/host/placement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace textwin::host {
namespace {

TEST(PageOrigin, TopLeftOrCentredOnDisplaysOfEverySize) {
  struct Case {
    Placement placement;
    int rows, cols;
    Origin origin;
  };
  const Case cases[] = {
      {Placement::kTopLeft, 40, 120, {0, 0}},   {Placement::kCentered, 25, 80, {0, 0}},
      {Placement::kCentered, 40, 120, {7, 20}},  // the odd row below the page
      {Placement::kCentered, 26, 81, {0, 0}},   {Placement::kCentered, 27, 82, {1, 1}},
      {Placement::kCentered, 20, 60, {0, 0}},  // smaller: its top-left part shows
      {Placement::kCentered, 20, 200, {0, 60}}, {Placement::kCentered, 0, 0, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << " x " << c.cols);
    EXPECT_EQ(PageOrigin(c.placement, c.rows, c.cols), c.origin);
  }
}

TEST(ShownPart, WhatOfThePageADisplayShows) {
  struct Case {
    Origin origin;
    int rows, cols;
    textwin::pc::Rect shown;
  };
  const Case cases[] = {
      {{0, 0}, 25, 80, {1, 1, 25, 80}}, {{7, 20}, 40, 120, {1, 1, 25, 80}},
      {{0, 0}, 20, 60, {1, 1, 20, 60}}, {{0, 60}, 20, 100, {1, 1, 20, 40}},
      {{0, 0}, 0, 0, {1, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << " x " << c.cols);
    const textwin::pc::Rect shown = ShownPart(c.origin, c.rows, c.cols);
    EXPECT_EQ(shown.rows, c.shown.rows);
    EXPECT_EQ(shown.cols, c.shown.cols);
    EXPECT_EQ(shown.top, 1);
    EXPECT_EQ(shown.left, 1);
  }
}

// From a display's size alone: the same part whichever placement, since the page is centred
// only on a display larger than it.
TEST(ShownPart, OfADisplaySizeWhateverThePlacement) {
  const textwin::pc::DisplaySize sizes[] = {{25, 80},  {24, 80},  {20, 60}, {12, 40},
                                            {40, 120}, {20, 200}, {30, 50}, {0, 0}};
  for (const textwin::pc::DisplaySize size : sizes) {
    SCOPED_TRACE(testing::Message() << size.rows << " x " << size.cols);
    const textwin::pc::Rect shown = ShownPart(size);
    EXPECT_EQ(shown, (textwin::pc::Rect{1, 1, std::min(size.rows, 25), std::min(size.cols, 80)}));
    for (const Placement placement : {Placement::kTopLeft, Placement::kCentered}) {
      EXPECT_EQ(shown,
                ShownPart(PageOrigin(placement, size.rows, size.cols), size.rows, size.cols));
    }
  }
}

TEST(CursorAfterGiveBack, AtTheCursorKeptOnTheDisplayOrAfterTheLastRowInUse) {
  Page page = PowerOnPage();
  page[size_t{9} * textwin::pc::kColumns] = 0x0741;  // 'A' on row 10
  // At a page position, moved by the origin and kept on the display.
  CursorAtGiveBack at = CursorAfterGiveBack(page, {7, 20}, 40, 120, textwin::pc::Position{3, 5});
  EXPECT_EQ(at.row, 10);
  EXPECT_EQ(at.col, 25);
  EXPECT_FALSE(at.line_feed);
  at = CursorAfterGiveBack(page, {0, 0}, 20, 60, textwin::pc::Position{25, 80});
  EXPECT_EQ(at.row, 20);
  EXPECT_EQ(at.col, 60);
  // None: the line after the last row in use.
  at = CursorAfterGiveBack(page, {7, 20}, 40, 120, std::nullopt);
  EXPECT_EQ(at.row, 18);
  EXPECT_EQ(at.col, 1);
  EXPECT_FALSE(at.line_feed);
  // The last row in use is the display's last: a line feed makes the line after it.
  page[size_t{24} * textwin::pc::kColumns] = 0x0742;
  at = CursorAfterGiveBack(page, {0, 0}, 25, 80, std::nullopt);
  EXPECT_EQ(at.row, 25);
  EXPECT_TRUE(at.line_feed);
  at = CursorAfterGiveBack(page, {0, 0}, 20, 60, std::nullopt);  // below a smaller display
  EXPECT_EQ(at.row, 20);
  EXPECT_TRUE(at.line_feed);
  // An empty page: the page's first row on the display.
  at = CursorAfterGiveBack(PowerOnPage(), {7, 20}, 40, 120, std::nullopt);
  EXPECT_EQ(at.row, 8);
}

}  // namespace
}  // namespace textwin::host
