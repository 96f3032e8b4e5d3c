/*
 * Runs a program in a given folder, on a pseudo-terminal (PtySession) or on three pipes
 * (RunPiped), and collects its output and exit status under deadlines. Both build an ExecImage
 * before fork, and the child resets its signals, wires up its standard descriptors and calls
 * ExecInChild. In a PtySession terminal output comes in through Pump, which adds it to the log and
 * feeds the same bytes to the emulator, so the waits on either see the same state. Once reaped_ is
 * set the child's pid is no longer ours to signal or wait for.
 */
#include "support/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Fail(const char* what) {
  throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

int MsLeft(Clock::time_point until) {
  const auto left = std::chrono::duration_cast<milliseconds>(until - Clock::now()).count();
  // Never negative, as poll takes a negative timeout as no time limit at all.
  return left < 0 ? 0 : static_cast<int>(left);
}

// argv and envp built before fork, so the child only makes async-signal-safe calls.
struct ExecImage {
  // These strings own the bytes that argv and envp point into, so an image must stay where it was
  // built: a copy's pointers would still lead to the first one's strings.
  std::string program;
  std::vector<std::string> env;
  std::vector<char*> argv;
  std::vector<char*> envp;

  std::vector<std::string> args;

  ExecImage(const std::string& path, const EnvChanges& changes,
            const std::vector<std::string>& arguments = {})
      : program(path), env(ChildEnvironment(changes)), args(arguments) {
    argv = {program.data()};
    // By reference, so that the pointers lead to the members and not to loop copies. Arguments
    // {"-x"} give argv {program, "-x", null}; execve needs the null at the end of both arrays.
    for (auto& arg : args) {
      argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    for (auto& entry : env) {
      envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
  }
};

// In the child: the signal state a shell would give a fresh program.
void ResetSignals() {
  // Blocked and ignored signals survive execve, so without this the program would inherit the
  // test's own, such as the SIGPIPE that RunPiped ignores.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  for (int signo = 1; signo < NSIG; ++signo) {
    // The call fails for SIGKILL and SIGSTOP, whose action cannot be changed, and the failure does
    // not matter.
    sigaction(signo, &dfl, nullptr);
  }
}

// Returns to nobody: a folder that cannot be entered ends the child with status 126, a failed
// execve with 127. _exit keeps the forked copy from running the test's exit handlers and flushing
// its buffers a second time.
[[noreturn]] void ExecInChild(const ExecImage& image, const char* folder) {
  if (chdir(folder) != 0) {
    _exit(126);
  }
  execve(image.program.c_str(), image.argv.data(), image.envp.data());
  _exit(127);
}

}  // namespace

ProgramFolder::ProgramFolder(std::optional<std::string> error_dat, bool with_main_application) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/e2e-XXXXXX";
  // mkdtemp writes the chosen name over the X's in place, so pattern is the folder's path
  // afterwards.
  if (mkdtemp(pattern.data()) == nullptr) {
    Fail("mkdtemp");
  }
  path_ = pattern;
  // No value means no file; an empty string makes an empty file.
  if (error_dat) {
    std::ofstream(path_ / "ERROR.DAT", std::ios::binary) << *error_dat;
  }
  if (with_main_application) {
    std::filesystem::create_symlink(RB_STAND_IN, path_ / "RB.EXE");
  }
}

ProgramFolder::~ProgramFolder() {
  // The overload with an error code does not throw for a failed removal, which a destructor must
  // not let out.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void ProgramFolder::Write(std::string_view name, std::string_view content,
                          std::filesystem::perms perms) {
  const auto file = path_ / name;
  // Opening an existing symbolic link such as RB.EXE would write into its target; removing it
  // first puts a plain file in its place.
  std::filesystem::remove(file);
  std::ofstream(file, std::ios::binary) << content;
  // Set after the content is written, so that a file can be made read-only and still be filled.
  std::filesystem::permissions(file, perms);
}

bool ProgramFolder::Has(std::string_view name) const {
  std::error_code ignored;
  // symlink_status does not follow links, so a link whose target is gone still counts as there.
  return std::filesystem::exists(std::filesystem::symlink_status(path_ / name, ignored));
}

