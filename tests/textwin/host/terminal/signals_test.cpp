// The terminal comes back as it was found when the program dies by a signal, and the program
// dies by that same signal; a stop gives the terminal back and a continue takes it again. A
// signal ignored at start stays ignored, and the next program finds every signal as this one
// found it.
#include "textwin/host/terminal/signals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/mman.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/terminal_mirror.h"
#include "textwin/pc/machine.h"

namespace {

using host_test::MirrorOn;
using host_test::ResizeDuringAKeyWait;
using host_test::ResizeRun;
using pty::SameModes;

constexpr uint16_t kCell = 0x1F41;  // 'A', white on blue: takes the terminal

void TouchProtectedPage() {
  void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  *static_cast<volatile int*>(page) = 1;
}

// In a child: every signal at its default action and none blocked, as a shell starts a
// program, whatever the test program was started with.
void FreshSignals() {
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  for (int sig = 1; sig < NSIG; ++sig) {
    sigaction(sig, &dfl, nullptr);
  }
}

// sig's handler now (SIG_DFL, SIG_IGN or a function).
void (*HandlerOf(int sig))(int) {
  struct sigaction action {};
  sigaction(sig, nullptr, &action);
  return action.sa_handler;
}

// "HUP", "RTMIN+3": the name the system gives sig.
std::string SignalName(int sig) {
  if (sig >= SIGRTMIN && sig <= SIGRTMAX) {
    return "RTMIN+" + std::to_string(sig - SIGRTMIN);
  }
  const char* name = sigabbrev_np(sig);
  return name != nullptr ? name : std::to_string(sig);
}

// The signals whose default action ends a process and whose action can be set, each tried in
// a child of its own: set to its default action, unblocked and raised. SIGPIPE, which the
// program ignores (a write to a closed pipe fails instead), is left out.
std::vector<int> SignalsThatEndAProcess() {
  std::vector<int> ending;
  for (int sig = 1; sig < NSIG; ++sig) {
    const pid_t pid = forked_child::Start([sig] {
      struct sigaction dfl {};
      dfl.sa_handler = SIG_DFL;
      if (sigaction(sig, &dfl, nullptr) != 0) {
        _exit(1);
      }
      sigset_t only;
      sigemptyset(&only);
      sigaddset(&only, sig);
      sigprocmask(SIG_UNBLOCK, &only, nullptr);
      raise(sig);
      _exit(0);
    });
    const int status = forked_child::Wait(pid, WUNTRACED);
    if (WIFSTOPPED(status)) {
      kill(pid, SIGKILL);
      forked_child::Wait(pid);
    } else if (WIFSIGNALED(status) && WTERMSIG(status) == sig && sig != SIGPIPE) {
      ending.push_back(sig);
    }
  }
  return ending;
}

// A child on the pty whose terminal is taken: FreshSignals, then before() runs, then the
// screen shows one cell, then after(host) runs; it ends with status 99 if after returns.
template <typename Before, typename After>
pid_t StartOnTakenTerminal(const pty::Pair& pty, Before before, After after) {
  return forked_child::Start([&] {
    pty.BecomeControllingTerminal();
    FreshSignals();
    before();
    textwin::pc::Machine& machine = textwin::pc::TheMachine();
    machine.PowerOn(3);
    textwin::host::Mirror host = MirrorOn(pty.slave(), true);
    machine.WriteWord(textwin::pc::kColorSegment, 0, kCell);
    host.Show();
    after(host);
    _exit(99);
  });
}

struct DeathCase {
  const char* name;
  int signal;
  std::function<void(textwin::pc::Machine&)> in_child;  // runs once the terminal is taken
  std::string typed;                                    // typed by the parent after the take
};

// The ways an ending signal comes other than sent: typed at the terminal, a fault, abort().
TEST(SignalsTest, DeathRestoresTheTerminalAndDiesBySameSignal) {
  const DeathCase cases[] = {
      {"Ctrl-C typed in a key wait", SIGINT, [](textwin::pc::Machine& m) { m.ReadKey(); }, "\x03"},
      {"Ctrl-\\ typed in a key wait", SIGQUIT, [](textwin::pc::Machine& m) { m.ReadKey(); },
       "\x1c"},
      {"SIGSEGV by a real fault", SIGSEGV, [](textwin::pc::Machine&) { TouchProtectedPage(); }, ""},
      {"SIGABRT by abort()", SIGABRT, [](textwin::pc::Machine&) { std::abort(); }, ""},
  };
  // Row 1 is the last row in use, so the cursor ends at the start of row 2.
  const std::string restore =
      textwin::host::Renderer(textwin::host::ColorMode::kAnsi16).ReleaseSequence(2, 1);
  for (const DeathCase& c : cases) {
    SCOPED_TRACE(c.name);
    pty::Pair pty;
    const termios before = pty.Modes();
    const pid_t pid = forked_child::Start([&] {
      pty.BecomeControllingTerminal();
      textwin::pc::Machine& machine = textwin::pc::TheMachine();
      machine.PowerOn(3);
      textwin::host::Mirror host = MirrorOn(pty.slave(), true);
      machine.WriteWord(textwin::pc::kColorSegment, 0, kCell);
      host.Show();
      c.in_child(machine);
      _exit(99);
    });
    std::string out = pty.Read(200);
    if (!c.typed.empty()) {
      pty.Type(c.typed);
    }
    const int status = forked_child::Wait(pid);
    out += pty.Read();
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), c.signal);
    EXPECT_TRUE(SameModes(pty.Modes(), before));
    ASSERT_GE(out.size(), restore.size());
    EXPECT_EQ(out.substr(out.size() - restore.size()), restore);
  }
}

