// The terminal's state while the program uses it, held in one place: its settings as found,
// whether raw mode is in force, whether the program's screen is on it (so that a way out
// sends the restore string), whether the speaker sounds, and the restore string itself. The
// host changes it through these calls; the signal handlers are handed the same object
// (GuardTerminal in textwin/host/terminal/signals.h) and give the terminal back from it.
#pragma once

#include <signal.h>
#include <termios.h>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace textwin::host {

class TerminalState {
 public:
  // fd: the display's terminal, or -1 for none. keys_only: the terminal is the keyboard alone
  // (textwin/host/terminal/tty.h's KeysOnlyMode for "raw").
  explicit TerminalState(int fd, bool keys_only = false) : fd_(fd), keys_only_(keys_only) {}
  TerminalState(const TerminalState&) = delete;
  TerminalState& operator=(const TerminalState&) = delete;

  int fd() const { return fd_; }
  bool raw() const { return raw_ != 0; }
  bool taken() const { return taken_ != 0; }

  // Reads the settings as found (the first time), then puts raw mode in force. Nothing
  // happens where the settings cannot be read, and nothing is ever restored then.
  void EnterRawMode();
  // The settings as found again.
  void LeaveRawMode();
  // Raw mode once more, after a stop: whatever ran meanwhile may have changed the settings.
  void ReapplyRawMode();
  // The program's screen is (or is no longer) on the terminal.
  void SetTaken(bool taken);
  void SetSpeakerSounding(bool sounding);

  // What a way out sends while the screen is taken (colours reset, auto-wrap and cursor
  // back, the cursor placed). Up to kRestoreCapacity - 1 bytes are kept.
  void SetRestoreString(std::string_view bytes);
  // Appends the restore string to bytes when Restore would send it now, and says whether
  // it did.
  bool AppendRestoreString(std::string& bytes) const;

  // Gives the terminal back now: the restore string if the screen is taken (unless the
  // caller has sent it, see AppendRestoreString), the speaker silenced, the settings as
  // found if raw mode is on. Afterwards nothing is marked in force.
  void Restore(bool restore_string_sent = false);
  // The same from a signal handler, marking nothing (the program may carry on after a
  // stop). Only while the program's process group is the terminal's foreground one: a job in
  // the background writes nothing and sets nothing, as the terminal is another job's then.
  // SIGTTOU is blocked around the settings' change, so that the give-back cannot stop the
  // program itself.
  void RestoreFromSignal() const;
  // The terminal was given back by a stop and not taken again: marks nothing in force,
  // sending and setting nothing.
  void MarkGivenBack();
  // False while another process group is the terminal's foreground one (the program is a job
  // in the background); true where the terminal is not the controlling one (nobody's job).
  bool InForeground() const;

  static constexpr std::size_t kRestoreCapacity = 256;

 private:
  // Two restore buffers: the program fills the one not in use and then switches, so a
  // handler never sees a half-written string.
  struct RestoreString {
    std::array<char, kRestoreCapacity> bytes{};
    std::size_t size = 0;
  };

  // What Restore sends and sets. Async-signal-safe: only write, ioctl, tcsetattr and
  // sigprocmask on what was prepared before; errno is kept for the interrupted code.
  // from_signal: SIGTTOU blocked around tcsetattr.
  void GiveBack(bool restore_string_sent, bool from_signal) const;

  termios ModeInForce() const;

  int fd_;
  bool keys_only_;
  int restore_fd_ = -1;  // fd_ once the settings as found are known
  termios as_found_{};
  volatile sig_atomic_t raw_ = 0;
  volatile sig_atomic_t taken_ = 0;
  volatile sig_atomic_t speaker_ = 0;
  std::array<RestoreString, 2> restore_{};
  volatile sig_atomic_t current_ = 0;
};

}  // namespace textwin::host
