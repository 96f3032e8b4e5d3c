// The terminal comes back as it was found when the program dies by a signal, and the program
// dies by that same signal; a stop gives the terminal back and a continue takes it again.
#include "host/terminal/signals.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdlib>
#include <functional>

#include "pc/machine.h"
#include "support/terminal_mirror.h"

namespace {

using host_test::MirrorOn;
using host_test::ResizeDuringAKeyWait;
using host_test::ResizeRun;
using pty::SameModes;

constexpr uint16_t kCell = 0x1F41;  // 'A', white on blue: takes the terminal

// The page is mapped with no access rights, so the store raises a genuine SIGSEGV from the memory
// hardware rather than one sent by raise. The volatile access keeps the compiler from dropping a
// store whose result nobody reads.
void TouchProtectedPage() {
  void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  *static_cast<volatile int*>(page) = 1;
}

// One way for the child to die. in_child must end the process by the signal: if it returns, the
// child exits with 99 and the WIFSIGNALED check fails.
struct DeathCase {
  const char* name;
  int signal;
  std::function<void(pc::Machine&)> in_child;  // runs once the terminal is taken
  std::string typed;                           // typed by the parent after the take
};

TEST(SignalsTest, DeathRestoresTheTerminalAndDiesBySameSignal) {
  const DeathCase cases[] = {
      {"SIGINT raised", SIGINT, [](pc::Machine&) { raise(SIGINT); }, ""},
      {"Ctrl-C typed in a key wait", SIGINT, [](pc::Machine& m) { m.ReadKey(); }, "\x03"},
      {"Ctrl-\\ typed in a key wait", SIGQUIT, [](pc::Machine& m) { m.ReadKey(); }, "\x1c"},
      {"SIGTERM", SIGTERM, [](pc::Machine&) { raise(SIGTERM); }, ""},
      {"SIGHUP", SIGHUP, [](pc::Machine&) { raise(SIGHUP); }, ""},
      {"SIGQUIT", SIGQUIT, [](pc::Machine&) { raise(SIGQUIT); }, ""},
      {"SIGSEGV raised", SIGSEGV, [](pc::Machine&) { raise(SIGSEGV); }, ""},
      {"SIGSEGV by a real fault", SIGSEGV, [](pc::Machine&) { TouchProtectedPage(); }, ""},
      {"SIGBUS", SIGBUS, [](pc::Machine&) { raise(SIGBUS); }, ""},
      {"SIGFPE", SIGFPE, [](pc::Machine&) { raise(SIGFPE); }, ""},
      {"SIGILL", SIGILL, [](pc::Machine&) { raise(SIGILL); }, ""},
      {"SIGABRT by abort()", SIGABRT, [](pc::Machine&) { std::abort(); }, ""},
  };
  // Row 1 is the last row in use, so the cursor ends at the start of row 2.
  const std::string restore = host::Renderer(host::ColorMode::kAnsi16).ReleaseSequence(2, 1);
  // Each case gets its own pseudo-terminal and child, so the modes and output compared belong to
  // that one death, and the signal kills the child, not the test runner.
  for (const DeathCase& c : cases) {
    SCOPED_TRACE(c.name);
    pty::Pair pty;
    const termios before = pty.Modes();
    const pid_t pid = forked_child::Start([&] {
      pty.BecomeControllingTerminal();
      pc::Machine& machine = pc::TheMachine();
      machine.PowerOn(3);
      host::Mirror host = MirrorOn(pty.slave(), true);
      machine.WriteWord(pc::kColorSegment, 0, kCell);
      host.Show();
      c.in_child(machine);
      _exit(99);
    });
    // Both reads are joined in out, because a child that dies at once may have its restore
    // sequence already collected by this first one.
    std::string out = pty.Read(200);
    if (!c.typed.empty()) {
      pty.Type(c.typed);
    }
    const int status = forked_child::Wait(pid);
    out += pty.Read();
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), c.signal);
    EXPECT_TRUE(SameModes(pty.Modes(), before));
    // A shorter output would make the subtraction below wrap around and substr throw.
    ASSERT_GE(out.size(), restore.size());
    // Comparing the tail also proves that nothing was written after the terminal was given back.
    EXPECT_EQ(out.substr(out.size() - restore.size()), restore);
  }
}