// Every signal that ends a process by its default action, found by trying each on this
// system, gives the terminal back and then ends the program by the same signal.
TEST(SignalsTest, EverySignalThatEndsTheProgramGivesTheTerminalBackFirst) {
  const std::vector<int> ending = SignalsThatEndAProcess();
  std::string names;
  for (const int sig : ending) {
    names += " SIG" + SignalName(sig);
  }
  std::printf("The signals that give the terminal back (%zu):%s\n", ending.size(), names.c_str());
  EXPECT_EQ(textwin::host::EndingSignals(), ending);

  // Row 1 is the last row in use, so the cursor ends at the start of row 2.
  const std::string restore =
      textwin::host::Renderer(textwin::host::ColorMode::kAnsi16).ReleaseSequence(2, 1);
  for (const int sig : ending) {
    SCOPED_TRACE("SIG" + SignalName(sig));
    pty::Pair pty;
    const termios before = pty.Modes();
    const pid_t pid = StartOnTakenTerminal(
        pty, [] {}, [sig](textwin::host::Mirror&) { raise(sig); });
    const int status = forked_child::Wait(pid);
    const std::string out = pty.Read();
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), sig);
    EXPECT_TRUE(SameModes(pty.Modes(), before));
    ASSERT_GE(out.size(), restore.size());
    EXPECT_EQ(out.substr(out.size() - restore.size()), restore);
  }
}

