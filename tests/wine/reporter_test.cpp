// error-reporter.exe under wine in a pseudo-terminal, read back cell by cell through the
// tests' terminal emulator against the same golden screens as the terminal host's: every
// window, the keys that end (or do not end) its wait, the main application started once with
// the console given back and its exit status passed on, and the fatal stops with their texts.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "support/pty_session.h"
#include "support/run_end.h"
#include "support/screens.h"
#include "wine/console_look.h"
#include "wine/wine_run.h"

namespace wine {
namespace {

namespace fs = std::filesystem;
using e2e::PtySession;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// The exit status the stand-in main application ends with, which the reporter passes on.
constexpr const char* kMainStatus = "42";

e2e::SessionOptions Options() {
  return {.rows = 25, .cols = 80, .env = WineEnvironment({{"RB_STAND_IN_STATUS", kMainStatus}})};
}

// Waits until the terminal shows the golden screen and nothing more arrives; what still
// differs at the deadline otherwise.
std::string WaitForScreen(PtySession& session, const screen_fixture::Screen& want) {
  const auto until = Clock::now() + milliseconds(10000);
  while (!ConsoleScreenDifferences(session.screen(), want).empty() && Clock::now() < until) {
    session.Pump(milliseconds(20));
  }
  session.WaitSettled(milliseconds(200));
  return ConsoleScreenDifferences(session.screen(), want);
}

// The stand-in's line as the screen shows it: wine sends it a character at a time, with
// cursor sequences between them, and it runs on from row 1 into row 2.
std::string MainApplicationLine(const PtySession& session) {
  return session.screen().RowText(1) + session.screen().RowText(2);
}

// The console's input mode as a program finds it when nothing has changed it: what the
// stand-in reports when it runs on its own.
std::string ConsoleInputModeAsFound() {
  static const std::string mode = [] {
    WineFolder folder(std::nullopt);
    PtySession session(folder.Runner((folder.path() / "RB.EXE").string()), folder.folder(),
                       Options());
    session.WaitExit(milliseconds(20000));
    const std::string line = MainApplicationLine(session);
    const size_t at = line.find("console_input_mode=");
    return at == std::string::npos ? std::string("(not reported)")
                                   : line.substr(at, line.find(' ', at) - at);
  }();
  return mode;
}

// The main application ran once, as RB.EXE without arguments, after ERROR.DAT was gone, on a
// console given back as it was found, and the reporter ended with its status.
void ExpectHandedOver(PtySession& session, const std::optional<e2e::ExitReport>& exit) {
  ASSERT_TRUE(exit.has_value()) << "still running at the deadline";
  EXPECT_EQ(exit->exit_status(), std::stoi(kMainStatus)) << exit->Describe();
  const std::string line = MainApplicationLine(session);
  const auto report = e2e::FindStandInReport(line);
  ASSERT_TRUE(report.has_value()) << session.screen().ScreenText();
  EXPECT_EQ(report->argv0, "RB.EXE");
  EXPECT_EQ(report->argc, 1);
  EXPECT_EQ(report->error_dat, "gone");
  EXPECT_EQ(e2e::Occurrences(session.screen().ScreenText(), "RB.EXE started").size(), 1U);
  EXPECT_NE(line.find(ConsoleInputModeAsFound() + " "), std::string::npos)
      << "want " << ConsoleInputModeAsFound() << " in " << line;
  EXPECT_NE(line.find("cursor_visible=1"), std::string::npos) << line;
}

TEST(WineScreens, EachCodeShowsItsWindowCellByCellAndHandsOver) {
  struct Case {
    const char* error_dat;
    const char* fixture;
    bool escape_only;
  };
  const Case cases[] = {
      {"25", "printer.txt", false},
      {"24", "timeout.txt", false},
      {"68", "modem.txt", false},
      {"61", "disk_full.txt", false},
      {" 53,and the rest of the line", "config_missing.txt", false},
      {"70", "disk_error.txt", false},
      {"71", "disk_error.txt", false},
      {"72 \r\nmore lines", "disk_error.txt", false},
      {"62", "other_error.txt", true},
  };
  const screen_fixture::Screen notice = screen_fixture::LoadNamed("restart_notice.txt");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("ERROR.DAT ") + c.error_dat);
    WineFolder folder(std::string(c.error_dat) + "\r\n");
    PtySession session(folder.Runner(ErrorReporterExe()), folder.folder(), Options());
    EXPECT_EQ(WaitForScreen(session, screen_fixture::LoadNamed(c.fixture)), "");
    EXPECT_FALSE(folder.Has("ERROR.DAT"));
    session.Type(c.escape_only ? "\x1b" : "x");
    ExpectHandedOver(session, session.WaitExit(milliseconds(20000)));
    // The main application writes at the modelled console cursor, the top left corner, onto
    // the screen as it was: the restart notice, or for the Escape kind the blank screen. (Its
    // line runs on into row 2.)
    EXPECT_EQ(
        ConsoleScreenDifferences(session.screen(), c.escape_only ? e2e::BlankScreen() : notice, 3),
        "");
  }
}

