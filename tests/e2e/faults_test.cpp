// Faults a real machine throws at the built program: an ERROR.DAT that is not a plain readable
// file, an RB.EXE that cannot be started, a terminal that hangs up or an output that fails,
// and signals in each key wait. Each ends with its one-line message and a non-zero status (or
// the run goes on as it should), never hangs, gives the terminal back as it was found, and
// deletes ERROR.DAT only after its number was read, and only once.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <sstream>

#include "support/pty_session.h"
#include "support/run_end.h"
#include "support/screens.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::string_view kShowEnd = "\x1b[?2026l";
// RB.EXE as a script that leaves a line in STARTED each time it runs, so a start is seen even
// where the terminal is gone or standard output is closed.
constexpr std::string_view kMarkerProgram = "#!/bin/sh\necho started >> STARTED\n";

std::string ReadWhole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// How many times the marker program ran.
int Starts(const ProgramFolder& folder) {
  const std::string text = ReadWhole(folder.path() / "STARTED");
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// A script in the folder that runs the program under `shell_command` (the program's path
// replaces every '@'), e.g. "exec @ >&-" to start it with standard output closed.
std::string Wrapper(ProgramFolder& folder, std::string_view shell_command) {
  std::string script = "#!/bin/sh\n";
  for (const char c : shell_command) {
    script += c == '@' ? std::string(ERROR_REPORTER) : std::string(1, c);
  }
  script += '\n';
  folder.Write("wrapper.sh", script,
               fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                   fs::perms::others_read | fs::perms::others_exec);
  return (folder.path() / "wrapper.sh").string();
}

// --- ERROR.DAT ----------------------------------------------------------------------------

struct ErrorFileCase {
  const char* name;
  std::function<void(ProgramFolder&)> prepare;  // puts ERROR.DAT (or what has its name) there
  // The stop's message; nullptr when the run goes on to its window.
  const char* message;
  bool error_dat_stays;
  // For a run that goes on: text of the window, and the key that ends its wait.
  const char* shown = nullptr;
  const char* key = nullptr;
  // Run with root's rights given up (root reads every file).
  bool as_nobody = false;
};

void PutFile(ProgramFolder& folder, const std::string& content) {
  folder.Write("ERROR.DAT", content, fs::perms::owner_read | fs::perms::owner_write);
}

TEST(ErrorFileFaults, StopWithTheirLineOrGiveTheNumberAndKeepTheFileUntilRead) {
  const ErrorFileCase cases[] = {
      {"a directory", [](ProgramFolder& f) { fs::create_directory(f.path() / "ERROR.DAT"); },
       "Path/File access error", true},
      // Nobody writes to it: a blocking open or read would wait for ever.
      {"a FIFO",
       [](ProgramFolder& f) { ASSERT_EQ(mkfifo((f.path() / "ERROR.DAT").c_str(), 0644), 0); },
       "Path/File access error", true},
      {"a link to a missing file",
       [](ProgramFolder& f) { fs::create_symlink("NOWHERE.DAT", f.path() / "ERROR.DAT"); },
       "File not found", true},
      {"a link to an endless device",
       [](ProgramFolder& f) { fs::create_symlink("/dev/zero", f.path() / "ERROR.DAT"); },
       "Path/File access error", true},
      {"64 MiB of blanks", [](ProgramFolder& f) { PutFile(f, std::string(64u << 20, ' ')); },
       "Input past end of file", true},
      {"unreadable",
       [](ProgramFolder& f) {
         f.Write("ERROR.DAT", "53", fs::perms::none);
         // The folder is open to all, so the file could be deleted: it must stay because
         // its number was never read.
         fs::permissions(f.path(), fs::perms::all);
       },
       "Path/File access error", true, nullptr, nullptr, true},
      {"64 MiB of blanks before the number",
       [](ProgramFolder& f) { PutFile(f, std::string(64u << 20, ' ') + "53\r\n"); }, nullptr, false,
       "Cannot locate file", "x"},
      {"NUL bytes after the number",
       [](ProgramFolder& f) { PutFile(f, std::string("53\0\0\0 61", 8)); }, nullptr, false,
       "Cannot locate file", "x"},
      // NUL is no separator: the item starts with it and holds no number.
      {"NUL bytes only", [](ProgramFolder& f) { PutFile(f, std::string(3, '\0')); }, nullptr, false,
       "ERROR 0 ", "\x1b"},
      {"a 4 GiB sparse file of NULs",
       [](ProgramFolder& f) {
         PutFile(f, "");
         fs::resize_file(f.path() / "ERROR.DAT", std::uintmax_t{4} << 30);
       },
       nullptr, false, "ERROR 0 ", "\x1b"},
  };
  for (const ErrorFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFolder folder(std::nullopt);
    c.prepare(folder);
    std::string program = ERROR_REPORTER;
    if (c.as_nobody && geteuid() == 0) {
      ASSERT_EQ(access("/usr/bin/setpriv", X_OK), 0) << "giving up root needs setpriv";
      program = Wrapper(folder,
                        "exec /usr/bin/setpriv --reuid=65534 --regid=65534 "
                        "--clear-groups @");
    }
    PtySession session(program, folder);
    if (c.message != nullptr) {
      ASSERT_TRUE(session.WaitForScreenText(kHitAnyKey)) << session.log();
      // Nothing had been shown: one ordinary line, then the key prompt.
      EXPECT_TRUE(session.log().starts_with(std::string(c.message) + " in module "))
          << session.log();
      EXPECT_EQ(session.log().find('\x1b'), std::string::npos) << session.log();
      PressKeyUntilEnded(session);
      const auto exit = session.WaitExit();
      ASSERT_TRUE(exit.has_value());
      EXPECT_EQ(exit->exit_status(), 1) << exit->Describe();
    } else {
      ASSERT_TRUE(session.WaitForScreenText(c.shown)) << session.screen().ScreenText();
      ASSERT_TRUE(session.WaitShown());
      session.Type(c.key);
      const auto report = ExpectHandedOver(session);
      ASSERT_TRUE(report.has_value());
      EXPECT_EQ(report->error_dat, "gone");
    }
    EXPECT_EQ(Occurrences(session.log(), "RB.EXE started").size(), c.message == nullptr ? 1U : 0U);
    EXPECT_EQ(folder.Has("ERROR.DAT"), c.error_dat_stays);
    EXPECT_TRUE(pty::SameModes(session.modes_before(), session.ModesNow()));
  }
}

// --- RB.EXE ---------------------------------------------------------------------------------

struct MainApplicationCase {
  const char* name;
  const char* error_dat;
  std::function<void(ProgramFolder&)> before;  // before the program starts
  std::function<void(ProgramFolder&)> during;  // once the window is shown, before the key
  const char* message;
};

void RemoveMainApplication(ProgramFolder& folder) {
  fs::remove(folder.path() / "RB.EXE");
}

TEST(MainApplicationFaults, StopAfterTheKeyWithTheFileGoneOnce) {
  const MainApplicationCase cases[] = {
      {"removed between the window and the key", "53", nullptr, RemoveMainApplication,
       "File not found"},
      {"removed during the Escape wait", "62", nullptr, RemoveMainApplication, "File not found"},
      {"a directory", "25",
       [](ProgramFolder& f) {
         RemoveMainApplication(f);
         fs::create_directory(f.path() / "RB.EXE");
       },
       nullptr, "Path/File access error"},
      // The system does not run it with a shell either: nothing of it runs.
      {"a script without an interpreter line", "25",
       [](ProgramFolder& f) {
         f.Write("RB.EXE", "echo started > STARTED\n", fs::perms::owner_all);
       },
       nullptr, "run-time error R6006 - bad format on exec"},
  };
  for (const MainApplicationCase& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFolder folder(c.error_dat);
    if (c.before) {
      c.before(folder);
    }
    PtySession session(ERROR_REPORTER, folder);
    ASSERT_TRUE(session.WaitShown());
    EXPECT_FALSE(folder.Has("ERROR.DAT"));
    if (c.during) {
      c.during(folder);
    }
    const bool escape_wait = std::string_view(c.error_dat) == "62";
    session.Type(escape_wait ? "\x1b" : "x");
    ExpectFatalStop(session, c.message);
    EXPECT_FALSE(folder.Has("STARTED"));
    EXPECT_FALSE(folder.Has("ERROR.DAT"));
    EXPECT_EQ(session.screen().ShowsText("Restarting program"), !escape_wait)
        << session.screen().ScreenText();
    ExpectTerminalGivenBack(session);
  }
}

// --- The terminal hangs up ----------------------------------------------------------------

struct HangUpRun {
  std::optional<ExitReport> exit;  // nullopt: still running at the deadline (then killed)
  std::string log;                 // what the terminal got before it went
  std::string err;                 // standard error, a pipe of its own
};

// Runs the program in a pseudo-terminal of its own until its window is complete, then closes
// the terminal's master side, as when a remote session drops.
HangUpRun RunAndHangUp(const ProgramFolder& folder, bool hang_up_ignored) {
  PtySession session(ERROR_REPORTER, folder,
                     {.env = {}, .hang_up_ignored = hang_up_ignored, .error_apart = true});
  session.WaitShown();
  session.HangUp();
  HangUpRun run;
  run.exit = session.WaitExit();
  run.log = session.log();
  run.err = session.ErrorText();
  return run;
}

TEST(TerminalFaults, AHangUpDuringAWaitEndsTheRunWithoutACrash) {
  struct Case {
    const char* error_dat;
    bool hang_up_ignored;
  };
  // A hang-up kills by SIGHUP; where SIGHUP is ignored, the read that fails is the end of
  // input, and the fatal stop that follows writes to a terminal that is gone.
  const Case cases[] = {{"53", false}, {"62", false}, {"53", true}, {"62", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("ERROR.DAT ") + c.error_dat +
                 (c.hang_up_ignored ? ", SIGHUP ignored" : ""));
    ProgramFolder folder(c.error_dat, false);
    folder.Write("RB.EXE", kMarkerProgram, fs::perms::owner_all);
    const HangUpRun run = RunAndHangUp(folder, c.hang_up_ignored);
    ASSERT_NE(run.log.find(kShowEnd), std::string::npos) << "the window was never shown";
    ASSERT_TRUE(run.exit.has_value()) << "still running after the hang-up";
    if (c.hang_up_ignored) {
      EXPECT_EQ(run.exit->exit_status(), 1) << run.exit->Describe();
    } else {
      EXPECT_TRUE(run.exit->signalled()) << run.exit->Describe();
      EXPECT_EQ(run.exit->signal(), SIGHUP) << run.exit->Describe();
    }
    EXPECT_EQ(run.err, "");  // no sanitizer report, no stray text
    EXPECT_EQ(Starts(folder), 0);
    EXPECT_FALSE(folder.Has("ERROR.DAT"));
  }
}

TEST(TerminalFaults, StandardOutputClosedOnATerminalStillShowsTheRun) {
  // The screen then goes to the controlling terminal.
  ProgramFolder folder("53", false);
  folder.Write("RB.EXE", kMarkerProgram, fs::perms::owner_all);
  PtySession session(Wrapper(folder, "exec @ >&-"), folder);
  ASSERT_TRUE(session.WaitShown());
  const auto window = screen_fixture::LoadNamed("config_missing.txt");
  EXPECT_EQ(ScreenDifferences(session.screen(), window), "");
  session.Type("x");
  const auto exit = session.WaitExit();
  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(exit->exit_status(), 0) << exit->Describe();
  EXPECT_EQ(Starts(folder), 1);
  EXPECT_FALSE(folder.Has("ERROR.DAT"));
  EXPECT_TRUE(pty::SameModes(session.modes_before(), session.ModesNow()));
}

TEST(TerminalFaults, OutputThatFailsWithoutATerminalNeitherCrashesNorHolds) {
  struct Case {
    const char* name;
    const char* command;
    std::optional<std::string> error_dat;
    const char* input;
    int status;
    int starts;
    const char* err_start;
  };
  const Case cases[] = {
      {"standard output closed", "exec @ >&-", "53", "x", 0, 1, ""},
      {"standard output closed, Escape wait", "exec @ >&-", "62", "ab\x1b", 0, 1, ""},
      {"every write fails (no space)", "exec @ >/dev/full", "53", "x", 0, 1, ""},
      // The reader is gone before the program starts: a write would raise SIGPIPE.
      {"standard output a pipe nobody reads", "{ sleep 0.3; exec @; } | :", "53", "x", 0, 1, ""},
      // The stop's line goes to standard error, which still works.
      {"standard output closed, no ERROR.DAT", "exec @ >&-", std::nullopt, "x", 1, 0,
       "File not found in module "},
      {"standard output closed, end of input", "exec @ >&-", "53", "", 1, 0,
       "Input past end of file in module "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFolder folder(c.error_dat, false);
    folder.Write("RB.EXE", kMarkerProgram, fs::perms::owner_all);
    const PipedRun run = RunPiped(Wrapper(folder, c.command), folder, c.input);
    ASSERT_TRUE(run.exit.has_value()) << "still running at the deadline";
    EXPECT_EQ(run.exit->exit_status(), c.status) << run.exit->Describe() << "\n" << run.err;
    EXPECT_TRUE(run.err.starts_with(c.err_start)) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Starts(folder), c.starts);
    EXPECT_EQ(folder.Has("ERROR.DAT"), false);
  }
}

// --- Signals in each wait -----------------------------------------------------------------

TEST(SignalFaults, DeathInEitherWaitGivesTheTerminalBackAndUndoesNothing) {
  // Lifecycle tests cover these signals in the any-key wait; here the Escape wait, and what
  // becomes of the files.
  struct Case {
    const char* name;
    const char* error_dat;
    int signo;
    const char* typed;  // nullptr: sent with kill
  };
  const Case cases[] = {
      {"any-key wait, SIGTERM", "53", SIGTERM, nullptr},
      {"Escape wait, SIGTERM", "62", SIGTERM, nullptr},
      {"Escape wait, Ctrl-C", "62", SIGINT, "\x03"},
      {"Escape wait, Ctrl-\\", "62", SIGQUIT, "\x1c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFolder folder(c.error_dat, false);
    folder.Write("RB.EXE", kMarkerProgram, fs::perms::owner_all);
    PtySession session(ERROR_REPORTER, folder);
    ASSERT_TRUE(session.WaitShown());
    ExpectDeathBySignal(session, c.signo, c.typed);
    EXPECT_FALSE(folder.Has("ERROR.DAT"));
    EXPECT_EQ(Starts(folder), 0);
  }
}

// Waits until the child is stopped; false if it ended or the deadline passed.
bool WaitStopped(PtySession& session, milliseconds deadline = milliseconds(10000)) {
  const auto until = Clock::now() + deadline;
  while (Clock::now() < until) {
    int status = 0;
    const pid_t done = waitpid(session.pid(), &status, WUNTRACED | WNOHANG);
    if (done == session.pid()) {
      return WIFSTOPPED(status);
    }
    session.Pump(milliseconds(10));
  }
  return false;
}

TEST(SignalFaults, StopAndContinueInEitherWaitGiveBackAndRepaintThenTheRunGoesOn) {
  struct Case {
    const char* name;
    const char* error_dat;
    const char* fixture;
    const char* typed_stop;  // nullptr: stop_signal sent with kill
    int stop_signal;
    const char* key;
  };
  const Case cases[] = {
      {"any-key wait, Ctrl-Z", "53", "config_missing.txt", "\x1a", 0, "x"},
      {"Escape wait, SIGTSTP", "62", "other_error.txt", nullptr, SIGTSTP, "\x1b"},
      {"any-key wait, SIGTTIN", "53", "config_missing.txt", nullptr, SIGTTIN, "x"},
      {"Escape wait, SIGTTOU", "62", "other_error.txt", nullptr, SIGTTOU, "\x1b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFolder folder(c.error_dat);
    PtySession session(ERROR_REPORTER, folder);
    ASSERT_TRUE(session.WaitShown());
    if (c.typed_stop != nullptr) {
      session.Type(c.typed_stop);
    } else {
      session.Signal(c.stop_signal);
    }
    ASSERT_TRUE(WaitStopped(session)) << "not stopped";
    session.Pump(milliseconds(50));
    ExpectTerminalGivenBack(session);

    // What another program does to the screen meanwhile is painted over on return.
    const size_t resumed_at = session.log().size();
    session.Signal(SIGCONT);
    const auto until = Clock::now() + milliseconds(10000);
    while (session.log().find(kShowEnd, resumed_at) == std::string::npos && Clock::now() < until) {
      session.Pump(milliseconds(10));
    }
    ASSERT_TRUE(session.WaitSettled());
    ASSERT_NE(session.log().find(kShowEnd, resumed_at), std::string::npos) << "no repaint";
    EXPECT_FALSE(pty::SameModes(session.modes_before(), session.ModesNow())) << "raw mode not back";
    vterm_emulator::Emulator repaint(25, 80);
    repaint.Feed(std::string_view(session.log()).substr(resumed_at));
    const auto window = screen_fixture::LoadNamed(c.fixture);
    EXPECT_EQ(ScreenDifferences(repaint, window), "") << "the repaint is not the whole screen";
    EXPECT_FALSE(repaint.cursor_visible());

    session.Type(c.key);
    const auto exit = session.WaitExit();
    ASSERT_TRUE(exit.has_value());
    EXPECT_EQ(exit->exit_status(), 0) << exit->Describe();
    EXPECT_EQ(Occurrences(session.log(), "RB.EXE started").size(), 1U);
    const auto report = FindStandInReport(session.log());
    ASSERT_TRUE(report.has_value()) << session.log();
    EXPECT_EQ(report->error_dat, "gone");
    EXPECT_TRUE(pty::SameModes(session.modes_before(), session.ModesNow()));
  }
}

}  // namespace
}  // namespace e2e
