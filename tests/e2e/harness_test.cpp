// The harness itself, on the stand-in main application and on hand-made terminal output, so a
// fault in the end-to-end tests' own machinery shows up apart from the program's.
#include <gtest/gtest.h>

#include "support/expected_look.h"
#include "support/look_differences.h"
#include "support/paint_cost.h"
#include "support/pty_session.h"
#include "support/run_end.h"
#include "support/screens.h"

namespace e2e {
namespace {

TEST(Harness, RunsAProgramInATerminalOfItsOwn) {
  ProgramFolder folder("53");
  PtySession session(RB_STAND_IN, folder, {.rows = 20, .cols = 60, .env = {}});
  const auto report = ExpectHandedOver(session);
  ASSERT_TRUE(report.has_value());
  EXPECT_EQ(report->error_dat, "present");
  EXPECT_TRUE(session.screen().ShowsText("RB.EXE started")) << session.screen().ScreenText();
  EXPECT_TRUE(pty::SameModes(session.modes_before(), session.ModesNow()));
}

TEST(Harness, RunsAProgramWithoutATerminal) {
  ProgramFolder folder(std::nullopt);
  const PipedRun run = RunPiped(RB_STAND_IN, folder, "keys");
  ASSERT_TRUE(run.exit.has_value());
  EXPECT_EQ(run.exit->exit_status(), 0) << run.exit->Describe();
  const auto report = FindStandInReport(run.out);
  ASSERT_TRUE(report.has_value()) << run.out;
  EXPECT_EQ(report->pid, run.pid);
  EXPECT_EQ(report->error_dat, "gone");
}

TEST(Harness, EnvironmentChangesReplaceAndUnset) {
  const auto env = ChildEnvironment({{"TERM", "dumb"}, {"PATH", std::nullopt}, {"NO_COLOR", "1"}});
  EXPECT_NE(std::find(env.begin(), env.end(), "TERM=dumb"), env.end());
  EXPECT_EQ(std::find(env.begin(), env.end(), "TERM=xterm-256color"), env.end());
  EXPECT_EQ(std::find_if(env.begin(), env.end(),
                         [](const std::string& v) { return v.starts_with("PATH="); }),
            env.end());
  EXPECT_NE(std::find(env.begin(), env.end(), "NO_COLOR=1"), env.end());
}

TEST(Harness, ColoursOfAPcAttribute) {
  // CGA blue 1 is ANSI 4, red 4 is ANSI 1, brown 6 is ANSI yellow 3, light red 12 is ANSI 9.
  const std::pair<int, int> cases[] = {{0, 0}, {1, 4},  {4, 1},  {6, 3},
                                       {7, 7}, {9, 12}, {12, 9}, {14, 11}};
  for (const auto& [cga, ansi] : cases) {
    EXPECT_EQ(expected_look::Ansi(cga), ansi) << "CGA " << cga;
  }
  vterm_emulator::Emulator emulator(1, 4);
  emulator.Feed("\x1b[91;41;5mA\x1b[0;38;2;255;85;85;48;2;170;0;0mB");
  EXPECT_EQ(LookDifference(emulator.Cell(1, 1), U'A', 0xCC, textwin::host::ColorMode::kAnsi16), "");
  EXPECT_NE(LookDifference(emulator.Cell(1, 1), U'A', 0x4C, textwin::host::ColorMode::kAnsi16), "");
  EXPECT_EQ(LookDifference(emulator.Cell(1, 2), U'B', 0x4C, textwin::host::ColorMode::kTrueColor),
            "");
  EXPECT_NE(LookDifference(emulator.Cell(1, 2), U'B', 0x4C, textwin::host::ColorMode::kAnsi16), "");
}

TEST(Harness, ScreenComparisonSeesGlyphsColoursAndTheCut) {
  vterm_emulator::Emulator painted(25, 80);
  painted.Feed("\x1b[37;40m\x1b[2J");
  for (int row = 1; row <= 25; ++row) {
    painted.Feed("\x1b[" + std::to_string(row) + ";1H" + std::string(80, ' '));
  }
  EXPECT_EQ(ScreenDifferences(painted, BlankScreen()), "");
  // A cleared terminal's default colours are not the PC's light grey on black.
  const vterm_emulator::Emulator cleared(25, 80);
  EXPECT_NE(ScreenDifferences(cleared, BlankScreen()), "");
  const auto window = screen_fixture::LoadNamed("config_missing.txt");
  EXPECT_NE(ScreenDifferences(painted, window), "");
  // Only rows 1-3 are compared, and they are blank in the fixture.
  EXPECT_EQ(ScreenDifferences(painted, window, textwin::host::ColorMode::kAnsi16, 1, 3), "");
  // Only the cells a small terminal has are compared.
  vterm_emulator::Emulator small(3, 10);
  small.Feed("\x1b[37;40m\x1b[2J");
  for (int row = 1; row <= 3; ++row) {
    small.Feed("\x1b[" + std::to_string(row) + ";1H" + std::string(10, ' '));
  }
  EXPECT_EQ(ScreenDifferences(small, window), "");
}

TEST(Harness, ColourParametersAreFoundInEveryForm) {
  EXPECT_EQ(ColourParameters("\x1b[0m\x1b[1;4;7m\x1b[5m\x1b[?25l\x1b[22;24;25;27m"),
            std::vector<std::string>{});
  EXPECT_EQ(ColourParameters("\x1b[1;31mA\x1b[49m\x1b[97m\x1b[38;2;1;2;3m\x1b[105mB"),
            (std::vector<std::string>{"1;31", "49", "97", "38;2;1;2;3", "105"}));
}

TEST(Harness, PaintMinimumPricesCellsMovesAndPenChanges) {
  struct Case {
    const char* name;
    std::string log;
    size_t sent;
    size_t minimum;
  };
  // Two red cells at the top left: marks 16, one move home 3, one SGR 5, two glyphs.
  const Case cases[] = {
      {"tight", "\x1b[?2026h\x1b[H\x1b[31mAB\x1b[?2026l", 26, 26},
      {"a move per cell", "\x1b[?2026h\x1b[1;1H\x1b[31mA\x1b[1;2HB\x1b[?2026l", 35, 26},
      // Column 1 of another row: CSI r H.
      {"row start", "\x1b[?2026h\x1b[12;1HA\x1b[?2026l", 24, 22},
      // A box-drawing glyph is three bytes of UTF-8.
      {"wide glyph", "\x1b[?2026h\x1b[2;3H\xe2\x95\x90\x1b[?2026l", 25, 25},
      // A second show on the same row moves with CSI n G, pen already red.
      {"two shows",
       "\x1b[?2026h\x1b[1;1H\x1b[31mA\x1b[?2026l\x1b[?2026h\x1b[1;5H\x1b[31mB\x1b[?2026l", 56,
       25 + 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PaintFigures figures = MeasurePaint(c.log, 25, 80);
    EXPECT_EQ(figures.total_sent, c.sent);
    EXPECT_EQ(figures.total_minimum, c.minimum);
  }
}

}  // namespace
}  // namespace e2e