TEST(WineKeys, AnyKeyWaitEndsWithALetterAnArrowOrAFunctionKey) {
  const std::pair<const char*, const char*> keys[] = {
      {"letter", "x"}, {"Up", "\x1b[A"}, {"F1", "\x1bOP"}, {"Enter", "\r"}};
  const screen_fixture::Screen window = screen_fixture::LoadNamed("printer.txt");
  for (const auto& [name, bytes] : keys) {
    SCOPED_TRACE(name);
    WineFolder folder("25");
    PtySession session(folder.Runner(ErrorReporterExe()), folder.folder(), Options());
    ASSERT_EQ(WaitForScreen(session, window), "");
    session.Type(bytes);
    ExpectHandedOver(session, session.WaitExit(milliseconds(20000)));
  }
}

TEST(WineKeys, EscapeWaitIgnoresEveryOtherKeyUntilEscape) {
  const screen_fixture::Screen window = screen_fixture::LoadNamed("other_error.txt");
  WineFolder folder("62");
  PtySession session(folder.Runner(ErrorReporterExe()), folder.folder(), Options());
  ASSERT_EQ(WaitForScreen(session, window), "");
  const std::pair<const char*, const char*> ignored[] = {{"letter", "x"},
                                                         {"another letter", "q"},
                                                         {"Up", "\x1b[A"},
                                                         {"F1", "\x1bOP"},
                                                         {"Enter", "\r"}};
  for (const auto& [name, bytes] : ignored) {
    SCOPED_TRACE(name);
    session.Type(bytes);
    std::this_thread::sleep_for(milliseconds(200));
    ASSERT_TRUE(session.WaitSettled(milliseconds(300)));
    ASSERT_TRUE(session.Running());
    EXPECT_EQ(ConsoleScreenDifferences(session.screen(), window), "");
  }
  session.Type("\x1b");
  ExpectHandedOver(session, session.WaitExit(milliseconds(20000)));
  EXPECT_EQ(ConsoleScreenDifferences(session.screen(), e2e::BlankScreen(), 3), "");
}

