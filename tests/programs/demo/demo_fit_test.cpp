// The demo on displays smaller than the page: every page laid out for the part shown, drawn on
// a machine with no display and read back from video memory (every window and every character
// written within the part shown); the program in a pseudo-terminal of 60 x 20 and 40 x 12 read
// back through the emulator (each page's title row and its keys on the display, no frame cut by
// its edge); and a resize from 80 x 25 to 60 x 20 and back, which draws the page again.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "programs/demo/pages.h"
#include "support/pty_session.h"
#include "textwin/host/page.h"
#include "textwin/host/placement.h"
#include "textwin/pc/machine.h"
#include "textwin/window/window.h"

namespace {

using textwin::pc::Rect;

struct Size {
  int rows;
  int cols;
};

std::string Named(Size size) {
  return std::to_string(size.cols) + " x " + std::to_string(size.rows);
}

// Row 1 of video memory as text (the code page's bytes).
std::string PageRow(const textwin::host::Page& page, int row) {
  std::string text;
  for (int col = 1; col <= textwin::pc::kColumns; ++col) {
    text += static_cast<char>(
        page[static_cast<size_t>((row - 1) * textwin::pc::kColumns + col - 1)] & 0xFF);
  }
  return text;
}

// At every wait of every page, on each size: the open windows (with their shadows) lie within
// the part shown, and outside it every cell is the blank desktop the page was cleared to.
TEST(DemoFit, EveryPageIsDrawnWithinThePartShown) {
  const Size sizes[] = {{20, 60}, {12, 40}, {24, 80}, {16, 50}, {11, 26}, {8, 20}};
  textwin::pc::Machine& machine = textwin::pc::TheMachine();
  machine.Attach(nullptr);
  for (const Size size : sizes) {
    const Rect shown = textwin::host::ShownPart({size.rows, size.cols});
    for (size_t index = 0; index < demo::Pages().size(); ++index) {
      SCOPED_TRACE(std::string(demo::Pages()[index].name) + " at " + Named(size));
      machine.PowerOn(3);
      textwin::ResetLibrary();
      int waits = 0;
      demo::ShowPage(
          index,
          [&] {
            ++waits;
            const auto& lib = textwin::Library();
            for (int w = 1; w <= lib.WindowCount; ++w) {
              const textwin::WindowRecord& win = lib.WindowTable[static_cast<size_t>(w)];
              const Rect saved =
                  textwin::SavedRect(win.Row, win.Col, win.Height, win.Width, win.Shadow);
              EXPECT_TRUE(saved.top >= shown.top && saved.left >= shown.left &&
                          saved.bottom() <= shown.bottom() && saved.right() <= shown.right())
                  << "window " << w << " at " << win.Row << ", " << win.Col << ": " << win.Height
                  << " x " << win.Width;
            }
            textwin::host::Page page{};
            machine.CopyPage(page);
            for (int row = 1; row <= textwin::pc::kRows; ++row) {
              for (int col = 1; col <= textwin::pc::kColumns; ++col) {
                if (!shown.contains(row, col)) {
                  EXPECT_EQ(page[static_cast<size_t>((row - 1) * textwin::pc::kColumns + col - 1)],
                            0x0720)
                      << "row " << row << ", column " << col;
                }
              }
            }
            const std::string number = std::to_string(index + 1) + "/9 ";
            EXPECT_EQ(PageRow(page, 1).substr(0, number.size()), number);
            // The keys, whole, on row 1 or 2 (within the part shown: the rest is blank).
            EXPECT_TRUE(PageRow(page, 1).find("quit") != std::string::npos ||
                        PageRow(page, 2).find("quit") != std::string::npos)
                << PageRow(page, 1) << "\n"
                << PageRow(page, 2);
            return waits < 20 ? demo::Step::kNext : demo::Step::kQuit;
          },
          [shown] { return shown; });
      EXPECT_LT(waits, 20) << "a page that never ends";
    }
  }
}

// On a display smaller than a grid's, its boxes come a few a screen: all of them, in order.
TEST(DemoFit, AGridsBoxesComeOnTheScreensAfter) {
  textwin::pc::Machine& machine = textwin::pc::TheMachine();
  machine.Attach(nullptr);
  machine.PowerOn(3);
  textwin::ResetLibrary();
  std::vector<std::string> seen;
  demo::ShowPage(
      0,
      [&] {
        const auto& lib = textwin::Library();
        std::string screen;
        for (int w = 1; w <= lib.WindowCount; ++w) {
          screen += std::to_string(lib.WindowTable[static_cast<size_t>(w)].Frame) + " ";
        }
        seen.push_back(screen);
        return demo::Step::kNext;
      },
      [] {
        return textwin::host::ShownPart({12, 40});
      });
  // 3 a row, 2 rows a screen: 19 frames on 4 screens; the last is the custom one, 256 + 4.
  EXPECT_EQ(seen, (std::vector<std::string>{"0 1 2 3 4 5 ", "6 7 8 9 10 11 ", "12 13 14 15 16 17 ",
                                            "260 "}));
}

// The glyphs of a frame that go on to the right (on the last column, the frame is cut there)
// or down (on the last row).
bool GoesRight(char32_t ch) {
  static const std::u32string kRight = U"─═┌└├┬┴┼╔╚╠╦╩╬╒╘╓╙╞╟╤╥╧╨╪╫";
  return kRight.find(ch) != std::u32string::npos;
}
bool GoesDown(char32_t ch) {
  static const std::u32string kDown = U"│║┌┐├┤┬┼╔╗╠╣╦╬╒╕╓╖╞╡╟╢╤╥╪╫";
  return kDown.find(ch) != std::u32string::npos;
}

class DemoRun {
 public:
  explicit DemoRun(Size size)
      : folder_(std::nullopt, false),
        session_(TEXTWIN_DEMO, folder_,
                 {.rows = size.rows, .cols = size.cols, .env = {{"ESCDELAY", "25"}}}) {}
  e2e::PtySession& session() { return session_; }

