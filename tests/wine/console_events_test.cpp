// The console's events, modes and placement under wine. Wine's console in a pseudo-terminal
// delivers keys with their modifiers, but no mouse events (the terminal's mouse reports reach
// the program as keys) and no buffer size event when the terminal is resized: the program
// tests/support/console_input.cpp puts mouse and key events into its own console's input and
// makes its console's window smaller itself. tests/support/console_found.cpp runs each program
// and says whether it left the console's input mode (quick edit with it) and the screen
// buffer as found.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/pty_session.h"
#include "wine/console_look.h"
#include "wine/wine_run.h"

namespace wine {
namespace {

using std::chrono::milliseconds;

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A script that runs program (of the Windows build) under console_found, in folder.
std::string RunUnderConsoleFound(WineFolder& folder, const std::string& program) {
  folder.folder().Write(
      "run.sh",
      "#!/bin/sh\nexec wine '" + WindowsProgram("console_found.exe") + "' " + program + "\n",
      std::filesystem::perms::owner_all);
  return (folder.path() / "run.sh").string();
}

constexpr const char* kAsFound = "input mode: as found\nscreen buffer: as found\n";

// The console's window is the terminal's, 100 x 30: the page lies centred in it (2 rows above,
// 10 columns left of it), and after the program makes the window 90 x 28, 1 row above and 5
// columns left.
TEST(WineConsoleEvents, ASessionGetsTheMouseKeysAndResizesAtPageCellsOfACentredPage) {
  WineFolder folder(std::nullopt, false);
  e2e::PtySession session(RunUnderConsoleFound(folder, "console_input.exe"), folder.folder(),
                          {.rows = 30, .cols = 100, .env = WineEnvironment()});
  ASSERT_TRUE(session.WaitForScreenText("TYPE NOW", milliseconds(20000)))
      << session.screen().ScreenText() << ReadFile(folder.path() / "events.txt");
  session.WaitSettled(milliseconds(300));
  {
    SCOPED_TRACE("the page centred in 90 x 28, blanks around it");
    const vterm_emulator::Emulator& screen = session.screen();
    EXPECT_EQ(ConsoleCellDifference(screen.Cell(2, 6), U'┌', 0x1F), "");
    EXPECT_EQ(ConsoleCellDifference(screen.Cell(26, 85), U'┘', 0x1F), "");
    EXPECT_EQ(ConsoleCellDifference(screen.Cell(1, 6), U' ', 0x07), "");
    EXPECT_EQ(ConsoleCellDifference(screen.Cell(2, 5), U' ', 0x07), "");
    EXPECT_EQ(ConsoleCellDifference(screen.Cell(27, 85), U' ', 0x07), "");
    EXPECT_EQ(ConsoleCellDifference(screen.Cell(26, 86), U' ', 0x07), "");
  }
  // Keys as a terminal sends them: Shift+Up, Ctrl+Left, Alt+x, Shift+x, Shift+F5.
  for (const char* keys : {"\x1b[1;2A", "\x1b[1;5D", "\x1bx", "X", "\x1b[15;2~", "q"}) {
    session.Type(keys);
    session.WaitSettled(milliseconds(100));
  }
  const auto exit = session.WaitExit(milliseconds(20000));
  ASSERT_TRUE(exit.has_value()) << "still running at the deadline";
  EXPECT_EQ(exit->exit_status(), 0) << exit->Describe();
  EXPECT_EQ(ReadFile(folder.path() / "events.txt"),
            "size 30x100\n"
            "press left at 5,12 holding 1\n"
            "release left at 5,12 holding 0\n"
            "press right at 25,80 holding 2 with Ctrl\n"
            "release right at 25,80 holding 0\n"
            "wheel up left at 1,1 holding 0\n"
            "wheel down left at 1,1 holding 0 with Shift\n"
            "press left at 3,3 holding 1\n"
            "move left at 3,4 holding 1\n"
            "release left at 3,4 holding 0\n"
            "key \u0141 held nothing\n"
            "key \u20AC held nothing\n"
            "key \U0001F600 held nothing\n"
            "key \uFFFD held nothing\n"
            "key Up held Shift\n"
            "resize 28x90\n"
            "press left at 1,1 holding 1\n"
            "release left at 1,1 holding 0\n"
            "key Up held Shift\n"
            "key Ctrl+Left held Ctrl\n"
            "key Alt+X held Alt\n"
            "key X held Shift\n"
            "key Shift+F5 held Shift\n"
            "key q held nothing\n");
  EXPECT_EQ(ReadFile(folder.path() / "found.txt"), kAsFound);
  // The console shows what it showed before: the program's screen was a buffer of its own.
  const vterm_emulator::Emulator& screen = session.screen();
  EXPECT_EQ(screen.RowText(1), "FOUND BEFORE");
  EXPECT_EQ(screen.ScreenText().find_first_not_of(" \n", screen.RowText(1).size()),
            std::string::npos)
      << screen.ScreenText();
  EXPECT_TRUE(screen.cursor_visible());
}

// With the mouse on (quick edit off) and a screen buffer of its own, every way a program ends
// gives back the input mode as found, quick edit with it, and the screen buffer it found.
TEST(WineConsoleEvents, EveryWayOutLeavesQuickEditAndTheScreenBufferAsFound) {
  struct Case {
    const char* way;
    int status;
  };
  const Case cases[] = {
      {"return", 0},
      {"remove", 0},
      {"exit", 0},
      {"throw", 3},
      {"abort", 3},
      {"fatal", 1},
      {"end", 3},
      // Ctrl-C in the wait: the low byte of STATUS_CONTROL_C_EXIT.
      {"wait", 0x3A},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    WineFolder folder(std::nullopt, false);
    e2e::PtySession session(
        RunUnderConsoleFound(folder, "session_exits.exe"), folder.folder(),
        {.rows = 25,
         .cols = 80,
         .env = WineEnvironment({{"SESSION_END", c.way}, {"SESSION_MODES", "1"}})});
    if (std::string(c.way) == "wait") {
      ASSERT_TRUE(session.WaitForScreenText("SHOWN AT THE WAIT", milliseconds(20000)));
      session.WaitSettled(milliseconds(200));
      session.Type("\x03");
    }
    const auto exit = session.WaitExit(milliseconds(20000));
    ASSERT_TRUE(exit.has_value()) << "still running at the deadline";
    EXPECT_EQ(exit->exit_status(), c.status) << exit->Describe();
    EXPECT_EQ(ReadFile(folder.path() / "found.txt"), kAsFound);
    const vterm_emulator::Emulator& screen = session.screen();
    EXPECT_EQ(screen.RowText(1), "FOUND BEFORE") << screen.ScreenText();
    EXPECT_EQ(screen.RowText(7).find("SHOWN AT THE WAIT"), std::string::npos)
        << screen.ScreenText();
    EXPECT_TRUE(screen.cursor_visible());
  }
}

}  // namespace
}  // namespace wine
