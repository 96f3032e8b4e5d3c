// Every message window as the terminal shows it, cell by cell, with the bell in its place in
// the output, the restart notice after the key and the main application started last.
#include "support/screens.h"

#include <gtest/gtest.h>

#include <iostream>

#include "support/paint_cost.h"
#include "support/pty_session.h"
#include "support/run_end.h"
#include "textwin/pc/utf8.h"

namespace e2e {
namespace {

constexpr std::string_view kShowBegin = "\x1b[?2026h";

enum class Bell { kNone, kBeforeWindow, kAfterWindow };

struct DispatchCase {
  const char* error_dat;
  const char* fixture;
  Bell bell;
  bool escape_only;
};

const DispatchCase kDispatch[] = {
    {"25", "printer.txt", Bell::kNone, false},
    {"24", "timeout.txt", Bell::kBeforeWindow, false},
    {"68", "modem.txt", Bell::kNone, false},
    {"61", "disk_full.txt", Bell::kNone, false},
    {" 53,and the rest of the line", "config_missing.txt", Bell::kBeforeWindow, false},
    {"70", "disk_error.txt", Bell::kBeforeWindow, false},
    {"71", "disk_error.txt", Bell::kBeforeWindow, false},
    {"72 \r\nmore lines", "disk_error.txt", Bell::kBeforeWindow, false},
    {"62", "other_error.txt", Bell::kAfterWindow, true},
};

TEST(MessageScreens, EachCodeShowsItsWindowRingsInPlaceAndHandsOver) {
  const screen_fixture::Screen notice = screen_fixture::LoadNamed("restart_notice.txt");
  for (const DispatchCase& c : kDispatch) {
    SCOPED_TRACE(std::string("ERROR.DAT ") + c.error_dat);
    const screen_fixture::Screen window = screen_fixture::LoadNamed(c.fixture);
    ProgramFolder folder(std::string(c.error_dat) + "\r\n");
    PtySession session(ERROR_REPORTER, folder);
    ASSERT_TRUE(session.WaitShown());
    EXPECT_EQ(ScreenDifferences(session.screen(), window), "");
    EXPECT_FALSE(folder.Has("ERROR.DAT"));

    const std::string shown = session.log();
    const auto bells = Occurrences(shown, "\a");
    const size_t first_show = shown.find(kShowBegin);
    ASSERT_NE(first_show, std::string::npos);
    if (c.bell == Bell::kNone) {
      EXPECT_TRUE(bells.empty());
    } else {
      ASSERT_EQ(bells.size(), 1U);
    }
    if (c.bell == Bell::kBeforeWindow) {
      // Rung while the terminal was still untouched.
      EXPECT_LT(bells[0], shown.find('\x1b'));
    }
    if (c.bell == Bell::kAfterWindow) {
      // The window was complete on the terminal when the bell rang.
      vterm_emulator::Emulator at_bell(25, 80);
      at_bell.Feed(std::string_view(shown).substr(0, bells[0]));
      EXPECT_EQ(ScreenDifferences(at_bell, window), "");
    }
    const PaintFigures figures = MeasurePaint(shown, 25, 80);
    std::cout << "[ figures  ] code " << std::stoi(c.error_dat) << ": " << figures.Summary()
              << "\n             per show sent/minimum(cells): " << figures.Detail() << "\n";
    // Only changed cells are sent, with little beyond the fewest bytes that paint them.
    EXPECT_LE(figures.worst_ratio, 1.15);
    EXPECT_EQ(figures.idle_shows, 0);

    if (c.escape_only) {
      session.Type("\x1b");
    } else {
      session.Type("x");
    }
    const auto report = ExpectHandedOver(session, shown.size());
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->argv0, "RB.EXE");
    EXPECT_EQ(report->argc, 1);
    EXPECT_EQ(report->error_dat, "gone");
    // The main application writes at the modelled console cursor, the top left corner, onto a
    // screen that did not move: the restart notice, or for the Escape kind the blank screen.
    EXPECT_TRUE(session.screen().RowText(1).starts_with("RB.EXE started"))
        << session.screen().ScreenText();
    EXPECT_EQ(ScreenDifferences(session.screen(), c.escape_only ? BlankScreen() : notice,
                                textwin::host::ColorMode::kAnsi16, 2),
              "");
    EXPECT_EQ(session.screen().scrolled_lines(), 0);
    EXPECT_EQ(session.screen().replies(), "") << "the program queried the terminal";
  }
}

TEST(MessageScreens, ErrorNumberTextOverprintsTheFixedLineBlinking) {
  struct Case {
    const char* error_dat;
    const char* row21;  // columns 22-58, inside the frame
    int first_blink;
    int last_blink;
  };
  const Case cases[] = {
      {"0", "ERROR 0  has occured.     Press <ESC>", 27, 28},
      {"-1", "ERROR-1  has occured.     Press <ESC>", 27, 28},
      {"255", "ERROR 255has occured.     Press <ESC>", 27, 30},
      {"25.5", "ERROR 25.5as occured.     Press <ESC>", 27, 31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("ERROR.DAT ") + c.error_dat);
    ProgramFolder folder(c.error_dat);
    PtySession session(ERROR_REPORTER, folder);
    ASSERT_TRUE(session.WaitShown());
    std::string row;
    for (int col = 22; col <= 58; ++col) {
      const vterm_emulator::TermCell cell = session.screen().Cell(21, col);
      row += textwin::pc::Utf8(cell.glyph);
      EXPECT_EQ(cell.blink, col >= c.first_blink && col <= c.last_blink) << "column " << col;
    }
    EXPECT_EQ(row, c.row21);
    EXPECT_EQ(Occurrences(session.log(), "\a").size(), 1U);
  }
}

}  // namespace
}  // namespace e2e
