// How the screen reaches terminals of other sizes and colour abilities.
#include <gtest/gtest.h>

#include "support/pty_session.h"
#include "support/run_end.h"
#include "support/screens.h"

namespace e2e {
namespace {

// Runs the program to its first key wait, checks, then types the key and expects the main
// application to start.
void FinishRun(PtySession& session, const char* key) {
  session.Type(key);
  const auto exit = session.WaitExit();
  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(exit->exit_status(), 0) << exit->Describe();
  EXPECT_TRUE(FindStandInReport(session.log()).has_value());
}

TEST(Rendering, SmallTerminalShowsWhatFitsWithoutWrapOrScroll) {
  struct Case {
    const char* error_dat;
    const char* fixture;
    int rows;
    int cols;
  };
  // 62's window lies on rows 20-22, cut by a 20-row terminal; 53's reaches column 60.
  const Case cases[] = {
      {"53", "config_missing.txt", 20, 60},
      {"62", "other_error.txt", 20, 60},
      {"25", "printer.txt", 12, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.error_dat) + " on " + std::to_string(c.cols) + "x" +
                 std::to_string(c.rows));
    ProgramFolder folder(c.error_dat);
    PtySession session(ERROR_REPORTER, folder, {.rows = c.rows, .cols = c.cols, .env = {}});
    ASSERT_TRUE(session.WaitShown());
    EXPECT_EQ(ScreenDifferences(session.screen(), screen_fixture::LoadNamed(c.fixture)), "");
    EXPECT_EQ(session.screen().scrolled_lines(), 0);
    FinishRun(session, c.error_dat == std::string("62") ? "\x1b" : "x");
  }
}

TEST(Rendering, AfterAResizeTheNextShowRepaintsEverything) {
  ProgramFolder folder("53");
  PtySession session(ERROR_REPORTER, folder, {.rows = 20, .cols = 60, .env = {}});
  ASSERT_TRUE(session.WaitShown());
  session.Resize(25, 80);
  ASSERT_TRUE(session.WaitSettled(milliseconds(200)));
  FinishRun(session, "x");
  // Rows 21-25 and columns 61-80 were never sent before the resize.
  EXPECT_EQ(ScreenDifferences(session.screen(), screen_fixture::LoadNamed("restart_notice.txt"),
                              textwin::host::ColorMode::kAnsi16, 2),
            "");
}

TEST(Rendering, ColourFollowsTheEnvironment) {
  struct Case {
    const char* name;
    EnvChanges env;
    bool colour;
    textwin::host::ColorMode palette;
  };
  const Case cases[] = {
      {"16 colours", {}, true, textwin::host::ColorMode::kAnsi16},
      {"NO_COLOR empty", {{"NO_COLOR", ""}}, true, textwin::host::ColorMode::kAnsi16},
      {"COLORTERM=truecolor",
       {{"COLORTERM", "truecolor"}},
       true,
       textwin::host::ColorMode::kTrueColor},
      {"COLORTERM=24bit", {{"COLORTERM", "24bit"}}, true, textwin::host::ColorMode::kTrueColor},
      {"NO_COLOR=1", {{"NO_COLOR", "1"}}, false, textwin::host::ColorMode::kAnsi16},
      {"NO_COLOR wins over truecolor",
       {{"NO_COLOR", "1"}, {"COLORTERM", "truecolor"}},
       false,
       textwin::host::ColorMode::kAnsi16},
  };
  // 61: grey and magenta, a title on the frame; 24: bright colours, blinking.
  for (const auto& [code, fixture] : {std::pair{"61", "disk_full.txt"}, {"24", "timeout.txt"}}) {
    const screen_fixture::Screen window = screen_fixture::LoadNamed(fixture);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", ERROR.DAT " + code);
      ProgramFolder folder(code);
      PtySession session(ERROR_REPORTER, folder, {.rows = 25, .cols = 80, .env = c.env});
      ASSERT_TRUE(session.WaitShown());
      if (c.colour) {
        EXPECT_EQ(ScreenDifferences(session.screen(), window, c.palette), "");
      } else {
        EXPECT_EQ(ColourParameters(session.log()), std::vector<std::string>{});
        std::string text;
        for (const std::string& row : GlyphRows(window)) {
          text += row + "\n";
        }
        EXPECT_EQ(session.screen().ScreenText(), text);
        // The window still stands out from the plain screen around it.
        const auto marked = [](const vterm_emulator::TermCell& cell) {
          return cell.bold || cell.underline || cell.reverse || cell.blink;
        };
        EXPECT_FALSE(marked(session.screen().Cell(1, 1)));
        bool window_marked = false;
        for (int row = 4; row <= 18; ++row) {
          for (int col = 20; col <= 60; ++col) {
            window_marked = window_marked || marked(session.screen().Cell(row, col));
          }
        }
        EXPECT_TRUE(window_marked);
      }
      FinishRun(session, "x");
    }
  }
}

TEST(Rendering, DumbTerminalGetsPlainTextOnly) {
  ProgramFolder folder("53");
  PtySession session(ERROR_REPORTER, folder, {.rows = 25, .cols = 80, .env = {{"TERM", "dumb"}}});
  ASSERT_TRUE(session.WaitForLogText("Press any key"));
  ASSERT_TRUE(session.WaitSettled());
  EXPECT_NE(session.log().find("'SETUP.EXE' to create 'COMDATA.DAT'."), std::string::npos);
  EXPECT_EQ(session.log().find('\x1b'), std::string::npos) << session.log();
  session.Type("\r");
  ASSERT_TRUE(ExpectHandedOver(session).has_value());
}

// On a dumb terminal the keys still come one at a time, without echo and without Enter; the
// terminal's settings are as found after the run.
TEST(Rendering, DumbTerminalTakesKeysAtOnceWithoutEcho) {
  ProgramFolder folder("53");
  PtySession session(ERROR_REPORTER, folder, {.rows = 25, .cols = 80, .env = {{"TERM", "dumb"}}});
  ASSERT_TRUE(session.WaitForLogText("Press any key"));
  ASSERT_TRUE(session.WaitSettled());
  const size_t before_key = session.log().size();
  session.Type("q");
  ASSERT_TRUE(ExpectHandedOver(session).has_value()) << "no Enter needed";
  EXPECT_EQ(session.log().find('q', before_key), std::string::npos) << "the key is not echoed";
  EXPECT_TRUE(pty::SameModes(session.modes_before(), session.ModesNow()));
}

}  // namespace
}  // namespace e2e