std::vector<std::string> ChildEnvironment(const EnvChanges& changes) {
  // The child starts from this short list and not from the test's own environment, so results do
  // not depend on who runs the tests.
  std::vector<std::pair<std::string, std::string>> vars = {{"PATH", "/usr/bin:/bin"},
                                                           {"TERM", "xterm-256color"}};
  // Sanitizer settings pass through, so an instrumented program behaves as it was built to.
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) {
      vars.emplace_back(name, value);
    }
  }
  for (const auto& change : changes) {
    // The old entry goes first, so a name stands in the list once and the last change to it wins.
    // A change without a value just removes the variable.
    std::erase_if(vars, [&](const auto& var) { return var.first == change.first; });
    if (change.second) {
      vars.emplace_back(change.first, *change.second);
    }
  }
  std::vector<std::string> env;
  env.reserve(vars.size());
  for (const auto& [name, value] : vars) {
    std::string entry = name;
    entry += '=';
    entry += value;
    env.push_back(std::move(entry));
  }
  return env;
}

bool ExitReport::exited() const {
  return WIFEXITED(wait_status);
}
int ExitReport::exit_status() const {
  // -1 cannot be taken for a real status, which is 0 to 255.
  return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
}
bool ExitReport::signalled() const {
  return WIFSIGNALED(wait_status);
}
int ExitReport::signal() const {
  return WIFSIGNALED(wait_status) ? WTERMSIG(wait_status) : 0;
}
std::string ExitReport::Describe() const {
  if (exited()) {
    return "exit status " + std::to_string(exit_status());
  }
  if (signalled()) {
    return std::string("killed by signal ") + strsignal(signal());
  }
  return "wait status " + std::to_string(wait_status);
}

PtySession::PtySession(const std::string& program, const ProgramFolder& folder,
                       const SessionOptions& options)
    : pty_(options.rows, options.cols), emulator_(options.rows, options.cols) {
  // Taken before the fork, while no program has touched the terminal, as the state to compare
  // ModesNow with.
  modes_before_ = pty_.Modes();
  int error[2] = {-1, -1};
  if (options.error_apart && pipe2(error, O_CLOEXEC) != 0) {
    Fail("pipe2");
  }
  // Built here because allocating memory between fork and exec is not async-signal-safe.
  const ExecImage image(program, options.env, options.args);
  const std::string dir = folder.path().string();
  pid_ = fork();
  if (pid_ < 0) {
    Fail("fork");
  }
  if (pid_ == 0) {
    ResetSignals();
    // Must follow ResetSignals, which would undo it; an ignored signal stays ignored across
    // execve.
    if (options.hang_up_ignored) {
      signal(SIGHUP, SIG_IGN);
    }
    pty_.BecomeControllingTerminal();
    // The copies made by dup2 do not have the close-on-exec flag, so these three stay open in the
    // program while the descriptors they came from close.
    dup2(pty_.slave(), STDIN_FILENO);
    dup2(pty_.slave(), STDOUT_FILENO);
    dup2(options.error_apart ? error[1] : pty_.slave(), STDERR_FILENO);
    ExecInChild(image, dir.c_str());
  }
  // The parent keeps the slave open: the terminal's modes can be read at any time, and what
  // the child wrote stays readable after it ended.
  if (options.error_apart) {
    // While the parent held this write end, ErrorText would never see the end of the pipe.
    close(error[1]);
    error_pipe_ = error[0];
  }
}