// A signal ignored at start (SIGHUP under nohup, SIGUSR2, SIGTTOU) stays ignored while the
// program runs and during the hand-over, and reaches the next program ignored, those whose
// ignoring a handler took over included (a fault signal, SIGCONT, SIGWINCH: an exec would
// reset the handler to the default action); one the program handles (SIGUSR1) and SIGPIPE
// (ignored by the program) reach it at their default action, and the signals blocked at
// start blocked.
TEST(SignalsTest, TheNextProgramFindsTheSignalsAsTheProgramFoundThem) {
  // SIGILL for the fault signals: the address sanitizer keeps SIGSEGV, SIGBUS and SIGFPE.
  const std::vector<int> ignored = {SIGHUP, SIGILL, SIGUSR2, SIGCONT, SIGTTOU, SIGWINCH};
  pty::Pair pty;
  const termios before = pty.Modes();
  const pid_t pid = StartOnTakenTerminal(
      pty,
      [&] {
        for (const int sig : ignored) {
          signal(sig, SIG_IGN);
        }
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGALRM);
        sigprocmask(SIG_BLOCK, &blocked, nullptr);
      },
      [&](textwin::host::Mirror& host) {
        if (HandlerOf(SIGUSR1) == SIG_DFL || HandlerOf(SIGHUP) != SIG_IGN ||
            HandlerOf(SIGUSR2) != SIG_IGN) {
          _exit(2);
        }
        for (const int sig : ignored) {
          raise(sig);
        }
        host.BeforeStart();
        for (const int sig : ignored) {
          raise(sig);
        }
        dup2(pty.slave(), STDOUT_FILENO);
        setenv("RB_STAND_IN_SIGNALS", "1", 1);
        char name[] = "RB.EXE";
        char* const argv[] = {name, nullptr};
        execv(RB_STAND_IN, argv);
        _exit(3);
      });
  const int status = forked_child::Wait(pid);
  const std::string out = pty.Read();
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::string report = " ignored=";
  for (const int sig : ignored) {
    report += std::to_string(sig) + (sig == ignored.back() ? "" : ",");
  }
  report += " blocked=" + std::to_string(SIGALRM);
  EXPECT_NE(out.find("RB.EXE started"), std::string::npos) << out;
  EXPECT_NE(out.find(report), std::string::npos) << out;
  EXPECT_TRUE(SameModes(pty.Modes(), before));
}

// After the terminal is given back for the hand-over the dispositions found are in force: a
// signal then ends the program as it would have ended it at start, with the terminal as given
// back (the cursor at the console cursor, nothing sent after it).
TEST(SignalsTest, ASignalDuringTheHandOverEndsTheProgramWithTheTerminalGivenBack) {
  pty::Pair pty;
  const termios before = pty.Modes();
  const pid_t pid = StartOnTakenTerminal(
      pty, [] {},
      [](textwin::host::Mirror& host) {
        host.BeforeStart();
        raise(SIGUSR1);
      });
  const int status = forked_child::Wait(pid);
  const std::string out = pty.Read();
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGUSR1);
  EXPECT_TRUE(SameModes(pty.Modes(), before));
  const std::string given_back =
      textwin::host::Renderer(textwin::host::ColorMode::kAnsi16).ReleaseSequence(1, 1);
  ASSERT_GE(out.size(), given_back.size());
  EXPECT_EQ(out.substr(out.size() - given_back.size()), given_back);
}

// No process can ignore a fault the processor raises: with SIGSEGV ignored at start, one sent
// stays ignored, but a real fault still gives the terminal back before it ends the program.
TEST(SignalsTest, AFaultGivesTheTerminalBackEvenWithItsSignalIgnored) {
  pty::Pair pty;
  const termios before = pty.Modes();
  const pid_t pid = StartOnTakenTerminal(
      pty, [] { signal(SIGSEGV, SIG_IGN); },
      [](textwin::host::Mirror&) {
        raise(SIGSEGV);
        TouchProtectedPage();
      });
  const int status = forked_child::Wait(pid);
  const std::string out = pty.Read();
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  EXPECT_TRUE(SameModes(pty.Modes(), before));
  EXPECT_NE(out.find("\x1b[?25h"), std::string::npos) << "the cursor shown again";
}

