// Every way the program ends other than the hand-over: the fatal stops and the signals. Each
// leaves the terminal's modes as they were, and a terminal that was taken gets its cursor and
// auto-wrap back.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "support/pty_session.h"
#include "support/run_end.h"
#include "support/screens.h"

namespace e2e {
namespace {

struct FatalCase {
  const char* name;
  std::optional<std::string> error_dat;
  bool with_main_application;
  const char* message;
  bool error_dat_stays;
  // The message window was shown and its key typed before the stop.
  bool after_window;
  // Instead of the stand-in: RB.EXE with this content and these permissions.
  std::optional<std::pair<std::string, std::filesystem::perms>> main_application_file = {};
};

TEST(FatalStops, AreReadableAndLeaveTheTerminalAsItWas) {
  const FatalCase cases[] = {
      {"no ERROR.DAT", std::nullopt, true, "File not found", false, false},
      {"empty ERROR.DAT", "", true, "Input past end of file", true, false},
      {"blanks only", "   ", true, "Input past end of file", true, false},
      {"no RB.EXE", "53", false, "File not found", false, true},
      {"no RB.EXE after the Escape wait", "62", false, "File not found", false, true},
      {"RB.EXE not executable", "25", false, "Path/File access error", false, true,
       std::pair{std::string("#!/bin/sh\n"), std::filesystem::perms::owner_read}},
      {"RB.EXE not a program", "25", false, "run-time error R6006", false, true,
       std::pair{std::string("\x01\x02 not a program"), std::filesystem::perms::owner_all}},
  };
  for (const FatalCase& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFolder folder(c.error_dat, c.with_main_application);
    if (c.main_application_file) {
      folder.Write("RB.EXE", c.main_application_file->first, c.main_application_file->second);
    }
    PtySession session(ERROR_REPORTER, folder);
    if (c.after_window) {
      ASSERT_TRUE(session.WaitShown());
      session.Type(c.error_dat == "62" ? "\x1b" : "x");
    }
    ExpectFatalStop(session, c.message);
    EXPECT_EQ(folder.Has("ERROR.DAT"), c.error_dat_stays);
    EXPECT_TRUE(pty::SameModes(session.modes_before(), session.ModesNow()));
    if (c.after_window) {
      ExpectTerminalGivenBack(session);
      if (c.error_dat != "62") {
        // The restart notice stays on the screen.
        const auto notice = screen_fixture::LoadNamed("restart_notice.txt");
        EXPECT_EQ(
            ScreenDifferences(session.screen(), notice, textwin::host::ColorMode::kAnsi16, 12, 14),
            "");
      }
    } else {
      // Nothing had been shown: the stop is an ordinary error line, no control sequence.
      EXPECT_EQ(session.log().find('\x1b'), std::string::npos) << session.log();
    }
  }
}

// Given arguments (it takes none) the program ends at once with status 2 and its usage line
// on standard error: ERROR.DAT stays as it was, nothing reaches the terminal, its modes are
// untouched and the main application never starts. A small script in the program's folder
// gives it the arguments.
TEST(Arguments, AreRefusedWithTheUsageLineBeforeAnythingIsTouched) {
  struct Case {
    const char* what;
    const char* arguments;  // as the script's command line writes them
  };
  const Case cases[] = {
      {"one argument", "53"},
      {"an empty argument", "''"},
      {"several arguments", "-h --help ERROR.DAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramFolder folder("53");
    folder.Write("run.sh",
                 std::string("#!/bin/sh\nexec '") + ERROR_REPORTER + "' " + c.arguments + "\n",
                 std::filesystem::perms::owner_all);
    SessionOptions options;
    options.error_apart = true;
    PtySession session((folder.path() / "run.sh").string(), folder, options);
    const std::optional<ExitReport> exit = session.WaitExit();
    ASSERT_TRUE(exit.has_value()) << "still running at the deadline";
    EXPECT_EQ(exit->exit_status(), 2) << exit->Describe();
    const std::string error = session.ErrorText();
    EXPECT_TRUE(error.starts_with("usage: ")) << error;
    EXPECT_NE(error.find("takes no arguments"), std::string::npos) << error;
    EXPECT_EQ(session.log(), "") << "the terminal was written to";
    EXPECT_TRUE(pty::SameModes(session.modes_before(), session.ModesNow()));
    ASSERT_TRUE(folder.Has("ERROR.DAT"));
    std::ifstream error_dat(folder.path() / "ERROR.DAT", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(error_dat), {}), "53");
    EXPECT_FALSE(FindStandInReport(session.log()).has_value());
  }
}

TEST(Signals, DuringAWaitRestoreTheTerminalAndKillByTheSameSignal) {
  struct Case {
    const char* name;
    int signo;
    const char* typed;  // nullptr: sent with kill
  };
  const Case cases[] = {
      {"SIGTERM", SIGTERM, nullptr},
      {"SIGHUP", SIGHUP, nullptr},
      {"Ctrl-C", SIGINT, "\x03"},
      {"Ctrl-\\", SIGQUIT, "\x1c"},
      // A crash signal: the terminal comes back before the program dies of it.
      {"SIGSEGV", SIGSEGV, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFolder folder("53");
    PtySession session(ERROR_REPORTER, folder);
    ASSERT_TRUE(session.WaitShown());
    ExpectDeathBySignal(session, c.signo, c.typed);
    EXPECT_FALSE(FindStandInReport(session.log()).has_value());
    // The window stays, and the cursor ends at the start of the line after the last row
    // used: below the shadow on row 22.
    const auto window = screen_fixture::LoadNamed("config_missing.txt");
    EXPECT_EQ(ScreenDifferences(session.screen(), window, textwin::host::ColorMode::kAnsi16, 1, 22),
              "");
    EXPECT_EQ(session.screen().CursorRow(), 23);
    EXPECT_EQ(session.screen().CursorCol(), 1);
  }
}

}  // namespace
}  // namespace e2e