PtySession::~PtySession() {
  // A child that was already reaped must be left alone, as its pid may belong to another process
  // by now.
  if (pid_ > 0 && !reaped_) {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  if (error_pipe_ >= 0) {
    close(error_pipe_);
  }
}

termios PtySession::ModesNow() const {
  return pty_.Modes();
}

size_t PtySession::Pump(milliseconds wait) {
  // Marks where the new bytes start, so the emulator gets each byte of the log once.
  const size_t before = log_.size();
  const size_t count = pty_.ReadAvailable(log_, static_cast<int>(wait.count()));
  emulator_.Feed(std::string_view(log_).substr(before));
  return count;
}

bool PtySession::WaitSettled(milliseconds quiet, milliseconds deadline) {
  const auto until = Clock::now() + deadline;
  // Quiet is counted from the call at the earliest, so a program that is already silent still
  // takes the whole quiet time.
  auto last_byte = Clock::now();
  while (Clock::now() < until) {
    if (Pump(milliseconds(10)) > 0) {
      last_byte = Clock::now();
    } else if (Clock::now() - last_byte >= quiet) {
      return true;
    }
  }
  return false;
}

bool PtySession::WaitShown(milliseconds quiet, milliseconds deadline) {
  // Waits for the end mark of a synchronized show, then for quiet. The whole log is searched, so
  // once any show has ended only the quiet part is left to wait for.
  return WaitForLogText("\x1b[?2026l", deadline) && WaitSettled(quiet, deadline);
}

bool PtySession::WaitForScreenText(std::string_view text, milliseconds deadline) {
  const auto until = Clock::now() + deadline;
  // The screen is checked before the clock, so text already shown succeeds even with a deadline of
  // 0.
  while (!emulator_.ShowsText(text)) {
    if (Clock::now() >= until) {
      return false;
    }
    Pump(milliseconds(MsLeft(until) < 20 ? MsLeft(until) : 20));
  }
  return true;
}

bool PtySession::WaitForLogText(std::string_view text, milliseconds deadline) {
  const auto until = Clock::now() + deadline;
  // Looks at everything since the session began, so text from an earlier step matches too.
  while (log_.find(text) == std::string::npos) {
    if (Clock::now() >= until) {
      return false;
    }
    Pump(milliseconds(MsLeft(until) < 20 ? MsLeft(until) : 20));
  }
  return true;
}

void PtySession::Type(std::string_view bytes) {
  pty_.Type(bytes);
}

bool PtySession::Running() {
  if (reaped_) {
    return false;
  }
  int status = 0;
  const pid_t done = waitpid(pid_, &status, WNOHANG);
  if (done == pid_) {
    // A child's status can be collected only once, so it is kept in exit_ for WaitExit and later
    // calls stop at the flag.
    reaped_ = true;
    exit_ = ExitReport{status};
    return false;
  }
  return true;
}

void PtySession::Resize(int rows, int cols) {
  // Output already sent was laid out for the old size and goes in first. The emulator then changes
  // before the terminal does, so what the program draws on its SIGWINCH meets the new size.
  Pump(milliseconds(0));
  emulator_.Resize(rows, cols);
  pty_.Resize(rows, cols);
}

void PtySession::Signal(int signo) const {
  if (!reaped_) {
    kill(pid_, signo);
  }
}

void PtySession::HangUp() {
  // Nothing can be read once the master is closed, so what has arrived is saved first.
  Pump(milliseconds(0));
  pty_.HangUp();
}

std::string PtySession::ErrorText(milliseconds deadline) {
  std::string text;
  const auto until = Clock::now() + deadline;
  // Reads until the pipe ends, fails or time runs out. Without error_apart there is no pipe and
  // the text is empty at once, as it is in a call after the end was seen.
  while (error_pipe_ >= 0 && Clock::now() < until) {
    pollfd ready{error_pipe_, POLLIN, 0};
    if (poll(&ready, 1, MsLeft(until)) <= 0) {
      continue;
    }
    char buffer[4096];
    const ssize_t n = read(error_pipe_, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      close(error_pipe_);
      error_pipe_ = -1;
    }
  }
  return text;
}

std::optional<ExitReport> PtySession::WaitExit(milliseconds deadline) {
  const auto until = Clock::now() + deadline;
  while (Running()) {
    if (Clock::now() >= until) {
      // Too late: the child is killed and reaped, its last output is still taken in, and the empty
      // result tells the caller that it did not end by itself.
      kill(pid_, SIGKILL);
      int status = 0;
      waitpid(pid_, &status, 0);
      reaped_ = true;
      Pump(milliseconds(50));
      return std::nullopt;
    }
    // Reading while waiting matters: a child blocked on a full terminal buffer could never reach
    // its exit.
    Pump(milliseconds(10));
  }
  // What the child wrote just before it ended.
  while (Pump(milliseconds(50)) > 0) {
  }
  return exit_;
}

PipedRun RunPiped(const std::string& program, const ProgramFolder& folder, std::string_view input,
                  const EnvChanges& env, milliseconds deadline,
                  const std::vector<std::string>& args) {
  std::signal(SIGPIPE, SIG_IGN);  // the child may end without reading all its input
  int in[2];
  int out[2];
  int err[2];
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
    Fail("pipe2");
  }
  const ExecImage image(program, env, args);
  const std::string dir = folder.path().string();
  PipedRun run;
  run.pid = fork();
  if (run.pid < 0) {
    Fail("fork");
  }
  if (run.pid == 0) {
    ResetSignals();
    // A session of its own has no controlling terminal, so the program cannot reach the test's
    // through /dev/tty.
    setsid();
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    ExecInChild(image, dir.c_str());
  }
  // The parent lets go of the child's ends; with the write ends still open here, the reads below
  // would never find the end of the output.
  close(in[0]);
  close(out[1]);
  close(err[1]);
  // A blocking write of a large input could wait on a child that itself waits for its output to be
  // read, and neither would move.
  fcntl(in[1], F_SETFL, O_NONBLOCK);

  const auto until = Clock::now() + deadline;
  int to_child = in[1];
  int from_out = out[0];
  int from_err = err[0];
  // Closing at once gives the child an end of file on its first read.
  if (input.empty()) {
    close(to_child);
    to_child = -1;
  }
  while ((from_out >= 0 || from_err >= 0) && Clock::now() < until) {
    // Descriptors already closed are -1 here, and poll passes over them.
    pollfd fds[3] = {{from_out, POLLIN, 0}, {from_err, POLLIN, 0}, {to_child, POLLOUT, 0}};
    if (poll(fds, 3, MsLeft(until)) < 0 && errno != EINTR) {
      Fail("poll");
    }
    for (int i = 0; i < 2; ++i) {
      int& fd = i == 0 ? from_out : from_err;
      // A hang-up counts as ready too: the read then returns 0, which closes the descriptor and
      // lets the loop end.
      if (fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
        char buffer[65536];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
          (i == 0 ? run.out : run.err).append(buffer, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
          close(fd);
          fd = -1;
        }
      }
    }
    if (to_child >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
      const ssize_t n = write(to_child, input.data(), input.size());
      if (n > 0) {
        input.remove_prefix(static_cast<size_t>(n));
      }
      // Closing tells the child that the input is complete. An error such as EPIPE, when the child
      // has closed its side, gives up the rest; a full pipe (EAGAIN) just waits for the next
      // round.
      if (input.empty() || (n < 0 && errno != EAGAIN && errno != EINTR)) {
        close(to_child);
        to_child = -1;
      }
    }
  }
  for (int fd : {to_child, from_out, from_err}) {
    if (fd >= 0) {
      close(fd);
    }
  }
  int status = 0;
  // Closed outputs do not mean that the child has ended, so its exit is awaited up to the same
  // deadline. If it has to be killed, run.exit is not filled in.
  for (;;) {
    const pid_t done = waitpid(run.pid, &status, WNOHANG);
    if (done == run.pid) {
      run.exit = ExitReport{status};
      break;
    }
    if (Clock::now() >= until) {
      kill(run.pid, SIGKILL);
      waitpid(run.pid, &status, 0);
      break;
    }
    usleep(10000);
  }
  return run;
}

std::optional<StandInReport> FindStandInReport(std::string_view output) {
  const std::string_view mark = "RB.EXE started pid=";
  const size_t at = output.find(mark);
  if (at == std::string_view::npos) {
    return std::nullopt;
  }
  // Terminal output ends its lines with CR LF and piped output may have LF alone, so either
  // character ends the line.
  size_t end = output.find_first_of("\r\n", at);
  if (end == std::string_view::npos) {
    end = output.size();
  }
  const std::string line(output.substr(at, end - at));
  StandInReport report;
  char argv0[256] = {};
  char error_dat[32] = {};
  // The widths leave one byte of each buffer for the closing null. All four fields must be read,
  // and %s stops at a blank, so a line cut short or an argv0 with a space in it gives no report.
  if (std::sscanf(line.c_str(), "RB.EXE started pid=%ld argv0=%255s argc=%d error_dat=%31s",
                  &report.pid, argv0, &report.argc, error_dat) != 4) {
    return std::nullopt;
  }
  report.argv0 = argv0;
  report.error_dat = error_dat;
  return report;
}

}  // namespace e2e
