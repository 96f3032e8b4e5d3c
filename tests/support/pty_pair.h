// The tests' pseudo-terminal: a master side that reads what a program sent (with deadlines, so
// no test can hang on a program that stays quiet) and types its keys, and a slave side that is
// the program's terminal, with its size and its modes.
#pragma once

#include <termios.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace pty {

// The termios fields that make a terminal's modes: the flags, the control characters and the
// speeds.
bool SameModes(const termios& a, const termios& b);

class Pair {
 public:
  // A pair whose window is rows x cols, both sides close-on-exec; throws std::runtime_error
  // where none opens.
  explicit Pair(int rows = 25, int cols = 80);
  ~Pair();
  Pair(const Pair&) = delete;
  Pair& operator=(const Pair&) = delete;

  int master() const { return master_; }
  int slave() const { return slave_; }

  // The window changes size (a program with the terminal as its own gets SIGWINCH).
  void Resize(int rows, int cols) const;
  // The terminal's modes as they are now.
  termios Modes() const;

  // Appends what has arrived at the master to out, waiting up to wait_ms for the first byte
  // (0: only what is there), and then what else is there at once; the count appended. After
  // HangUp it only waits.
  size_t ReadAvailable(std::string& out, int wait_ms) const;
  // Everything the master receives until it stays quiet for quiet_ms, at most total_ms.
  std::string Read(int quiet_ms = 100, int total_ms = 5000) const;
  // Writes bytes to the master, all of them, as typed keys.
  void Type(std::string_view bytes) const;

  // For a forked child: a session of its own with this terminal as its controlling terminal,
  // so typed Ctrl-C and window size changes reach it as signals (async-signal-safe).
  void BecomeControllingTerminal() const;

  // Closes the master side, as when a remote session drops: the terminal hangs up.
  void HangUp();

 private:
  int master_ = -1;
  int slave_ = -1;
};

}  // namespace pty