// A shell's job control in miniature, on the pty as its controlling terminal: it starts job()
// in a process group of its own (the foreground one, unless in_background), and at the test's
// word waits for the job's next stop or end and takes the terminal back as a shell does
// (Next), continues it in the foreground (Foreground, as fg) or in the background
// (Background, as bg). The job's process group has the shell in its session as the parent's,
// so it is not orphaned: the stop signals stop it.
class JobShell {
 public:
  template <typename Job>
  JobShell(const pty::Pair& pty, bool in_background, Job job) {
    std::array<int, 2> statuses{};
    std::array<int, 2> commands{};
    if (pipe(statuses.data()) != 0 || pipe(commands.data()) != 0) {
      ADD_FAILURE() << "no pipes";
      return;
    }
    pid_ = forked_child::Start([&] {
      close(statuses[0]);
      close(commands[1]);
      pty.BecomeControllingTerminal();
      signal(SIGTTOU, SIG_IGN);  // a shell's own, so that it can hand the terminal on
      const pid_t child = fork();
      if (child == 0) {
        close(statuses[1]);
        close(commands[0]);
        setpgid(0, 0);
        if (!in_background) {
          tcsetpgrp(pty.slave(), getpgrp());
        }
        FreshSignals();
        job();
        _exit(99);
      }
      setpgid(child, child);
      [[maybe_unused]] const ssize_t told = write(statuses[1], &child, sizeof child);
      char command = 0;
      while (read(commands[0], &command, 1) == 1) {
        if (command == 'w') {
          int status = 0;
          waitpid(child, &status, WUNTRACED);
          tcsetpgrp(pty.slave(), getpgrp());
          [[maybe_unused]] const ssize_t sent = write(statuses[1], &status, sizeof status);
        } else {
          if (command == 'f') {
            tcsetpgrp(pty.slave(), child);
          }
          kill(-child, SIGCONT);
        }
      }
      kill(-child, SIGKILL);
    });
    close(statuses[1]);
    close(commands[0]);
    status_read_ = statuses[0];
    command_write_ = commands[1];
    if (read(status_read_, &job_, sizeof job_) != sizeof job_) {
      ADD_FAILURE() << "no job";
    }
  }
  ~JobShell() {
    if (job_ > 0) {
      kill(-job_, SIGKILL);  // whatever became of it
    }
    close(command_write_);
    close(status_read_);
    forked_child::Wait(pid_);
  }
  JobShell(const JobShell&) = delete;
  JobShell& operator=(const JobShell&) = delete;