TEST(WineFaults, StopWithTheirTextAWaitForAKeyAndStatusOne) {
  struct Case {
    const char* name;
    std::optional<std::string> error_dat;
    // RB.EXE as the stand-in; otherwise prepare puts what has its name there (or nothing).
    bool with_main_application;
    void (*prepare)(WineFolder&);
    const char* message;
    bool window_first;  // the window is shown, and the stop follows its key
    bool error_dat_stays;
  };
  const Case cases[] = {
      {"no ERROR.DAT", std::nullopt, true, nullptr, "File not found", false, false},
      {"an empty ERROR.DAT", "", true, nullptr, "Input past end of file", false, true},
      {"ERROR.DAT a folder", std::nullopt, true,
       [](WineFolder& f) { fs::create_directory(f.path() / "ERROR.DAT"); },
       "Path/File access error", false, true},
      // Its number is read, but it cannot be deleted: the run stops before any window.
      {"ERROR.DAT read-only", std::nullopt, true,
       [](WineFolder& f) { f.folder().Write("ERROR.DAT", "25", fs::perms::owner_read); },
       "Path/File access error", false, true},
      {"no RB.EXE", "25", false, nullptr, "File not found", true, false},
      {"RB.EXE a folder", "25", false,
       [](WineFolder& f) { fs::create_directory(f.path() / "RB.EXE"); }, "Path/File access error",
       true, false},
      {"RB.EXE no program", "25", false,
       [](WineFolder& f) { f.folder().Write("RB.EXE", "echo started\r\n", fs::perms::owner_all); },
       "run-time error R6006 - bad format on exec", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WineFolder folder(c.error_dat, c.with_main_application);
    if (c.prepare != nullptr) {
      c.prepare(folder);
    }
    PtySession session(folder.Runner(ErrorReporterExe()), folder.folder(), Options());
    if (c.window_first) {
      ASSERT_EQ(WaitForScreen(session, screen_fixture::LoadNamed("printer.txt")), "");
      session.Type("x");
    }
    ASSERT_TRUE(session.WaitForScreenText(e2e::kHitAnyKey, milliseconds(20000)))
        << session.screen().ScreenText();
    EXPECT_TRUE(session.screen().ShowsText(std::string(c.message) + " in module "))
        << session.screen().ScreenText();
    EXPECT_EQ(session.screen().ShowsText("Restarting program"), c.window_first)
        << session.screen().ScreenText();
    e2e::PressKeyUntilEnded(session);
    const auto exit = session.WaitExit(milliseconds(20000));
    ASSERT_TRUE(exit.has_value());
    EXPECT_EQ(exit->exit_status(), 1) << exit->Describe();
    EXPECT_FALSE(session.screen().ShowsText("RB.EXE started")) << session.screen().ScreenText();
    EXPECT_EQ(folder.Has("ERROR.DAT"), c.error_dat_stays);
  }
}

// The last row (1-based) of a screen that holds anything but power-on blanks.
int LastRowInUse(const screen_fixture::Screen& screen) {
  for (int row = textwin::pc::kRows; row >= 1; --row) {
    for (int col = 1; col <= textwin::pc::kColumns; ++col) {
      if (screen.glyph(row, col) != U' ' || screen.attr(row, col) != 0x07) {
        return row;
      }
    }
  }
  return 0;
}

TEST(WineControl, CtrlCInTheWaitGivesTheConsoleBackAndEndsAsACtrlCDeath) {
  const screen_fixture::Screen window = screen_fixture::LoadNamed("printer.txt");
  WineFolder folder("25");
  PtySession session(folder.Runner(ErrorReporterExe()), folder.folder(), Options());
  ASSERT_EQ(WaitForScreen(session, window), "");
  session.Type("\x03");
  const auto exit = session.WaitExit(milliseconds(20000));
  ASSERT_TRUE(exit.has_value()) << "still running at the deadline";
  // STATUS_CONTROL_C_EXIT (0xC000013A), of which the exit status keeps the low byte.
  EXPECT_EQ(exit->exit_status(), 0x3A) << exit->Describe();
  EXPECT_FALSE(session.screen().ShowsText("RB.EXE started")) << session.screen().ScreenText();
  // What was on the screen stays; the cursor shows again, at the start of the line after it.
  EXPECT_EQ(ConsoleScreenDifferences(session.screen(), window), "");
  EXPECT_TRUE(session.screen().cursor_visible());
  EXPECT_EQ(session.screen().CursorRow(), LastRowInUse(window) + 1);
  EXPECT_EQ(session.screen().CursorCol(), 1);
}

TEST(WineNoConsole, ScreensAsTextAndKeysFromStandardInput) {
  struct Case {
    const char* error_dat;
    const char* input;
    int status;
    const char* fixture;  // the screen written before the wait
    const char* message;  // on standard error; nullptr: none
  };
  const Case cases[] = {
      {"53", "x", 42, "config_missing.txt", nullptr},
      {"62", "ab\r\x1b[A\x1b", 42, "other_error.txt", nullptr},
      {"53", "", 1, "config_missing.txt", "Input past end of file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("ERROR.DAT ") + c.error_dat + ", input '" + c.input + "'");
    WineFolder folder(c.error_dat);
    const e2e::PipedRun run =
        e2e::RunPiped(folder.Runner(ErrorReporterExe()), folder.folder(), c.input,
                      WineEnvironment({{"RB_STAND_IN_STATUS", kMainStatus}}), milliseconds(20000));
    ASSERT_TRUE(run.exit.has_value()) << "still running at the deadline";
    EXPECT_EQ(run.exit->exit_status(), c.status) << run.exit->Describe() << "\n" << run.err;
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << run.out;
    std::string want;
    for (const std::string& line : e2e::GlyphRows(screen_fixture::LoadNamed(c.fixture))) {
      want += line + "\n";
    }
    EXPECT_TRUE(run.out.starts_with(want)) << run.out;
    EXPECT_EQ(e2e::FindStandInReport(run.out).has_value(), c.message == nullptr) << run.out;
    if (c.message != nullptr) {
      EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
      EXPECT_EQ(run.err.find("Hit any key"), std::string::npos) << run.err;
    }
    EXPECT_FALSE(folder.Has("ERROR.DAT"));
  }
}

}  // namespace
}  // namespace wine