 private:
  e2e::ProgramFolder folder_;
  e2e::PtySession session_;
};

TEST(DemoFit, OnASmallTerminalEveryPageHasItsTitleAndNoFrameIsCut) {
  for (const Size size : {Size{20, 60}, Size{12, 40}}) {
    SCOPED_TRACE(Named(size));
    DemoRun run(size);
    e2e::PtySession& session = run.session();
    ASSERT_TRUE(session.WaitShown()) << session.log();
    std::set<std::string> pages;
    int screens = 0;
    while (session.Running() && screens < 60) {
      ++screens;
      const auto& screen = session.screen();
      const std::string title = screen.RowText(1);
      SCOPED_TRACE("screen " + std::to_string(screens) + ": " + title);
      ASSERT_GE(title.size(), 4U);
      EXPECT_EQ(title[1], '/');
      pages.insert(title.substr(0, 3));
      // The keys on row 1, or on row 2 where the title takes row 1.
      EXPECT_TRUE(title.ends_with("Space/Enter: next  Esc: quit") ||
                  screen.RowText(2).starts_with("Space/Enter: next  Esc: quit"))
          << screen.RowText(2);
      for (int row = 1; row <= size.rows; ++row) {
        EXPECT_FALSE(GoesRight(screen.Cell(row, size.cols).glyph)) << "cut at row " << row;
      }
      for (int col = 1; col <= size.cols; ++col) {
        EXPECT_FALSE(GoesDown(screen.Cell(size.rows, col).glyph)) << "cut at column " << col;
      }
      session.Type(" ");
      session.WaitSettled();
    }
    const auto exit = session.WaitExit();
    ASSERT_TRUE(exit.has_value());
    EXPECT_TRUE(exit->exited() && exit->exit_status() == 0) << exit->Describe();
    EXPECT_EQ(pages, (std::set<std::string>{"1/9", "2/9", "3/9", "4/9", "5/9", "6/9", "7/9", "8/9",
                                            "9/9"}));
  }
}

// The page drawn for 60 x 20 after the resize, and again as it was at 80 x 25 after the resize
// back: the frames (a grid laid out smaller) and the text page (said to need more).
TEST(DemoFit, AResizeDrawsThePageAgainForTheNewSize) {
  DemoRun run({25, 80});
  e2e::PtySession& session = run.session();
  ASSERT_TRUE(session.WaitShown()) << session.log();
  struct Case {
    std::string title;        // row 1's start at 80 x 25
    std::string small_title;  // and at 60 x 20
  };
  const Case cases[] = {{"1/9 Frame styles", "1/9 Frame styles"},
                        {"4/9 Text operations", "4/9 (needs 75 x 23) Text operations"}};
  for (const auto& [title, small_title] : cases) {
    SCOPED_TRACE(title);
    if (title[0] == '4') {
      session.Type("   ");
      ASSERT_TRUE(session.WaitSettled());
    }
    const std::string whole = session.screen().ScreenText();
    EXPECT_TRUE(session.screen().RowText(1).starts_with(title)) << whole;
    session.Resize(20, 60);
    ASSERT_TRUE(session.WaitSettled());
    EXPECT_TRUE(session.screen().RowText(1).starts_with(small_title))
        << session.screen().ScreenText();
    EXPECT_NE(session.screen().ScreenText(), whole);
    if (title[0] == '4') {
      EXPECT_TRUE(session.screen().RowText(3).starts_with(" This page needs a display of 75 x 23"))
          << session.screen().ScreenText();
    } else {
      // Four frames a row, the fourth ending at column 51: the fifth's place (54) is blank.
      EXPECT_NE(session.screen().Cell(3, 51).glyph, U' ') << session.screen().ScreenText();
      EXPECT_EQ(session.screen().Cell(3, 54).glyph, U' ') << session.screen().ScreenText();
    }
    session.Resize(25, 80);
    ASSERT_TRUE(session.WaitSettled());
    EXPECT_EQ(session.screen().ScreenText(), whole);
  }
  session.Type("\x1b");
  const auto exit = session.WaitExit();
  ASSERT_TRUE(exit.has_value());
  EXPECT_TRUE(exit->exited() && exit->exit_status() == 0) << exit->Describe();
}

}  // namespace
