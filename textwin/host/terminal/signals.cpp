#include "textwin/host/terminal/signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>

#include "textwin/host/terminal/tty.h"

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

// What the install did to a signal's disposition, for what must be put back and when.
enum class Taken : unsigned char {
  kNo,           // the disposition found is in force
  kOverDefault,  // our handler over the default action or a handler (exec resets it itself)
  kOverIgnored,  // our handler over "ignored", which exec would keep: put back before an exec
};

struct SignalState {
  std::atomic<const TerminalState*> terminal{nullptr};
  volatile sig_atomic_t continued = 0;
  volatile sig_atomic_t continues = 0;  // SIGCONTs handled, for OnStop to see it was stopped
  volatile sig_atomic_t resized = 0;
  volatile sig_atomic_t ending = 0;  // a handler has given the terminal back for the end
  int wake_read = -1;
  int wake_write = -1;
  bool installed = false;
  bool handed_over = false;  // the dispositions an exec keeps are as found (HandOverSignals)
  sigset_t mask_found{};
  std::array<struct sigaction, NSIG> found{};  // by signal number
  // What the install set in its place: one of the handlers' actions below.
  std::array<const struct sigaction*, NSIG> ours{};
  struct sigaction on_end {};
  struct sigaction on_fault {};
  struct sigaction on_stop {};
  struct sigaction on_continue {};
  struct sigaction on_resize {};
  std::array<Taken, NSIG> taken{};
  // A fault signal found ignored: one sent by a process stays ignored (OnFault).
  std::array<volatile sig_atomic_t, NSIG> fault_ignored{};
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

void SetDefault(int sig) {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
}

void Unblock(int sig, int also = 0) {
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, sig);
  if (also != 0) {
    sigaddset(&only, also);
  }
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
}

