/*
 * Draws fills, frames, shadows and whole windows on the emulated machine and compares the page,
 * the store and retrace counters and the interrupt flag with what the arguments call for. The
 * fixture's host copies the page at each frame pause, so an animation can be examined afterwards
 * as a list of rectangles, found by looking for the window's attribute. Machine and library state
 * are shared between tests: powering on gives a blank page and zeroed counters, and ResetLibrary
 * restores the frame characters. Tests that loop over cases power on again wherever leftovers of
 * the last case would be taken for output of the next.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/window_page.h"
#include "textwin/pc/machine.h"
#include "textwin/pc/recording_host.h"
#include "textwin/window/window.h"

namespace textwin {
namespace {

using window_test::CellAt;
using window_test::CurrentPage;
using window_test::Page;

// Must differ from the blank page's attribute 0x07 and from the shadow's 0x88, since BoundsOfAttr
// tells the window from its surroundings by attribute alone.
constexpr int16_t kAttr = 0x1F;
// A space, 0x20, in attribute 0x88.
constexpr uint16_t kShadow = 0x8820;

// Reads a saved page, while the two-argument CellAt reads the current one. Positions count from 1,
// so (2, 1) is index 80; nothing checks the range, and the caller must stay on the page.
uint16_t CellAt(const Page& page, int row, int col) {
  const int index = (row - 1) * textwin::pc::kColumns + (col - 1);
  return page[static_cast<std::size_t>(index)];
}

// The smallest rectangle holding every cell of the page in attribute attr.
Rect BoundsOfAttr(const Page& page, uint8_t attr) {
  // The minima start beyond the last row and column and the maxima below the first, so the first
  // match sets all four. A bottom still at 0 means no cell matched.
  int top = 99, left = 99, bottom = 0, right = 0;
  for (int row = 1; row <= textwin::pc::kRows; ++row) {
    for (int col = 1; col <= textwin::pc::kColumns; ++col) {
      if (CellAt(page, row, col) >> 8 == attr) {
        top = std::min(top, row);
        left = std::min(left, col);
        bottom = std::max(bottom, row);
        right = std::max(right, col);
      }
    }
  }
  if (bottom == 0) {
    return Rect{};
  }
  // Both ends are inclusive, hence the + 1: rows 20 to 22 make a height of 3.
  return Rect{top, left, bottom - top + 1, right - left + 1};
}

// Characters of a row of the page from col on, count cells.
std::string RowText(int row, int col, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    // Drops the attribute and keeps the character byte. Zero bytes are kept as well, so expected
    // texts holding them need an explicit length.
    text += static_cast<char>(CellAt(row, col + i) & 0xFF);
  }
  return text;
}

std::string Describe(const Rect& r) {
  return "(" + std::to_string(r.top) + "," + std::to_string(r.left) + "," + std::to_string(r.rows) +
         "x" + std::to_string(r.cols) + ")";
}

// A recording host that also keeps the page as it stood at every frame pause.
class FrameRecorder : public textwin::pc::RecordingHost {
 public:
  // The base class still has to record the pause, because the tests count these events as well as
  // the saved pages.
  void FramePause() override {
    textwin::pc::RecordingHost::FramePause();
    frames.push_back(CurrentPage());
  }
  std::vector<Page> frames;
};

class DrawTest : public ::testing::Test {
 protected:
  // The host member exists before this body runs. ResetLibrary is needed besides the power-on
  // because a custom frame character lives on in the library's table.
  DrawTest() {
    textwin::pc::TheMachine().PowerOn(3);
    ResetLibrary();
  }
  // Draws the window and gives the rectangle of each animation frame, in order.
  std::vector<Rect> FramesOf(int16_t row, int16_t col, int16_t height, int16_t width,
                             int16_t explode) {
    // DrawWindow may change the frame style it is given, so it gets a variable. Shadow and snow
    // checking stay off: a snow-checked window never pauses and would leave no frames to collect.
    int16_t frame = 1;
    DrawWindow(row, col, height, width, kAttr, frame, 0, explode, 0);
    std::vector<Rect> rects;
    // Pages are only added to host.frames, so a caller that draws more than once must clear it and
    // blank the page first.
    for (const Page& page : host.frames) {
      rects.push_back(BoundsOfAttr(page, kAttr));
    }
    // No pause follows the last frame, so the finished window is read from the page itself; a
    // window drawn in one go gives just this one rectangle.
    rects.push_back(BoundsOfAttr(CurrentPage(), kAttr));
    return rects;
  }
  FrameRecorder host;
};

struct ExplodeCase {
  int16_t row, col, height, width, explode;
  std::vector<Rect> frames;
};

TEST_F(DrawTest, ExplodeModesGrowFrameByFrame) {
  // The step is 4 columns to each side of the middle column 40, so widths run 9, 17, 25, 33; the
  // next would be 41 and is cut to the window's 39. One row to each side already fills the height
  // of 3 in the first frame.
  const std::vector<Rect> centre = {
      {20, 36, 3, 9}, {20, 32, 3, 17}, {20, 28, 3, 25}, {20, 24, 3, 33}, {20, 21, 3, 39}};
  std::vector<Rect> corner;
  // Mode 2 keeps the top left corner and adds one row and four columns per frame. The height stops
  // at 3 from width 12 on, and the last step is cut from 40 to 39.
  for (int w = 4; w <= 36; w += 4) {
    corner.push_back({20, 21, std::min(w / 4, 3), w});
  }
  corner.push_back({20, 21, 3, 39});
  // Modes 2 to 9 hold a corner or an edge in place while the window grows away from it. Mode 4
  // holds the top right corner: columns 10 to 15 start as 12 to 15 in row 5. Mode 7 holds the
  // bottom left, so its first frame is in row 6. Values outside 0 to 9 animate from the centre
  // like mode 1.
  const std::vector<ExplodeCase> cases = {
      {20, 21, 3, 39, 1, centre},
      {20, 21, 3, 39, 10, centre},
      {20, 21, 3, 39, 100, centre},
      {20, 21, 3, 39, -1, centre},
      {20, 21, 3, 39, -32768, centre},
      {20, 21, 3, 39, 32767, centre},
      {20, 21, 3, 39, 0, {{20, 21, 3, 39}}},
      {20, 21, 3, 39, 2, corner},
      {20, 21, 3, 39, 3, {{20, 21, 1, 39}, {20, 21, 2, 39}, {20, 21, 3, 39}}},
      {20, 21, 3, 39, 8, {{22, 21, 1, 39}, {21, 21, 2, 39}, {20, 21, 3, 39}}},
      // Step 4 (6 div 2 + 1) on a 2 x 6 window at (5, 10).
      {5, 10, 2, 6, 4, {{5, 12, 1, 4}, {5, 10, 2, 6}}},
      {5, 10, 2, 6, 5, {{5, 10, 2, 4}, {5, 10, 2, 6}}},
      {5, 10, 2, 6, 6, {{5, 12, 2, 4}, {5, 10, 2, 6}}},
      {5, 10, 2, 6, 7, {{6, 10, 1, 4}, {5, 10, 2, 6}}},
      {5, 10, 2, 6, 9, {{6, 12, 1, 4}, {5, 10, 2, 6}}},
      // Too small to grow: drawn once.
      {5, 10, 1, 1, 1, {{5, 10, 1, 1}}},
      {5, 10, 1, 1, 9, {{5, 10, 1, 1}}},
  };
  for (const ExplodeCase& c : cases) {
    SCOPED_TRACE("window (" + std::to_string(c.row) + "," + std::to_string(c.col) + "," +
                 std::to_string(c.height) + "x" + std::to_string(c.width) + ") mode " +
                 std::to_string(c.explode));
    // A window left over from the case before has the same attribute and would widen the bounds of
    // the small first frames.
    textwin::pc::TheMachine().PowerOn(3);
    host.frames.clear();
    host.Clear();
    const std::vector<Rect> frames = FramesOf(c.row, c.col, c.height, c.width, c.explode);
    // Stops here on a mismatch, since the loop below indexes both lists by the same number.
    ASSERT_EQ(frames.size(), c.frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
      EXPECT_EQ(frames[i], c.frames[i]) << "frame " << i << ": " << Describe(frames[i]);
    }
    EXPECT_EQ(host.Count(textwin::pc::HostEvent::kFramePause),
              static_cast<int>(c.frames.size()) - 1);
  }
}

TEST_F(DrawTest, HorizontalStepFollowsWidthOverHeightUpToFour) {
  struct StepCase {
    int16_t height, width;
    int step;
  };
  // The step is width div height + 1, at most 4: 10 by 10 gives 2, 8 wide and 3 high gives 2 + 1 =
  // 3, and 80 wide and 1 high would give 81 and is held at 4.
  const StepCase cases[] = {{10, 10, 2}, {10, 5, 1}, {3, 8, 3},  {2, 6, 4},
                            {1, 10, 4},  {1, 80, 4}, {3, 39, 4}, {20, 1, 1}};
  for (const StepCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.height) + " high, " + std::to_string(c.width) + " wide");
    textwin::pc::TheMachine().PowerOn(3);
    host.frames.clear();
    host.Clear();
    // Mode 5 grows rightwards only, by the step per frame.
    const std::vector<Rect> frames = FramesOf(2, 1, c.height, c.width, 5);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front().cols, std::min(c.step, static_cast<int>(c.width)));
    // The width divided by the step, rounded up: 8 columns in steps of 3 take three frames, 3, 6
    // and 8 wide.
    EXPECT_EQ(static_cast<int>(frames.size()), (c.width + c.step - 1) / c.step);
  }
}

TEST_F(DrawTest, SnowCheckWaitsOneRetracePerCellAndNeverPauses) {
  textwin::pc::Machine& machine = textwin::pc::TheMachine();
  int16_t frame = 2;
  // Explode mode 1 would animate this window, but the last argument turns snow checking on, and
  // then it is drawn without pauses.
  DrawWindow(5, 5, 6, 30, kAttr, frame, 1, 1, 1);
  EXPECT_EQ(host.Count(textwin::pc::HostEvent::kFramePause), 0);
  // Without this, the comparison below would also hold for a window that drew nothing, as 0 == 0.
  ASSERT_GT(machine.video_stores(), 0U);
  EXPECT_EQ(machine.retrace_starts(), machine.video_stores() / 2);
  EXPECT_EQ(CellAt(5, 5), 0x1FC9);
}

TEST_F(DrawTest, EveryStoreIsMaskedAndInterruptsComeBackOn) {
  int16_t frame = 1;
  // The calls include ones with nothing to draw, so a path that returns early must enable
  // interrupts as well. The lambdas that draw frames capture by reference because the style
  // argument is written back.
  const std::vector<std::pair<std::string, std::function<void()>>> calls = {
      {"fill", [] { ScreenFill(3, 3, 4, 4, kAttr, 'x', 0); }},
      {"fill with snow", [] { ScreenFill(3, 3, 4, 4, kAttr, 'x', 1); }},
      {"empty fill", [] { ScreenFill(3, 3, 0, 4, kAttr, 'x', 0); }},
      {"fill off the page", [] { ScreenFill(30, 3, 4, 4, kAttr, 'x', 0); }},
      {"frame", [&] { DrawFrame(3, 3, 4, 4, kAttr, frame, 0); }},
      {"empty frame", [&] { DrawFrame(3, 3, 4, -1, kAttr, frame, 0); }},
      {"shadow", [] { DrawShadow(3, 3, 4, 4, 2, 0); }},
      {"no shadow", [] { DrawShadow(3, 3, 4, 4, 0, 0); }},
      {"window", [&] { DrawWindow(3, 3, 6, 20, kAttr, frame, 1, 1, 0); }},
      {"empty window", [&] { DrawWindow(3, 3, 0, 20, kAttr, frame, 1, 1, 0); }},
  };
  textwin::pc::Machine& machine = textwin::pc::TheMachine();
  for (const auto& [name, call] : calls) {
    SCOPED_TRACE(name);
    // Done before each call, so that the enabled state afterwards can come only from the call
    // itself.
    machine.DisableInterrupts();
    call();
    EXPECT_TRUE(machine.InterruptsEnabled());
  }
  // Some stores must have happened for the count of unmasked ones to mean anything.
  EXPECT_GT(machine.video_stores(), 0U);
  EXPECT_EQ(machine.unmasked_video_stores(), 0U);
}

struct LookCase {
  int16_t style;
  std::string top, middle, bottom;  // 3 x 5 window
};

TEST_F(DrawTest, FrameStylesLookAsTheTableSays) {
  // Window of three rows by five columns, so each row shows both corners or sides and three cells
  // between them. A style may leave pieces blank: 9 has only a top edge, 13 only sides, which also
  // stand in the corners.
  const LookCase cases[] = {
      {0, "     ", "     ", "     "},
      {1, "\xDA\xC4\xC4\xC4\xBF", "\xB3   \xB3", "\xC0\xC4\xC4\xC4\xD9"},
      {2, "\xC9\xCD\xCD\xCD\xBB", "\xBA   \xBA", "\xC8\xCD\xCD\xCD\xBC"},
      {4, "\xD5\xCD\xCD\xCD\xB8", "\xB3   \xB3", "\xD4\xCD\xCD\xCD\xBE"},
      {9, "\xDF\xDF\xDF\xDF\xDF", "     ", "     "},
      {10, "\xDF\xDF\xDF\xDF\xDF", "     ", "\xDC\xDC\xDC\xDC\xDC"},
      {13, "\xB3   \xB3", "\xB3   \xB3", "\xB3   \xB3"},
      {15, "\x11\xC4\xC4\xC4\xBF", "\xB3   \xB3", "\xC0\xC4\xC4\xC4\xD9"},
      {17, "     ", "     ", "     "},  // custom slot, blank until first set
      // Styles without an entry draw the table's terminating zero byte.
      {18, std::string("\0\0\0\0\0", 5), std::string("\0   \0", 5), std::string("\0\0\0\0\0", 5)},
      {255, std::string("\0\0\0\0\0", 5), std::string("\0   \0", 5), std::string("\0\0\0\0\0", 5)},
      {-1, std::string("\0\0\0\0\0", 5), std::string("\0   \0", 5), std::string("\0\0\0\0\0", 5)},
      {-32768, std::string("\0\0\0\0\0", 5), std::string("\0   \0", 5),
       std::string("\0\0\0\0\0", 5)},
  };
  for (const LookCase& c : cases) {
    SCOPED_TRACE("style " + std::to_string(c.style));
    textwin::pc::TheMachine().PowerOn(3);
    int16_t frame = c.style;
    DrawWindow(2, 2, 3, 5, kAttr, frame, 0, 0, 0);
    // Styles below 256 come back unchanged, out-of-range and negative ones included; only a custom
    // character is replaced by its slot number.
    EXPECT_EQ(frame, c.style);
    EXPECT_EQ(RowText(2, 2, 5), c.top);
    EXPECT_EQ(RowText(3, 2, 5), c.middle);
    EXPECT_EQ(RowText(4, 2, 5), c.bottom);
    // The attribute covers the interior too, not just the frame's own cells.
    for (int row = 2; row <= 4; ++row) {
      for (int col = 2; col <= 6; ++col) {
        EXPECT_EQ(CellAt(row, col) >> 8, kAttr);
      }
    }
    // The cells left, right and below must still be blank, so nothing spills past the window.
    EXPECT_EQ(CellAt(2, 1), 0x0720);
    EXPECT_EQ(CellAt(2, 7), 0x0720);
    EXPECT_EQ(CellAt(5, 2), 0x0720);
  }
  // Drawing with these styles only reads the table, even for the style numbers that have no entry.
  EXPECT_EQ(Library().FrameChars, InitialFrameChars());
}

TEST_F(DrawTest, CustomFrameCharacterIsKeptInSlot17) {
  int16_t frame = 433;  // 256 + 0xB1
  DrawWindow(2, 2, 3, 5, kAttr, frame, 0, 1, 0);
  // The caller's variable now names the slot, so passing it again draws the same character without
  // setting it anew.
  EXPECT_EQ(frame, 17);
  EXPECT_EQ(RowText(2, 2, 5), "\xB1\xB1\xB1\xB1\xB1");
  EXPECT_EQ(RowText(3, 2, 5), "\xB1   \xB1");
  EXPECT_EQ(RowText(4, 2, 5), "\xB1\xB1\xB1\xB1\xB1");
  // The outer index is the piece of the frame and the inner one the style, so a custom character
  // fills column 17 in each piece's row.
  for (const auto& row : Library().FrameChars) {
    EXPECT_EQ(row[kCustomFrameStyle], 0xB1);
  }

  // The slot outlives the window that set it: style 17 alone still draws 0xB1. At 2 x 2 there are
  // only corners.
  frame = 17;
  DrawWindow(10, 10, 2, 2, kAttr, frame, 0, 0, 0);
  EXPECT_EQ(RowText(10, 10, 2), "\xB1\xB1");
  EXPECT_EQ(RowText(11, 10, 2), "\xB1\xB1");

  // 256 + 0 is the smallest custom value and sets character 0, which replaces the 0xB1 in the
  // slot.
  frame = 256;
  DrawFrame(15, 10, 2, 3, kAttr, frame, 0);
  EXPECT_EQ(frame, 17);
  EXPECT_EQ(RowText(15, 10, 3), std::string(3, '\0'));
  EXPECT_EQ(RowText(16, 10, 3), std::string(3, '\0'));

  // Only entry 17 changed.
  FrameCharTable expected = InitialFrameChars();
  // The last custom character was 0, while the initial table holds a blank in this slot, so the
  // expected copy needs the same change before the comparison.
  for (auto& row : expected) {
    row[kCustomFrameStyle] = 0;
  }
  EXPECT_EQ(Library().FrameChars, expected);
}

// The result depends on the drawing order: top before bottom and left before right. Reordering the
// pieces in DrawFrame changes what a window one row high or one column wide looks like.
TEST_F(DrawTest, ThinWindowsLetLaterPiecesOverwriteEarlierOnes) {
  int16_t frame = 1;
  DrawWindow(2, 2, 1, 5, kAttr, frame, 0, 0, 0);  // height 1: the bottom pieces win
  EXPECT_EQ(RowText(2, 2, 5), "\xC0\xC4\xC4\xC4\xD9");
  DrawWindow(5, 2, 4, 1, kAttr, frame, 0, 0, 0);  // width 1: the right pieces win
  std::string column;
  for (int row = 5; row <= 8; ++row) {
    column += static_cast<char>(CellAt(row, 2) & 0xFF);
  }
  EXPECT_EQ(column, "\xBF\xB3\xB3\xD9");
  DrawWindow(10, 2, 3, 2, kAttr, frame, 0, 0, 0);  // width 2: no edge cells
  EXPECT_EQ(RowText(10, 2, 2), "\xDA\xBF");
  EXPECT_EQ(RowText(11, 2, 2), "\xB3\xB3");
  EXPECT_EQ(RowText(12, 2, 2), "\xC0\xD9");
}

// Every piece of a frame is stored, also where a later piece covers it: the sides take in the
// top row and the corners are stored over them, so the store count tells a frame drawn
// short of a piece. On the page and partly off it, snow checking or not.
TEST_F(DrawTest, FrameStoreCountTakesInEveryPiece) {
  struct FrameCase {
    int16_t row, col, height, width, snow;
    uint64_t cells;  // stored, each two bytes
  };
  // On the page a frame stores 2 * (width - 2) edge cells, 2 * (height - 1) side cells and 4
  // corners, with a negative width part taken as none. For the whole page that is 156 + 48 + 4 =
  // 208.
  constexpr std::array<FrameCase, 9> kCases = {{
      {2, 2, 1, 5, 0, 10},     // one row: top and bottom pieces both
      {2, 2, 1, 2, 0, 4},      // just the corners, twice
      {5, 2, 4, 1, 0, 10},     // one column: both sides and all corners on it
      {10, 2, 3, 2, 0, 8},     // no edge cells
      {3, 4, 6, 9, 0, 28},     // 2 * 7 edge + 2 * 5 side + 4 corners
      {1, 1, 25, 80, 0, 208},  // the whole page
      {3, 4, 6, 9, 1, 28},     // snow checking stores cell by cell, the same cells
      {0, 4, 6, 9, 0, 17},     // row 0 off the page: 7 + 2 bottom, 2 * 4 side
      {3, 76, 6, 9, 0, 15},    // columns 81-84 off: 4 + 4 edge, 5 side, 2 left corners
  }};
  for (const FrameCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " col " << c.col << " height " << c.height
                                    << " width " << c.width << " snow " << c.snow);
    // Zeroes the store counter, which is compared below as an absolute number.
    textwin::pc::TheMachine().PowerOn(3);
    ResetLibrary();
    int16_t frame = 1;
    DrawFrame(c.row, c.col, c.height, c.width, kAttr, frame, c.snow);
    EXPECT_EQ(textwin::pc::TheMachine().video_stores(), 2 * c.cells);
    EXPECT_EQ(textwin::pc::TheMachine().unmasked_video_stores(), 0U);
    EXPECT_TRUE(textwin::pc::TheMachine().InterruptsEnabled());
  }
}

TEST_F(DrawTest, ShadowsCoverTheirTwoStripsOnly) {
  struct ShadowCase {
    int16_t shadow;
    Rect side, strip;  // the window is (3, 5), 4 x 8
  };
  // The window covers rows 3 to 6 and columns 5 to 12. A shadow is the part of the same rectangle,
  // moved one cell diagonally, that sticks out: position 2 moves it down and right, giving column
  // 13 in rows 4 to 7 and row 7 in columns 6 to 13. The two strips share a corner cell, here (7,
  // 13).
  const ShadowCase cases[] = {
      {1, {4, 4, 4, 1}, {7, 4, 1, 8}},
      {2, {4, 13, 4, 1}, {7, 6, 1, 8}},
      {3, {2, 4, 4, 1}, {2, 4, 1, 8}},
      {4, {2, 13, 4, 1}, {2, 6, 1, 8}},
      {0, {}, {}},
      {5, {}, {}},
      {-1, {}, {}},
      {32767, {}, {}},
  };
  const Rect window{3, 5, 4, 8};
  for (const ShadowCase& c : cases) {
    SCOPED_TRACE("shadow " + std::to_string(c.shadow));
    textwin::pc::TheMachine().PowerOn(3);
    // Fills the page with something other than blanks, so that both a shadow cell and a wrongly
    // cleared one stand out.
    ScreenFill(1, 1, 25, 80, 0x4E, 'x', 0);
    const Page before = CurrentPage();
    int16_t frame = 1;
    DrawWindow(3, 5, 4, 8, kAttr, frame, c.shadow, 0, 0);
    for (int row = 1; row <= textwin::pc::kRows; ++row) {
      for (int col = 1; col <= textwin::pc::kColumns; ++col) {
        const bool in_window = window.contains(row, col);
        const bool in_side = c.side.contains(row, col);
        const bool in_strip = c.strip.contains(row, col);
        const uint16_t cell = CellAt(row, col);
        if (in_window) {
          EXPECT_EQ(cell >> 8, kAttr) << row << "," << col;
        } else if (in_side || in_strip) {
          EXPECT_EQ(cell, kShadow) << row << "," << col;
        } else {
          EXPECT_EQ(cell, CellAt(before, row, col)) << row << "," << col;
        }
      }
    }
  }
}

// DrawShadow itself (not only DrawWindow, which leaves it out for position 0) draws the
// strips for positions 1-4 only; any other value stores nothing, snow checking or not.
TEST_F(DrawTest, ShadowPositionsOutsideOneToFourDrawNothing) {
  textwin::pc::Machine& machine = textwin::pc::TheMachine();
  for (const int16_t snow : {int16_t{0}, int16_t{1}}) {
    for (const int16_t shadow : {0, 5, 6, -1, 255, 32767, -32768}) {
      SCOPED_TRACE(testing::Message() << "shadow " << shadow << " snow " << snow);
      machine.PowerOn(3);
      ScreenFill(1, 1, 25, 80, 0x4E, 'x', 0);
      const Page before = CurrentPage();
      // Taken after the fill, which has counted its own stores; the retrace counter is still zero
      // because the fill ran without snow checking.
      const uint64_t stores = machine.video_stores();
      machine.DisableInterrupts();
      DrawShadow(5, 10, 6, 20, shadow, snow);
      EXPECT_EQ(CurrentPage(), before);
      EXPECT_EQ(machine.video_stores(), stores);
      EXPECT_EQ(machine.retrace_starts(), 0U);
      EXPECT_TRUE(machine.InterruptsEnabled());
    }
    for (const int16_t shadow : {1, 2, 3, 4}) {
      SCOPED_TRACE(testing::Message() << "shadow " << shadow << " snow " << snow);
      machine.PowerOn(3);
      DrawShadow(5, 10, 6, 20, shadow, snow);
      // Six side cells and twenty strip cells at two bytes each make 52. The corner shared by both
      // strips is stored twice and counts twice.
      EXPECT_EQ(machine.video_stores(), 2U * (6 + 20));
    }
  }
}

TEST_F(DrawTest, FillWithNoRowsOrColumnsChangesNothing) {
  // One size of zero or less is enough to make the fill empty, whatever the other is.
  const std::pair<int16_t, int16_t> sizes[] = {{0, 5}, {5, 0},       {-1, 5},     {5, -1},
                                               {0, 0}, {-32768, 80}, {25, -32768}};
  textwin::pc::Machine& machine = textwin::pc::TheMachine();
  for (const auto& [height, width] : sizes) {
    SCOPED_TRACE(std::to_string(height) + " x " + std::to_string(width));
    ScreenFill(1, 1, height, width, kAttr, 'x', 0);
    ScreenFill(1, 1, height, width, kAttr, 'x', 1);
  }
  EXPECT_EQ(machine.video_stores(), 0U);
  EXPECT_EQ(machine.retrace_starts(), 0U);
}

TEST_F(DrawTest, FillIsCutToThePage) {
  struct FillCase {
    int16_t row, col, height, width;
    Rect on_page;
  };
  // Rows and columns are cut separately: rows -5 to 4 leave 1 to 4, and columns 78 to 87 leave 78
  // to 80. With 32767 as both position and size the far edge lies beyond the int16_t range, so the
  // sum needs a wider type.
  const FillCase cases[] = {
      {1, 1, 25, 80, {1, 1, 25, 80}},
      {-32768, -32768, 32767, 32767, {}},
      {1, 1, 32767, 32767, {1, 1, 25, 80}},
      {0, 0, 2, 2, {1, 1, 1, 1}},
      {25, 80, 2, 2, {25, 80, 1, 1}},
      {26, 1, 5, 5, {}},
      {1, 81, 5, 5, {}},
      {3, 78, 2, 10, {3, 78, 2, 3}},  // no wrap onto the next row
      {32767, 32767, 32767, 32767, {}},
      {-5, 3, 10, 2, {1, 3, 4, 2}},
  };
  textwin::pc::Machine& machine = textwin::pc::TheMachine();
  for (const FillCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col) + " " +
                 std::to_string(c.height) + "x" + std::to_string(c.width));
    machine.PowerOn(3);
    ScreenFill(c.row, c.col, c.height, c.width, kAttr, 'x', 0);
    int changed = 0;
    for (int row = 1; row <= textwin::pc::kRows; ++row) {
      for (int col = 1; col <= textwin::pc::kColumns; ++col) {
        const bool inside = c.on_page.contains(row, col);
        // The fill's attribute 0x1F with 'x', 0x78, against the blank left by power-on.
        const uint16_t expected = inside ? 0x1F78 : 0x0720;
        EXPECT_EQ(CellAt(row, col), expected) << row << "," << col;
        changed += inside ? 1 : 0;
      }
    }
    // Every store landed on one of these page cells.
    EXPECT_EQ(machine.video_stores(), 2U * static_cast<unsigned>(changed));
  }
}

TEST_F(DrawTest, MonochromeAdapterIsFilledInItsOwnSegment) {
  textwin::pc::Machine& machine = textwin::pc::TheMachine();
  machine.PowerOn(7);
  ScreenFill(2, 3, 1, 1, 0x70, 'm', 0);
  // Row 2, column 3 is cell 80 + 2 = 82, so byte 164. In mode 7 the colour segment is left at
  // zero, which shows that the fill did not go there too.
  EXPECT_EQ(machine.ReadWord(textwin::pc::kMonoSegment, 2 * (80 + 2)), 0x706D);
  EXPECT_EQ(machine.ReadWord(textwin::pc::kColorSegment, 2 * (80 + 2)), 0);
}

TEST_F(DrawTest, ExtremeArgumentsStayOnThePage) {
  const int16_t positions[] = {-32768, -1, 0, 1, 25, 80, 32767};
  const int16_t sizes[] = {-32768, 0, 1, 2, 32767};
  const int16_t styles[] = {-32768, 0, 9, 17, 255, 32767};
  textwin::pc::Machine& machine = textwin::pc::TheMachine();
  int index = 0;
  for (const int16_t row : positions) {
    for (const int16_t col : positions) {
      for (const int16_t height : sizes) {
        for (const int16_t width : sizes) {
          ++index;
          // Styles repeat after 6 combinations and shadows after 7, running from -1 to 5, so the
          // pairings shift through the 1225 combinations of position and size.
          int16_t frame = styles[index % 6];
          const auto shadow = static_cast<int16_t>(index % 7 - 1);
          DrawWindow(row, col, height, width, kAttr, frame, shadow, 0, 0);
          ScreenFill(row, col, height, width, 0x2E, 'f', 0);
          DrawShadow(row, col, height, width, shadow, 0);
          ASSERT_TRUE(machine.InterruptsEnabled());
        }
      }
    }
  }
  // Animated, with sizes whose frames are mostly or wholly off the page.
  const int16_t explodes[] = {1, 2, 9, -32768};
  for (const int16_t explode : explodes) {
    int16_t frame = 2;
    // This window ends at row and column -2, wholly off the page. The next one has only rows 20 to
    // 25 and columns 70 to 80 on it, so its size must not drive stores beyond them.
    DrawWindow(-32768, -32768, 32767, 32767, kAttr, frame, 3, explode, 1);
    DrawWindow(20, 70, 300, 300, kAttr, frame, 2, explode, 1);
  }
  EXPECT_EQ(machine.unmasked_video_stores(), 0U);
  // Video memory beyond page 0 was never written.
  std::size_t outside = 0;
  // Walks the 128 KiB from A0000 byte by byte, splitting an address into segment and offset: B8001
  // becomes B800:0001. Memory outside the page starts as zero in mode 3, so a byte that is not
  // zero there was stored by one of the calls above.
  for (uint32_t linear = 0xA0000; linear < 0xC0000; ++linear) {
    const auto segment = static_cast<uint16_t>(linear >> 4);
    const auto offset = static_cast<uint16_t>(linear & 0xF);
    const bool on_page = linear >= 0xB8000 && linear < 0xB8000 + 2 * textwin::pc::kPageCells;
    if (!on_page && machine.ReadByte(segment, offset) != 0) {
      ++outside;
    }
  }
  EXPECT_EQ(outside, 0U);
}

}  // namespace
}  // namespace textwin
