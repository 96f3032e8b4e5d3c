// Programs run as a person would: in a pseudo-terminal (support/pty_pair.h) of a chosen size,
// in a folder of its own, with a controlled environment; every byte it sends is kept in a log
// and fed to the tests' terminal emulator, keys are typed at the terminal. Also a run with no
// terminal at all (pipes), and the stand-in main application's report. Every wait has a
// deadline; a child still running at the end is killed.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/pty_pair.h"
#include "support/vterm_emulator.h"

namespace e2e {

using std::chrono::milliseconds;

// A fresh folder under the temporary directory, removed with everything in it at the end.
// It holds ERROR.DAT (when given) and RB.EXE, a link to the stand-in main application (when
// asked for).
class ProgramFolder {
 public:
  explicit ProgramFolder(std::optional<std::string> error_dat, bool with_main_application = true);
  ~ProgramFolder();
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  bool Has(std::string_view name) const;
  // Puts a file there with these permission bits (replacing what had the name).
  void Write(std::string_view name, std::string_view content, std::filesystem::perms perms);

 private:
  std::filesystem::path path_;
};

// Environment changes on top of the base (PATH, and TERM=xterm-256color); nullopt unsets.
using EnvChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;

struct SessionOptions {
  int rows = 25;
  int cols = 80;
  EnvChanges env;
  std::vector<std::string> args{};  // the program's arguments after its name
  bool hang_up_ignored = false;     // the program starts with SIGHUP ignored, as under nohup
  bool error_apart = false;  // standard error a pipe of its own (ErrorText()), not the terminal
};

// The environment a child gets: the base with the changes applied, as NAME=value strings.
std::vector<std::string> ChildEnvironment(const EnvChanges& changes);

// How a child ended, as waitpid reports it.
struct ExitReport {
  int wait_status = 0;
  bool exited() const;
  int exit_status() const;
  bool signalled() const;
  int signal() const;
  std::string Describe() const;
};

class PtySession {
 public:
  PtySession(const std::string& program, const ProgramFolder& folder,
             const SessionOptions& options = {});
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  pid_t pid() const { return pid_; }
  const std::string& log() const { return log_; }
  const vterm_emulator::Emulator& screen() const { return emulator_; }
  // The terminal's modes as the child found them, and as they are now.
  const termios& modes_before() const { return modes_before_; }
  termios ModesNow() const;

  // Reads what has arrived, waiting up to `wait` for the first byte. Returns the count read.
  size_t Pump(milliseconds wait);
  // True once nothing has arrived for `quiet`; false if output still flowed at the deadline.
  bool WaitSettled(milliseconds quiet = milliseconds(300),
                   milliseconds deadline = milliseconds(15000));
  // True once the program has shown the screen at least once and then sent nothing for
  // `quiet`: a window that opens with an animation is complete.
  bool WaitShown(milliseconds quiet = milliseconds(300),
                 milliseconds deadline = milliseconds(15000));
  // True once the screen shows text; false at the deadline.
  bool WaitForScreenText(std::string_view text, milliseconds deadline = milliseconds(15000));
  // True once the log holds text; false at the deadline.
  bool WaitForLogText(std::string_view text, milliseconds deadline = milliseconds(15000));
  // Writes bytes to the terminal as typed keys.
  void Type(std::string_view bytes);
  // Waits for the child to end and reads what it sent until then. nullopt: still running at
  // the deadline (it is then killed).
  std::optional<ExitReport> WaitExit(milliseconds deadline = milliseconds(15000));
  bool Running();
  // The terminal's window changes size (the program gets SIGWINCH).
  void Resize(int rows, int cols);
  void Signal(int signo) const;
  // The terminal's master side closes, as when a remote session drops: the terminal hangs up.
  // Nothing more arrives; the waits above still keep their deadlines.
  void HangUp();
  // With error_apart: what the program wrote to standard error, read until it is closed (once
  // the program has ended) or the deadline passes.
  std::string ErrorText(milliseconds deadline = milliseconds(5000));

 private:
  pty::Pair pty_;
  int error_pipe_ = -1;  // the read end, with error_apart
  pid_t pid_ = -1;
  bool reaped_ = false;
  std::optional<ExitReport> exit_;
  termios modes_before_{};
  std::string log_;
  vterm_emulator::Emulator emulator_;
};

// A run with no terminal at all: standard input a pipe fed with `input` and then closed,
// standard output and error pipes, and no controlling terminal (a new session), so
// /dev/tty cannot be opened either.
struct PipedRun {
  std::optional<ExitReport> exit;  // nullopt: killed at the deadline
  pid_t pid = -1;
  std::string out;
  std::string err;
};
PipedRun RunPiped(const std::string& program, const ProgramFolder& folder, std::string_view input,
                  const EnvChanges& env = {}, milliseconds deadline = milliseconds(15000),
                  const std::vector<std::string>& args = {});

// "RB.EXE started pid=<pid> argv0=<argv0> argc=<n> error_dat=<...>" as the stand-in printed it.
struct StandInReport {
  long pid = -1;
  std::string argv0;
  int argc = -1;
  std::string error_dat;
};
std::optional<StandInReport> FindStandInReport(std::string_view output);

}  // namespace e2e
