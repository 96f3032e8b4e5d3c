// The dialogs' one-call forms in terminals smaller than the page, and in one that shrinks and
// grows while the box is open: the terminal read back cell by cell against the fixtures of
// docs/dialogs.md ("On a display smaller than the page"); and a program's own status line on the
// last row shown, kept by the docs' pattern. The program is tests/support/dialog_session.cpp.
#include <gtest/gtest.h>

#include <string>

#include "support/look_differences.h"
#include "support/pty_session.h"
#include "support/run_end.h"
#include "support/screens.h"

namespace e2e {
namespace {

constexpr textwin::host::ColorMode kAnsi16 = textwin::host::ColorMode::kAnsi16;

screen_fixture::Screen Fixture(const std::string& which, int rows, int cols) {
  return screen_fixture::Load(std::string(TEST_FIXTURE_DIR) + "/dialogs/fit_" + which + "_" +
                              std::to_string(cols) + "x" + std::to_string(rows) + ".txt");
}

struct Size {
  int rows;
  int cols;
};

class DialogRun {
 public:
  DialogRun(const std::string& dialog, Size size)
      : folder_(std::nullopt, false),
        session_(DIALOG_SESSION, folder_,
                 {.rows = size.rows,
                  .cols = size.cols,
                  .env = {{"DIALOG", dialog}, {"ESCDELAY", "25"}},
                  .error_apart = true}) {}
  PtySession& session() { return session_; }
  // Ends the dialog with Enter: what it wrote and how it ended.
  std::string End() {
    session_.Type("\r");
    const auto exit = session_.WaitExit();
    EXPECT_TRUE(exit.has_value()) << session_.log();
    ExpectTerminalGivenBack(session_);
    return session_.ErrorText() + "status " +
           std::to_string(exit && exit->exited() ? exit->exit_status() : -1);
  }

 private:
  ProgramFolder folder_;
  PtySession session_;
};

// "own": the menu opened by the program's own loop, laid out for the terminal all the same.
TEST(DialogsFitTheTerminal, EachBoxIsWhollyOnASmallerTerminal) {
  const Size sizes[] = {{20, 60}, {12, 40}, {24, 80}};
  for (const std::string dialog : {"message", "menu", "own"}) {
    const std::string which = dialog == "own" ? "menu" : dialog;
    for (const Size size : sizes) {
      SCOPED_TRACE(dialog + " at " + std::to_string(size.cols) + " x " + std::to_string(size.rows));
      DialogRun run(dialog, size);
      ASSERT_TRUE(run.session().WaitShown()) << run.session().log();
      EXPECT_EQ(ScreenDifferences(run.session().screen(), Fixture(which, size.rows, size.cols)),
                "");
      // Laid out for the terminal before it first shows: the title goes out once.
      EXPECT_EQ(
          Occurrences(run.session().log(), which == "message" ? " Notice " : " Editor ").size(),
          1U);
      EXPECT_EQ(run.End(),
                which == "message" ? "button 0\nstatus 10" : "button 0 item 0\nstatus 10");
    }
  }
}

// Shrinking and growing with the box open: each size shows the box as a box opened at that size.
TEST(DialogsFitTheTerminal, AResizeRepaintsTheBoxPlacedAnew) {
  const Size sizes[] = {{25, 80}, {12, 40}, {24, 80}, {20, 60}, {12, 40}, {25, 80}};
  for (const std::string which : {"message", "menu"}) {
    DialogRun run(which, {20, 60});
    ASSERT_TRUE(run.session().WaitShown()) << run.session().log();
    EXPECT_EQ(ScreenDifferences(run.session().screen(), Fixture(which, 20, 60)), "");
    for (const Size size : sizes) {
      SCOPED_TRACE(which + " resized to " + std::to_string(size.cols) + " x " +
                   std::to_string(size.rows));
      run.session().Resize(size.rows, size.cols);
      ASSERT_TRUE(run.session().WaitSettled());
      EXPECT_EQ(ScreenDifferences(run.session().screen(), Fixture(which, size.rows, size.cols)),
                "");
    }
    if (which == "menu") {
      run.session().Type("\x1b[B");  // the keys still reach the box: Down, then Enter
      ASSERT_TRUE(run.session().WaitSettled());
    }
    EXPECT_EQ(run.End(), which == "message" ? "button 0\nstatus 10" : "button 0 item 1\nstatus 10");
  }
}

// The status line moves to the last row shown and back, never over the menu's cells, and no
// old line stays behind or comes back when the menu closes.
TEST(DialogsFitTheTerminal, AStatusLineOnTheLastRowShownStaysCorrect) {
  const std::u32string status = U" F1 Help ";
  // The row holds the line alone, in its colours.
  auto expect_status_at = [&](const PtySession& session, int row) {
    EXPECT_EQ(session.screen().RowText(row), " F1 Help") << "row " << row;
    for (int col = 1; col <= static_cast<int>(status.size()); ++col) {
      EXPECT_EQ(LookDifference(session.screen().Cell(row, col), status[col - 1], 0x70,
                               textwin::host::ColorMode::kAnsi16),
                "")
          << "row " << row << ", column " << col;
    }
  };
  DialogRun run("status", {25, 80});
  PtySession& session = run.session();
  ASSERT_TRUE(session.WaitShown()) << session.log();
  // Rows 1-24: the menu as at 80 x 24 (its room is rows 1-24 on the page too); row 25 the line.
  EXPECT_EQ(ScreenDifferences(session.screen(), Fixture("menu", 24, 80), kAnsi16, 1, 24), "");
  expect_status_at(session, 25);

  // In rows 1-19 the block of 18 rows lies as it does in rows 1-20.
  session.Resize(20, 60);
  ASSERT_TRUE(session.WaitSettled());
  EXPECT_EQ(ScreenDifferences(session.screen(), Fixture("menu", 20, 60), kAnsi16, 1, 19), "");
  expect_status_at(session, 20);

  // Row 20 as the menu has it again (its bottom frame), no old line left there.
  session.Resize(25, 80);
  ASSERT_TRUE(session.WaitSettled());
  EXPECT_EQ(ScreenDifferences(session.screen(), Fixture("menu", 24, 80), kAnsi16, 1, 24), "");
  expect_status_at(session, 25);

  session.Resize(12, 40);
  ASSERT_TRUE(session.WaitSettled());
  expect_status_at(session, 12);
  // In rows 1-23 as in rows 1-24: row 4, the shadow on row 21.
  session.Resize(24, 80);
  ASSERT_TRUE(session.WaitSettled());
  EXPECT_EQ(ScreenDifferences(session.screen(), Fixture("menu", 24, 80), kAnsi16, 1, 23), "");
  expect_status_at(session, 24);

  EXPECT_EQ(run.End(), "button 0 item 0\nstatus 10");
  // Closed: what the menu covered is blank again and the line is alone, one row up (the line
  // feed after the last row in use, the display's last, when the terminal is given back).
  for (int row = 1; row <= 22; ++row) {
    EXPECT_EQ(session.screen().RowText(row), "") << "row " << row;
  }
  expect_status_at(session, 23);
}

}  // namespace
}  // namespace e2e
