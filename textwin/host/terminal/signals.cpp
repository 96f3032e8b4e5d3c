#include "textwin/host/terminal/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>

namespace textwin::host {
namespace {

// POSIX fixes the default action of each signal it names, and only these do not end a
// process: SIGCHLD, SIGURG and SIGWINCH are ignored, SIGCONT continues, SIGSTOP, SIGTSTP,
// SIGTTIN and SIGTTOU stop. Every other signal number below NSIG terminates or dumps core by
// default: the real-time ones and the system's own (Linux's SIGPWR, SIGSTKFLT, SIGIO)
// included. So the ending signals are 1..NSIG-1 without these, without SIGKILL (never
// caught), without those the C library keeps for its own use (sigaction refuses them) and
// without SIGPIPE, which the program ignores (IgnoreBrokenPipes).
constexpr std::array kNotEnding = {SIGCHLD, SIGURG,  SIGWINCH, SIGCONT,
                                   SIGSTOP, SIGTSTP, SIGTTIN,  SIGTTOU};
// Taken over from whatever handler was found (a sanitizer's, say): the program ends by them.
constexpr std::array kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Raised by the processor at a fault, which the kernel never lets be ignored.
constexpr std::array kFaultSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};

template <size_t N>
bool IsIn(const std::array<int, N>& signals, int sig) {
  return std::find(signals.begin(), signals.end(), sig) != signals.end();
}

struct SignalState {
  std::atomic<const TerminalState*> terminal{nullptr};
  volatile sig_atomic_t continued = 0;
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t ending = 0;  // a handler has given the terminal back for the end
  int wake_read = -1;
  int wake_write = -1;
  bool installed = false;
  sigset_t mask_found{};
  std::array<struct sigaction, NSIG> found{};  // by signal number
  std::array<bool, NSIG> changed{};            // the disposition found was replaced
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

// The ending signals are blocked while this runs, so the terminal is given back once: a
// second ending signal pending meanwhile only ends the program.
void OnEnd(int sig) {
  if (state.ending == 0) {
    state.ending = 1;
    RestoreTerminal();
  }
  DieBy(sig);
}

// A fault signal found ignored: one sent by a process (si_code at most 0) stays ignored.
void OnFaultWhileIgnored(int sig, siginfo_t* info, void* /*context*/) {
  if (info->si_code > 0) {
    OnEnd(sig);
  }
}

void OnStop(int /*sig*/) {
  if (state.ending != 0) {
    return;  // the program is ending: a stop now would only delay it
  }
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

bool IsDefault(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_DFL;
}

bool IsIgnored(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_IGN;
}

// Replaces the disposition of sig (found in state.found[sig]) by this one.
void Take(int sig, const struct sigaction& action) {
  state.changed[static_cast<size_t>(sig)] = sigaction(sig, &action, nullptr) == 0;
}

struct sigaction Handler(void (*handler)(int), int flags, const sigset_t& blocked) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_mask = blocked;
  action.sa_flags = flags;
  return action;
}

}  // namespace

void GuardTerminal(const TerminalState* terminal) {
  state.terminal.store(terminal);
}

std::vector<int> EndingSignals() {
  std::vector<int> signals;
  for (int sig = 1; sig < NSIG; ++sig) {
    struct sigaction found {};
    if (sig != SIGKILL && sig != SIGPIPE && !IsIn(kNotEnding, sig) &&
        sigaction(sig, nullptr, &found) == 0) {
      signals.push_back(sig);
    }
  }
  return signals;
}

void InstallSignalHandlers() {
  if (state.installed) {
    return;
  }
  sigprocmask(SIG_SETMASK, nullptr, &state.mask_found);
  if (state.wake_read < 0) {
    std::array<int, 2> fds{};
    if (pipe2(fds.data(), O_CLOEXEC | O_NONBLOCK) == 0) {
      state.wake_read = fds[0];
      state.wake_write = fds[1];
    }
  }
  const std::vector<int> ending = EndingSignals();
  sigset_t ending_set{};
  sigemptyset(&ending_set);
  for (const int sig : ending) {
    sigaddset(&ending_set, sig);
  }
  sigaddset(&ending_set, SIGTSTP);
  sigset_t none{};
  sigemptyset(&none);

  // Each disposition is read before it is replaced, and one found ignored is replaced only by
  // a handler that ignores it when sent, so none found ignored can act meanwhile.
  for (const int sig : ending) {
    struct sigaction& found = state.found[static_cast<size_t>(sig)];
    sigaction(sig, nullptr, &found);
    if (IsIgnored(found)) {
      if (IsIn(kFaultSignals, sig)) {
        struct sigaction action {};
        action.sa_sigaction = OnFaultWhileIgnored;
        action.sa_mask = ending_set;
        action.sa_flags = SA_SIGINFO;
        Take(sig, action);
      }
    } else if (IsDefault(found) || IsIn(kCrashSignals, sig)) {
      Take(sig, Handler(OnEnd, 0, ending_set));
    }
  }
  sigaction(SIGTSTP, nullptr, &state.found[SIGTSTP]);
  if (!IsIgnored(state.found[SIGTSTP])) {
    Take(SIGTSTP, Handler(OnStop, SA_RESTART, none));
  }
  sigaction(SIGCONT, nullptr, &state.found[SIGCONT]);
  Take(SIGCONT, Handler(OnContinue, SA_RESTART, none));
  sigaction(SIGWINCH, nullptr, &state.found[SIGWINCH]);
  Take(SIGWINCH, Handler(OnResize, SA_RESTART, none));
  state.installed = true;
}

void ResetSignalHandlers() {
  if (!state.installed) {
    return;
  }
  for (int sig = 1; sig < NSIG; ++sig) {
    const auto index = static_cast<size_t>(sig);
    if (state.changed[index]) {
      sigaction(sig, &state.found[index], nullptr);
      state.changed[index] = false;
    }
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

}  // namespace textwin::host