TEST(SignalsTest, StopGivesTheTerminalBackAndContinueTakesItAgain) {
  pty::Pair pty;
  const termios before = pty.Modes();
  const pid_t pid = forked_child::Start([&] {
    pc::Machine& machine = pc::TheMachine();
    machine.PowerOn(3);
    host::Mirror host = MirrorOn(pty.slave(), true);
    machine.WriteWord(pc::kColorSegment, 0, kCell);
    host.Show();
    // The child halts inside this call until the parent sends SIGCONT; the lines after it run in
    // the continued process.
    raise(SIGTSTP);
    host.Show();  // continued: the terminal is taken back and repainted
    // The modes are sampled before Exit, since the parent later expects the original settings
    // back. Echo off gives status 7, echo on 8.
    const termios now = pty.Modes();
    host.Exit((now.c_lflag & ECHO) == 0 ? 7 : 8);
  });
  // Without WUNTRACED the wait would report just the child's end, and the stopped child would keep
  // the parent waiting forever.
  int status = forked_child::Wait(pid, WUNTRACED);
  ASSERT_TRUE(WIFSTOPPED(status)) << "status " << status;
  EXPECT_TRUE(SameModes(pty.Modes(), before)) << "settings while stopped";
  // This read also drains what was written before the stop, so the 'A' looked for later must come
  // from the repaint, not from the first Show.
  const std::string at_stop = pty.Read();
  EXPECT_NE(at_stop.find("\x1b[?25h"), std::string::npos) << "cursor shown while stopped";

  kill(pid, SIGCONT);
  status = forked_child::Wait(pid);
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 7) << "raw mode again after continuing";
  const std::string after = pty.Read();
  EXPECT_NE(after.find("\x1b[?25l"), std::string::npos) << "cursor hidden again";
  EXPECT_NE(after.find('A'), std::string::npos) << "the screen repainted";
  EXPECT_TRUE(SameModes(pty.Modes(), before)) << "settings after the end";
}

TEST(SignalsTest, ResizeDuringAKeyWaitRepaintsAtTheNewSize) {
  pty::Pair pty;
  // The row holds each column's last digit up to cell 59, then 'Z' to its end. Cells 57 to 62
  // therefore read "789ZZZ", and a cut after 60 columns leaves "56789" as the last digits.
  const ResizeRun run = ResizeDuringAKeyWait(pty, 20, 60, [](int cell) {
    return cell >= pc::kColumns ? 0 : cell < 60 ? '0' + cell % 10 : 'Z';
  });
  EXPECT_NE(run.first.find("789ZZZ"), std::string::npos) << "the full row at 80 columns";
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << "status " << run.status;
  const std::string& repaint = run.repaint;
  // The repaint came without a key: the row again, cut at column 60.
  EXPECT_NE(repaint.find("56789"), std::string::npos);
  EXPECT_EQ(repaint.find('Z'), std::string::npos) << "nothing beyond column 60";
}

TEST(SignalsTest, ResetPutsBackTheHandlersFound) {
  // Signal handlers belong to the whole process, so the changes are made in a child. Its exit
  // status, 1 to 4, tells which check failed.
  const int status = forked_child::Run([] {
    signal(SIGHUP, SIG_IGN);
    host::InstallSignalHandlers();
    struct sigaction action {};
    // A null new action makes sigaction report the current handler without changing it.
    sigaction(SIGTERM, nullptr, &action);
    if (action.sa_handler == SIG_DFL) {
      _exit(1);
    }
    sigaction(SIGHUP, nullptr, &action);
    if (action.sa_handler != SIG_IGN) {
      _exit(2);  // an ignored hang-up stays ignored
    }
    host::ResetSignalHandlers();
    sigaction(SIGTERM, nullptr, &action);
    if (action.sa_handler != SIG_DFL) {
      _exit(3);
    }
    sigaction(SIGHUP, nullptr, &action);
    if (action.sa_handler != SIG_IGN) {
      _exit(4);
    }
    _exit(0);
  });
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