  // The job's next wait status (stopped or ended); -1 if none came within 10 s.
  int Next() {
    Send('w');
    pollfd ready{status_read_, POLLIN, 0};
    int status = -1;
    if (poll(&ready, 1, 10'000) != 1 || read(status_read_, &status, sizeof status) != 4) {
      ADD_FAILURE() << "the job neither stopped nor ended";
      return -1;
    }
    return status;
  }
  void Foreground() { Send('f'); }
  void Background() { Send('b'); }

 private:
  void Send(char command) const {
    [[maybe_unused]] const ssize_t sent = write(command_write_, &command, 1);
  }

  pid_t pid_ = -1;
  pid_t job_ = -1;  // its process group too
  int status_read_ = -1;
  int command_write_ = -1;
};

// The job on the shell: the screen shows one cell, stop() runs, the screen is shown again;
// the job ends with status 7 if raw mode is in force then, else 8.
template <typename Stop>
void ShowStopAndShow(const pty::Pair& pty, Stop stop) {
  textwin::pc::Machine& machine = textwin::pc::TheMachine();
  machine.PowerOn(3);
  textwin::host::Mirror host = MirrorOn(pty.slave(), true);
  machine.WriteWord(textwin::pc::kColorSegment, 0, kCell);
  host.Show();
  stop();
  host.Show();
  host.Exit((pty.Modes().c_lflag & ECHO) == 0 ? 7 : 8);
}

// Each job-control stop gives the terminal back (settings as found, the release sequence
// sent) and stops the program by the same signal, so that its shell sees which; continued in
// the foreground, it takes the terminal back (raw mode, the take sequence) and paints the
// whole page. A job in the background writes nothing: its first show stops it by SIGTTOU.
TEST(SignalsTest, JobControlStopsGiveTheTerminalBackAndTheContinueTakesItAgain) {
  struct Case {
    const char* name;
    int signal;
    bool in_background;  // the job starts in the background (and raises nothing)
  };
  const Case cases[] = {
      {"SIGTSTP", SIGTSTP, false},
      {"SIGTTIN", SIGTTIN, false},
      {"SIGTTOU", SIGTTOU, false},
      {"SIGTTOU by the take of a job in the background", SIGTTOU, true},
  };
  const textwin::host::Renderer renderer(textwin::host::ColorMode::kAnsi16);
  const std::string release = renderer.ReleaseSequence(2, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pty::Pair pty;
    const termios before = pty.Modes();
    JobShell shell(pty, c.in_background, [&] {
      ShowStopAndShow(pty, [&] {
        if (!c.in_background) {
          raise(c.signal);
        }
      });
    });
    const int stopped = shell.Next();
    ASSERT_TRUE(WIFSTOPPED(stopped)) << "status " << stopped;
    EXPECT_EQ(WSTOPSIG(stopped), c.signal);
    EXPECT_TRUE(SameModes(pty.Modes(), before)) << "settings while stopped";
    const std::string at_stop = pty.Read();
    if (c.in_background) {
      EXPECT_EQ(at_stop, "") << "written from the background";
    } else {
      EXPECT_TRUE(at_stop.ends_with(release)) << testing::PrintToString(at_stop);
    }

    shell.Foreground();
    const int ended = shell.Next();
    ASSERT_TRUE(WIFEXITED(ended)) << "status " << ended;
    EXPECT_EQ(WEXITSTATUS(ended), 7) << "raw mode again after continuing";
    const std::string after = pty.Read();
    EXPECT_TRUE(after.starts_with(renderer.TakeSequence())) << testing::PrintToString(after);
    EXPECT_NE(after.find('A'), std::string::npos) << "the page painted whole";
    EXPECT_TRUE(SameModes(pty.Modes(), before)) << "settings after the end";
  }
}

// Ctrl-Z in a key wait stops the program by SIGTSTP; continued in the background (bg) it
// leaves the terminal alone and its key wait stops it by SIGTTIN, as a read would, writing
// nothing and reading nothing (the line typed meanwhile is left to the shell). Brought to the
// foreground (fg) it takes the terminal back, paints the whole page and reads the key.
TEST(SignalsTest, ContinuedInTheBackgroundTheProgramWaitsForTheForeground) {
  pty::Pair pty;
  const termios before = pty.Modes();
  JobShell shell(pty, false, [&] {
    textwin::pc::Machine& machine = textwin::pc::TheMachine();
    machine.PowerOn(3);
    textwin::host::Mirror host = MirrorOn(pty.slave(), true);
    machine.WriteWord(textwin::pc::kColorSegment, 0, kCell);
    const std::optional<textwin::pc::Key> key = machine.ReadKey();
    host.Exit(key && key->code == 'k' ? 0 : 1);
  });
  ASSERT_NE(pty.Read(200).find('A'), std::string::npos);
  pty.Type("\x1a");
  const int stopped = shell.Next();
  ASSERT_TRUE(WIFSTOPPED(stopped)) << "status " << stopped;
  EXPECT_EQ(WSTOPSIG(stopped), SIGTSTP) << "the shell's status 148";
  EXPECT_TRUE(SameModes(pty.Modes(), before));
  pty.Read();

  pty.Type("k\r");  // a line typed at the shell (its terminal's settings)
  shell.Background();
  const int stopped_for_input = shell.Next();
  ASSERT_TRUE(WIFSTOPPED(stopped_for_input)) << "status " << stopped_for_input;
  EXPECT_EQ(WSTOPSIG(stopped_for_input), SIGTTIN);
  EXPECT_EQ(pty.Read(300), "k\r\n") << "written from the background";
  EXPECT_TRUE(SameModes(pty.Modes(), before)) << "set from the background";

  shell.Foreground();
  const std::string again = pty.Read(200);
  EXPECT_TRUE(
      again.starts_with(textwin::host::Renderer(textwin::host::ColorMode::kAnsi16).TakeSequence()))
      << testing::PrintToString(again);
  EXPECT_NE(again.find('A'), std::string::npos) << "the page painted whole";
  const int ended = shell.Next();
  ASSERT_TRUE(WIFEXITED(ended)) << "status " << ended;
  EXPECT_EQ(WEXITSTATUS(ended), 0) << "the key read after the return";
  EXPECT_TRUE(SameModes(pty.Modes(), before));
}

TEST(SignalsTest, ResizeDuringAKeyWaitRepaintsAtTheNewSize) {
  pty::Pair pty;
  const ResizeRun run = ResizeDuringAKeyWait(pty, 20, 60, [](int cell) {
    return cell >= textwin::pc::kColumns ? 0 : cell < 60 ? '0' + cell % 10 : 'Z';
  });
  EXPECT_NE(run.first.find("789ZZZ"), std::string::npos) << "the full row at 80 columns";
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << "status " << run.status;
  const std::string& repaint = run.repaint;
  // The repaint came without a key: the row again, cut at column 60.
  EXPECT_NE(repaint.find("56789"), std::string::npos);
  EXPECT_EQ(repaint.find('Z'), std::string::npos) << "nothing beyond column 60";
}

void OwnHandler(int /*sig*/) {}

// Each signal's disposition while the handlers are installed, by what was found, and after
// the reset (every one as found).
TEST(SignalsTest, InstallDecidesByTheDispositionFoundAndResetPutsItBack) {
  enum class While { kHandled, kAsFound };
  struct Case {
    const char* what;
    int signal;
    void (*found)(int);
    While installed;
  };
  const Case cases[] = {
      {"SIGTERM at its default", SIGTERM, SIG_DFL, While::kHandled},
      {"SIGRTMAX at its default", SIGRTMAX, SIG_DFL, While::kHandled},
      {"SIGHUP ignored (nohup)", SIGHUP, SIG_IGN, While::kAsFound},
      {"SIGALRM ignored", SIGALRM, SIG_IGN, While::kAsFound},
      {"SIGTSTP ignored", SIGTSTP, SIG_IGN, While::kAsFound},
      {"SIGUSR1 with the program's own handler", SIGUSR1, OwnHandler, While::kAsFound},
      {"SIGSEGV with another handler (a sanitizer's)", SIGSEGV, OwnHandler, While::kHandled},
      {"SIGBUS ignored: a fault still gives back", SIGBUS, SIG_IGN, While::kHandled},
      {"SIGTTOU at its default", SIGTTOU, SIG_DFL, While::kHandled},
      {"SIGTTIN with the program's own handler", SIGTTIN, OwnHandler, While::kAsFound},
      {"SIGWINCH ignored: noted all the same", SIGWINCH, SIG_IGN, While::kHandled},
  };
  const int status = forked_child::Run([&] {
    FreshSignals();
    for (const Case& c : cases) {
      signal(c.signal, c.found);
    }
    textwin::host::InstallSignalHandlers();
    int code = 1;
    for (const Case& c : cases) {
      const auto now = HandlerOf(c.signal);
      const bool handled = now != SIG_DFL && now != SIG_IGN && now != OwnHandler;
      if (handled != (c.installed == While::kHandled) ||
          (c.installed == While::kAsFound && now != c.found)) {
        _exit(code);
      }
      ++code;
    }
    textwin::host::ResetSignalHandlers();
    for (const Case& c : cases) {
      if (HandlerOf(c.signal) != c.found) {
        _exit(code);
      }
      ++code;
    }
    _exit(0);
  });
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  const auto count = static_cast<int>(std::size(cases));
  const int code = WEXITSTATUS(status);
  EXPECT_EQ(code, 0) << (code >= 1 && code <= 2 * count
                             ? std::string(cases[(code - 1) % count].what) +
                                   (code <= count ? ": while installed" : ": after the reset")
                             : std::string());
}

}  // namespace
