// The library's session on the Windows console: every way a program ends gives the console
// back, with the final screen on it and the cursor shown again at the start of the line after
// the last row in use. The program is tests/support/session_exits.cpp, cross-built, run under
// wine in a pseudo-terminal and read back through the emulator.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "support/pty_session.h"
#include "wine/wine_run.h"

namespace wine {
namespace {

using std::chrono::milliseconds;

std::string SessionExitsExe() {
  return WindowsProgram("session_exits.exe");
}

TEST(WineSessionExits, EveryWayOutGivesTheConsoleBackWithTheFinalScreen) {
  struct Case {
    const char* way;
    int status;
    // What the console shows at the end: the window, with "FINAL" (written after the last
    // wait) in it or not.
    bool window;
    bool final_text;
    // Where the cursor is left: the start of the line after the window's last row (11), or
    // after what the C++ runtime writes there.
    int cursor_row;
  };
  const Case cases[] = {
      {"return", 0, true, true, 12},
      {"remove", 0, false, false, 1},
      {"exit", 0, true, true, 12},
      // std::abort's status on Windows, after the runtime's two lines on the exception.
      {"throw", 3, true, true, 14},
      {"abort", 3, true, false, 12},
      {"fatal", 1, true, true, 12},
      {"end", 3, true, true, 12},
      // Ctrl-C in the wait: STATUS_CONTROL_C_EXIT (0xC000013A), of which the status keeps the
      // low byte.
      {"wait", 0x3A, true, false, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way);
    WineFolder folder(std::nullopt, false);
    e2e::PtySession session(
        folder.Runner(SessionExitsExe()), folder.folder(),
        {.rows = 25, .cols = 80, .env = WineEnvironment({{"SESSION_END", c.way}})});
    if (std::string(c.way) == "wait") {
      ASSERT_TRUE(session.WaitForScreenText("SHOWN AT THE WAIT", milliseconds(20000)));
      session.WaitSettled(milliseconds(200));
      session.Type("\x03");
    }
    const auto exit = session.WaitExit(milliseconds(20000));
    ASSERT_TRUE(exit.has_value()) << "still running at the deadline";
    EXPECT_EQ(exit->exit_status(), c.status) << exit->Describe();
    const vterm_emulator::Emulator& screen = session.screen();
    EXPECT_EQ(screen.RowText(5).empty(), !c.window) << screen.ScreenText();
    if (c.window) {
      EXPECT_NE(screen.RowText(7).find("SHOWN AT THE WAIT"), std::string::npos);
      EXPECT_EQ(screen.RowText(9).find("FINAL") != std::string::npos, c.final_text)
          << screen.RowText(9);
    }
    EXPECT_TRUE(screen.cursor_visible());
    EXPECT_EQ(screen.CursorRow(), c.cursor_row) << screen.ScreenText();
    EXPECT_EQ(screen.CursorCol(), 1);
  }
}

// Without a console, a look at the keyboard that does not wait still finds the keys standard
// input holds already (here a file), however soon it comes after the start: the output
// depends on the input alone.
TEST(WineSessionExits, ALookWithoutWaitingFindsTheKeysStandardInputHolds) {
  WineFolder folder(std::nullopt, false);
  folder.folder().Write("keys", "k", std::filesystem::perms::owner_read);
  folder.folder().Write("run.sh", "#!/bin/sh\nexec wine '" + SessionExitsExe() + "' < keys\n",
                        std::filesystem::perms::owner_all);
  for (int run = 0; run < 10; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const e2e::PipedRun result =
        e2e::RunPiped((folder.path() / "run.sh").string(), folder.folder(), "",
                      WineEnvironment({{"SESSION_END", "poll"}}), milliseconds(20000));
    ASSERT_TRUE(result.exit.has_value()) << "still running at the deadline";
    EXPECT_EQ(result.exit->exit_status(), 0) << result.exit->Describe() << "\n" << result.err;
  }
}

// A video mode the session cannot start in is refused with an exception whose message names
// it, as on POSIX.
TEST(WineSessionExits, UnsupportedModeIsRefusedWithAMessageThatNamesIt) {
  WineFolder folder(std::nullopt, false);
  const e2e::PipedRun run =
      e2e::RunPiped(folder.Runner(SessionExitsExe()), folder.folder(), "",
                    WineEnvironment({{"SESSION_END", "mode"}}), milliseconds(20000));
  ASSERT_TRUE(run.exit.has_value()) << "still running at the deadline";
  EXPECT_EQ(run.exit->exit_status(), 0) << run.exit->Describe() << "\n" << run.err;
  EXPECT_NE(run.out.find("refused: textwin::Session: video mode 5"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace wine