// Resets sig to its default action and sends it again; it is delivered once the handler
// returns and the signal is unblocked (a hardware fault would also simply re-fire).
void DieBy(int sig) {
  SetDefault(sig);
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

// The fault signals' handler. One found ignored and sent by a process (si_code at most 0)
// stays ignored; a fault the processor raised ends the program all the same.
void OnFault(int sig, siginfo_t* info, void* /*context*/) {
  if (state.fault_ignored[static_cast<size_t>(sig)] != 0 && info->si_code <= 0) {
    return;
  }
  OnEnd(sig);
}

// SIGTSTP (Ctrl-Z), SIGTTIN and SIGTTOU: the terminal given back (only by a job in the
// foreground, see TerminalState::RestoreFromSignal), then the process stopped by the same
// signal at its default action, so that the shell sees which stop it was; after the continue
// the handler is put back and the host told to take the terminal again. The kernel does not
// stop an orphaned process group by these (no shell of its session would continue it): the
// SIGCONT handler has not run when the raise returns then, and SIGSTOP stops it instead, for
// whoever sent the stop to continue it.
void OnStop(int sig) {
  if (state.ending != 0) {
    return;  // the program is ending: a stop now would only delay it
  }
  const int saved_errno = errno;
  RestoreTerminal();
  SetDefault(sig);
  const sig_atomic_t continues = state.continues;
  Unblock(sig, SIGCONT);  // the mask as it was comes back when the handler returns
  raise(sig);
  if (state.continues == continues) {
    raise(SIGSTOP);
  }
  sigaction(sig, state.ours[static_cast<size_t>(sig)], nullptr);
  state.continued = 1;
  Wake();
  errno = saved_errno;
}

void OnContinue(int /*sig*/) {
  state.continues = state.continues + 1;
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

bool IsEnding(int sig) {
  return sig != SIGKILL && sig != SIGPIPE && !IsIn(kNotEnding, sig);
}

struct sigaction Handler(void (*handler)(int), int flags, const sigset_t& blocked) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_mask = blocked;
  action.sa_flags = flags;
  return action;
}

// When the install found a disposition it keeps.
enum class Keep : unsigned char {
  kIgnored,           // found ignored
  kIgnoredOrHandled,  // found ignored or with a handler of the program's own
  kNothing,           // ours whatever was found
};

// Sets ours for sig and reads what it replaces in the same call; where the disposition found
// is one to keep, it is put back at once (the signals are blocked meanwhile, so none acts on
// ours: a pending one reaches what was found, or is dropped if that ignores it).
void Take(int sig, const struct sigaction& ours, Keep keep) {
  const auto index = static_cast<size_t>(sig);
  struct sigaction& found = state.found[index];
  state.ours[index] = &ours;
  if (sigaction(sig, &ours, &found) != 0) {
    state.taken[index] = Taken::kNo;  // a signal the C library keeps for itself
    return;
  }
  const bool ignored = IsIgnored(found);
  const bool kept = keep == Keep::kIgnored            ? ignored
                    : keep == Keep::kIgnoredOrHandled ? !IsDefault(found)
                                                      : false;
  if (kept) {
    sigaction(sig, &found, nullptr);
    state.taken[index] = Taken::kNo;
  } else {
    state.taken[index] = ignored ? Taken::kOverIgnored : Taken::kOverDefault;
  }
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
  // The sets are built without a system call: sigaddset refuses the signals the C library
  // keeps, as sigaction does.
  sigset_t ending_set{};
  sigemptyset(&ending_set);
  for (int sig = 1; sig < NSIG; ++sig) {
    if (IsEnding(sig)) {
      sigaddset(&ending_set, sig);
    }
  }
  sigaddset(&ending_set, SIGTSTP);
  sigset_t during_install = ending_set;
  for (const int sig : {SIGTTIN, SIGTTOU, SIGCONT, SIGWINCH}) {
    sigaddset(&during_install, sig);
  }
  sigset_t none{};
  sigemptyset(&none);

  // Every signal handled here is blocked while its disposition is swapped (the mask found is
  // read in the same call), so no handler runs on a half-made state.
  sigprocmask(SIG_BLOCK, &during_install, &state.mask_found);
  if (state.wake_read < 0) {
    std::array<int, 2> fds{};
    if (pipe2(fds.data(), O_CLOEXEC | O_NONBLOCK) == 0) {
      const int read_end = AboveStandardDescriptors(fds[0]);
      const int write_end = AboveStandardDescriptors(fds[1]);
      if (read_end >= 0 && write_end >= 0) {
        state.wake_read = read_end;
        state.wake_write = write_end;
      } else {
        close(read_end >= 0 ? read_end : write_end);
      }
    }
  }
  state.on_fault = {};
  state.on_fault.sa_sigaction = OnFault;
  state.on_fault.sa_mask = ending_set;
  state.on_fault.sa_flags = SA_SIGINFO;
  state.on_end = Handler(OnEnd, 0, ending_set);
  state.on_stop = Handler(OnStop, SA_RESTART, none);
  state.on_continue = Handler(OnContinue, SA_RESTART, none);
  state.on_resize = Handler(OnResize, SA_RESTART, none);
  for (int sig = 1; sig < NSIG; ++sig) {
    if (!IsEnding(sig)) {
      continue;
    }
    if (IsIn(kFaultSignals, sig)) {
      // Ours whatever was found; found ignored, only a real fault ends the program.
      Take(sig, state.on_fault, Keep::kNothing);
      state.fault_ignored[static_cast<size_t>(sig)] =
          state.taken[static_cast<size_t>(sig)] == Taken::kOverIgnored ? 1 : 0;
    } else {
      Take(sig, state.on_end, IsIn(kCrashSignals, sig) ? Keep::kIgnored : Keep::kIgnoredOrHandled);
    }
  }
  Take(SIGTSTP, state.on_stop, Keep::kIgnored);
  Take(SIGTTIN, state.on_stop, Keep::kIgnoredOrHandled);
  Take(SIGTTOU, state.on_stop, Keep::kIgnoredOrHandled);
  Take(SIGCONT, state.on_continue, Keep::kNothing);
  Take(SIGWINCH, state.on_resize, Keep::kNothing);
  sigprocmask(SIG_SETMASK, &state.mask_found, nullptr);
  state.installed = true;
  state.handed_over = false;
}

void ResetSignalHandlers() {
  if (!state.installed) {
    return;
  }
  for (int sig = 1; sig < NSIG; ++sig) {
    const auto index = static_cast<size_t>(sig);
    if (state.taken[index] != Taken::kNo) {
      sigaction(sig, &state.found[index], nullptr);
      state.taken[index] = Taken::kNo;
    }
  }
  sigprocmask(SIG_SETMASK, &state.mask_found, nullptr);
  state.installed = false;
  state.handed_over = false;
}

void HandOverSignals() {
  if (!state.installed || state.handed_over) {
    return;
  }
  for (int sig = 1; sig < NSIG; ++sig) {
    const auto index = static_cast<size_t>(sig);
    if (state.taken[index] == Taken::kOverIgnored) {
      sigaction(sig, &state.found[index], nullptr);
    }
  }
  sigprocmask(SIG_SETMASK, &state.mask_found, nullptr);
  state.handed_over = true;
}

void ResumeSignals() {
  if (!state.installed || !state.handed_over) {
    return;
  }
  for (int sig = 1; sig < NSIG; ++sig) {
    const auto index = static_cast<size_t>(sig);
    if (state.taken[index] == Taken::kOverIgnored) {
      sigaction(sig, state.ours[index], nullptr);
    }
  }
  state.handed_over = false;
}

bool StopForTerminalInput() {
  if (!state.installed || state.handed_over || state.taken[SIGTTIN] == Taken::kNo) {
    return false;
  }
  raise(SIGTTIN);
  return true;
}

void IgnoreBrokenPipes() {
  if (state.pipe_ignored) {
    return;
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  // Found ignored already, there is nothing to put back.
  state.pipe_ignored =
      sigaction(SIGPIPE, &ignore, &state.pipe_found) == 0 && !IsIgnored(state.pipe_found);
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
