#include "host/signals.h"

#include <fcntl.h>
#include <linux/kd.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace host {
namespace {

constexpr std::array kDeathSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::array kCrashSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::array kHandledSignals = {SIGINT, SIGTERM, SIGHUP,  SIGQUIT, SIGSEGV, SIGBUS,
                                        SIGFPE, SIGILL,  SIGABRT, SIGTSTP, SIGCONT, SIGWINCH};
constexpr size_t kRestoreCapacity = 256;

// Two restore buffers: the main code fills the one not in use and then switches, so a
// handler never sees a half-written string.
struct RestoreString {
  std::array<char, kRestoreCapacity> bytes{};
  size_t size = 0;
};

struct SignalState {
  int fd = -1;
  termios as_found{};
  volatile sig_atomic_t raw_active = 0;
  volatile sig_atomic_t screen_taken = 0;
  volatile sig_atomic_t speaker_in_use = 0;
  std::array<RestoreString, 2> restore{};
  volatile sig_atomic_t current = 0;
  volatile sig_atomic_t continued = 0;
  volatile sig_atomic_t resized = 0;
  int wake_read = -1;
  int wake_write = -1;
  bool installed = false;
  sigset_t mask_found{};
  std::array<struct sigaction, kHandledSignals.size()> found{};
};

SignalState state;

void WriteSafely(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written > 0) {
      bytes += written;
      size -= static_cast<size_t>(written);
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else {
      return;
    }
  }
}

// Async-signal-safe: only write, ioctl and tcsetattr. errno is kept for the interrupted code.
void RestoreFromHandler(bool restore_string_sent = false) {
  const int saved_errno = errno;
  if (state.fd >= 0) {
    if (state.screen_taken != 0 && !restore_string_sent) {
      const RestoreString& text = state.restore[static_cast<size_t>(state.current)];
      WriteSafely(state.fd, text.bytes.data(), text.size);
    }
    if (state.speaker_in_use != 0) {
      ioctl(state.fd, KIOCSOUND, 0);
    }
    if (state.raw_active != 0) {
      while (tcsetattr(state.fd, TCSANOW, &state.as_found) < 0 && errno == EINTR) {
      }
    }
  }
  errno = saved_errno;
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
  RestoreFromHandler();
  DieBy(sig);
}

void OnStop(int /*sig*/) {
  RestoreFromHandler();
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

void SetRestoreTerminal(int fd, const termios& as_found) {
  state.fd = fd;
  state.as_found = as_found;
}

void SetRawModeActive(bool active) {
  state.raw_active = active ? 1 : 0;
}

void SetScreenTaken(bool taken) {
  state.screen_taken = taken ? 1 : 0;
}

void SetSpeakerInUse(bool in_use) {
  state.speaker_in_use = in_use ? 1 : 0;
}

void SetRestoreString(std::string_view bytes) {
  const size_t next = state.current == 0 ? 1 : 0;
  RestoreString& target = state.restore[next];
  target.size = std::min(bytes.size(), kRestoreCapacity - 1);
  std::memcpy(target.bytes.data(), bytes.data(), target.size);
  state.current = static_cast<sig_atomic_t>(next);
}

bool AppendRestoreString(std::string& bytes) {
  if (state.fd < 0 || state.screen_taken == 0) {
    return false;
  }
  const RestoreString& text = state.restore[static_cast<size_t>(state.current)];
  bytes.append(text.bytes.data(), text.size);
  return true;
}

void RestoreTerminalNow(bool restore_string_sent) {
  RestoreFromHandler(restore_string_sent);
  state.screen_taken = 0;
  state.raw_active = 0;
  state.speaker_in_use = 0;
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
