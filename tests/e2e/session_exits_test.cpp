// Every way a program with a session ends gives the terminal back as it was found: the
// terminal's modes as before, the cursor shown and auto-wrap on again, and the final screen
// on the terminal (for a signal: the screen as the last wait showed it). The program is
// tests/support/session_exits.cpp, run in a pseudo-terminal as a person would run it.
#include <gtest/gtest.h>

#include <csignal>

#include "support/pty_session.h"
#include "support/run_end.h"
#include "support/screens.h"

namespace e2e {
namespace {

struct ExitCase {
  const char* way;
  // How the program ends: an exit status, or (signal != 0) killed by that signal.
  int status;
  int signal;
  // What the terminal shows at the end: the window, with "FINAL" (written after the last
  // wait) in it or not.
  bool window;
  bool final_text;
};

TEST(SessionExits, EveryWayOutGivesTheTerminalBackWithTheFinalScreen) {
  const ExitCase cases[] = {
      {"return", 0, 0, true, true},        {"remove", 0, 0, false, false},
      {"exit", 0, 0, true, true},          {"throw", -1, SIGABRT, true, true},
      {"abort", -1, SIGABRT, true, false}, {"fatal", 1, 0, true, true},
      {"end", 3, 0, true, true},           {"wait", -1, SIGTERM, true, false},
  };
  for (const ExitCase& c : cases) {
    SCOPED_TRACE(c.way);
    ProgramFolder folder(std::nullopt, false);
    PtySession session(SESSION_EXITS, folder,
                       {.rows = 25, .cols = 80, .env = {{"SESSION_END", c.way}}});
    if (c.signal == SIGTERM) {
      ASSERT_TRUE(session.WaitShown());
      ASSERT_FALSE(pty::SameModes(session.modes_before(), session.ModesNow())) << "raw in the wait";
      session.Signal(SIGTERM);
    }
    const auto exit = session.WaitExit();
    ASSERT_TRUE(exit.has_value()) << session.log();
    if (c.signal != 0) {
      EXPECT_EQ(exit->signal(), c.signal) << exit->Describe();
    } else {
      EXPECT_EQ(exit->exit_status(), c.status) << exit->Describe();
    }
    ExpectTerminalGivenBack(session);
    const std::string frame = session.screen().RowText(5);
    EXPECT_EQ(frame.empty(), !c.window) << frame;
    if (c.window) {
      EXPECT_NE(session.screen().RowText(7).find("SHOWN AT THE WAIT"), std::string::npos);
      EXPECT_EQ(session.screen().RowText(9).find("FINAL") != std::string::npos, c.final_text)
          << session.screen().RowText(9);
    }
  }
}

// The modes a session turned on (the mouse, bracketed paste, the alternate screen) are off again
// after every way out: each mode's last "on" in what the terminal was sent is followed by its
// "off", and the terminal's settings are as found.
TEST(SessionExits, EveryWayOutTurnsTheModesOff) {
  struct Mode {
    const char* on;
    const char* off;
  };
  const Mode modes[] = {{"\x1b[?1000h", "\x1b[?1000l"},
                        {"\x1b[?1002h", "\x1b[?1002l"},
                        {"\x1b[?1006h", "\x1b[?1006l"},
                        {"\x1b[?2004h", "\x1b[?2004l"},
                        {"\x1b[?1049h", "\x1b[?1049l"}};
  for (const char* way : {"return", "exit", "throw", "abort", "fatal", "end", "wait"}) {
    SCOPED_TRACE(way);
    ProgramFolder folder(std::nullopt, false);
    PtySession session(
        SESSION_EXITS, folder,
        {.rows = 25, .cols = 80, .env = {{"SESSION_END", way}, {"SESSION_MODES", "1"}}});
    if (std::string(way) == "wait") {
      ASSERT_TRUE(session.WaitShown());
      session.Signal(SIGTERM);
    }
    ASSERT_TRUE(session.WaitExit().has_value()) << session.log();
    const std::string& log = session.log();
    for (const Mode& mode : modes) {
      const size_t on = log.rfind(mode.on);
      ASSERT_NE(on, std::string::npos) << "turned on: " << testing::PrintToString(mode.on);
      EXPECT_NE(log.find(mode.off, on), std::string::npos)
          << "and off after: " << testing::PrintToString(mode.off);
    }
    EXPECT_TRUE(pty::SameModes(session.modes_before(), session.ModesNow()));
  }
}

// A video mode the session cannot start in is refused with a message that names it, and the
// terminal is not touched: no byte sent, the modes as they were.
TEST(SessionExits, UnsupportedModeIsRefusedBeforeTheTerminalIsTouched) {
  ProgramFolder folder(std::nullopt, false);
  PtySession session(SESSION_EXITS, folder,
                     {.rows = 25, .cols = 80, .env = {{"SESSION_END", "mode"}}});
  const auto exit = session.WaitExit();
  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(exit->exit_status(), 0) << exit->Describe() << "\n" << session.log();
  EXPECT_EQ(session.log().find('\x1b'), std::string::npos) << session.log();
  EXPECT_NE(session.log().find("refused: textwin::Session: video mode 5"), std::string::npos)
      << session.log();
  EXPECT_TRUE(pty::SameModes(session.modes_before(), session.ModesNow()));
}

}  // namespace
}  // namespace e2e
