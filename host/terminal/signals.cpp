#include "host/terminal/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>

namespace host {
namespace {

constexpr std::array kDeathSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::array kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::array kHandledSignals = {SIGINT, SIGTERM, SIGHUP,  SIGQUIT, SIGSEGV, SIGBUS,
                                        SIGFPE, SIGILL,  SIGABRT, SIGTSTP, SIGCONT, SIGWINCH};

struct SignalState {
  std::atomic<const TerminalState*> terminal{nullptr};
  volatile sig_atomic_t continued = 0;
  volatile sig_atomic_t resized = 0;
  int wake_read = -1;
  int wake_write = -1;
  bool installed = false;
  sigset_t mask_found{};
  std::array<struct sigaction, kHandledSignals.size()> found{};
  bool pipe_ignored = false;
  struct sigaction pipe_found {};
};

SignalState state;
static_assert(std::atomic<const TerminalState*>::is_always_lock_free,
              "a handler reads the guarded terminal");

void RestoreTerminal() {
  if (const TerminalState* terminal = state.terminal.load()) {
    terminal->RestoreFromSignal();
  }
}

void Wake() {
  const int saved_errno = errno;
  if (state.wake_write >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t ignored = write(state.wake_write, &byte, 1);
  }
  errno = saved_errno;
}

// Resets sig to its default action and sends it again; it is delivered once the handler
// returns and the signal is unblocked (a hardware fault would also simply re-fire).
void DieBy(int sig) {
  signal(sig, SIG_DFL);
  raise(sig);
}

void OnDeath(int sig) {
  RestoreTerminal();
  DieBy(sig);
}

void OnStop(int /*sig*/) {
  RestoreTerminal();
  raise(SIGSTOP);
}

void OnContinue(int /*sig*/) {
  state.continued = 1;
  Wake();
}

void OnResize(int /*sig*/) {
  state.resized = 1;
  Wake();
}

// Sets the handler of sig and returns the action it replaces in found.
void Handle(int sig, void (*handler)(int), int flags, struct sigaction* found) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(sig, &action, found);
}

struct sigaction* FoundAction(int sig) {
  const auto index = static_cast<size_t>(
      std::find(kHandledSignals.begin(), kHandledSignals.end(), sig) - kHandledSignals.begin());
  return &state.found[index];
}

}  // namespace

void GuardTerminal(const TerminalState* terminal) {
  state.terminal.store(terminal);
}

void InstallSignalHandlers() {
  if (state.installed) {
    return;
  }
  // Each handler is set in the call that reads the one it replaces. The termination signals
  // are held back meanwhile, so one found ignored is ignored again before it can arrive.
  sigset_t held{};
  sigemptyset(&held);
  for (const int sig : kDeathSignals) {
    sigaddset(&held, sig);
  }
  sigprocmask(SIG_BLOCK, &held, &state.mask_found);
  if (state.wake_read < 0) {
    std::array<int, 2> fds{};
    if (pipe2(fds.data(), O_CLOEXEC | O_NONBLOCK) == 0) {
      state.wake_read = fds[0];
      state.wake_write = fds[1];
    }
  }
  for (const int sig : kDeathSignals) {
    // An ignored termination signal (e.g. SIGHUP under nohup) stays ignored.
    struct sigaction* found = FoundAction(sig);
    Handle(sig, OnDeath, 0, found);
    if (found->sa_handler == SIG_IGN) {
      sigaction(sig, found, nullptr);
    }
  }
  for (const int sig : kCrashSignals) {
    Handle(sig, OnDeath, 0, FoundAction(sig));
  }
  Handle(SIGTSTP, OnStop, SA_RESTART, FoundAction(SIGTSTP));
  Handle(SIGCONT, OnContinue, SA_RESTART, FoundAction(SIGCONT));
  Handle(SIGWINCH, OnResize, SA_RESTART, FoundAction(SIGWINCH));
  sigprocmask(SIG_SETMASK, &state.mask_found, nullptr);
  state.installed = true;
}

void ResetSignalHandlers() {
  if (!state.installed) {
    return;
  }
  for (size_t i = 0; i < kHandledSignals.size(); ++i) {
    sigaction(kHandledSignals[i], &state.found[i], nullptr);
  }
  sigprocmask(SIG_SETMASK, &state.mask_found, nullptr);
  state.installed = false;
}

void IgnoreBrokenPipes() {
  if (state.pipe_ignored) {
    return;
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  state.pipe_ignored = sigaction(SIGPIPE, &ignore, &state.pipe_found) == 0;
}

void RestoreBrokenPipes() {
  if (state.pipe_ignored) {
    sigaction(SIGPIPE, &state.pipe_found, nullptr);
    state.pipe_ignored = false;
  }
}

int SignalWakeFd() {
  return state.wake_read;
}

void DrainSignalWake() {
  if (state.wake_read >= 0) {
    std::array<char, 64> drain{};
    while (read(state.wake_read, drain.data(), drain.size()) > 0) {
    }
  }
}

SignalEvents TakeSignalEvents() {
  // The handlers note the event before they wake the descriptor, and a handler runs to its
  // end before this code goes on: with nothing noted there is nothing to drain (a wake byte
  // left behind by an event already taken is drained by the wait that sees it).
  if (state.continued == 0 && state.resized == 0) {
    return {};
  }
  DrainSignalWake();
  SignalEvents events;
  events.continued = state.continued != 0;
  events.resized = state.resized != 0;
  state.continued = 0;
  state.resized = 0;
  return events;
}

}  // namespace host
