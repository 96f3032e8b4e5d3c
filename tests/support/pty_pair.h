// A pseudo-terminal for host tests: the master side reads what the program sent, the slave
// side is the program's terminal. Reads have deadlines so no test can hang.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "host/mirror.h"
#include "host/terminal/terminal_device.h"
#include "pc/machine.h"

namespace host_test {

struct PtyPair {
  int master = -1;
  int slave = -1;

  PtyPair() {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    if (openpty(&master, &slave, nullptr, nullptr, &size) == 0) {
      fcntl(master, F_SETFD, FD_CLOEXEC);
      fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    }
  }
  ~PtyPair() {
    if (master >= 0) {
      close(master);
    }
    if (slave >= 0) {
      close(slave);
    }
  }
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  // Everything the master receives until it stays quiet for quiet_ms (at most total_ms).
  std::string Read(int quiet_ms = 100, int total_ms = 5000) const {
    std::string out;
    for (int waited = 0; waited < total_ms; waited += quiet_ms) {
      pollfd wait{master, POLLIN, 0};
      if (poll(&wait, 1, quiet_ms) <= 0) {
        break;
      }
      char buffer[4096];
      const ssize_t count = read(master, buffer, sizeof buffer);
      if (count <= 0) {
        break;
      }
      out.append(buffer, static_cast<size_t>(count));
    }
    return out;
  }

  void Type(std::string_view bytes) const {
    [[maybe_unused]] const ssize_t written = write(master, bytes.data(), bytes.size());
  }

  termios Mode() const {
    termios mode{};
    tcgetattr(slave, &mode);
    return mode;
  }

  // For a forked child: a session of its own with this terminal as its controlling
  // terminal, so typed Ctrl-C and window size changes reach it as signals.
  void BecomeControllingTerminal() const {
    setsid();
    ioctl(slave, TIOCSCTTY, 0);
  }
};

inline bool SameMode(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// A terminal device's options with fd as its display and keyboard.
inline host::TerminalOptions TerminalOn(int fd, bool handle_signals) {
  host::TerminalOptions options;
  options.channel.display_fd = fd;
  options.channel.key_fd = fd;
  options.handle_signals = handle_signals;
  return options;
}

inline std::unique_ptr<host::Device> TerminalDeviceOn(int fd, bool handle_signals) {
  return std::make_unique<host::TerminalDevice>(TerminalOn(fd, handle_signals));
}

// A mirror on a terminal device with these options, writing text as `text` says.
inline host::Mirror MirrorWith(const host::TerminalOptions& options, host::TextOutput text = {}) {
  return host::Mirror(std::make_unique<host::TerminalDevice>(options), text);
}

// A mirror on the terminal fd.
inline host::Mirror MirrorOn(int fd, bool handle_signals) {
  return MirrorWith(TerminalOn(fd, handle_signals));
}

// Runs body in a forked child (no core files) and returns its wait status.
template <typename Body>
int RunInChild(Body body, int options = 0, pid_t* child = nullptr) {
  const pid_t pid = fork();
  if (pid == 0) {
    rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    body();
    _exit(0);
  }
  if (child != nullptr) {
    *child = pid;
    return 0;
  }
  int status = 0;
  waitpid(pid, &status, options);
  return status;
}

// A terminal host resized during a key wait, in a forked child on the pty: the child paints
// the page (glyph_of(cell) for each of the 2,000 cells, white on blue; 0 leaves the cell) and
// waits for a key. The test reads the first paint, resizes the terminal to rows x cols, reads
// what comes without a key, then types 'x', with which the child ends with status 0.
struct ResizeRun {
  std::string first;    // the paint at 80 x 25
  std::string repaint;  // what the resize brought
  int status = 0;       // the child's wait status
};
template <typename GlyphOf>
ResizeRun ResizeDuringAKeyWait(PtyPair& pty, int rows, int cols, GlyphOf glyph_of) {
  pid_t pid = 0;
  RunInChild(
      [&] {
        pty.BecomeControllingTerminal();
        pc::Machine& machine = pc::TheMachine();
        machine.PowerOn(3);
        host::Mirror host = MirrorOn(pty.slave, true);
        for (int cell = 0; cell < pc::kPageCells; ++cell) {
          if (const int glyph = glyph_of(cell); glyph != 0) {
            machine.WriteWord(pc::kColorSegment, static_cast<uint16_t>(cell * 2), 0x1F00 + glyph);
          }
        }
        const std::optional<pc::Key> key = machine.ReadKey();
        _exit(key && key->code == 'x' ? 0 : 1);
      },
      0, &pid);
  ResizeRun run;
  run.first = pty.Read(200);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  ioctl(pty.master, TIOCSWINSZ, &size);
  run.repaint = pty.Read(200);
  pty.Type("x");
  // A child that does not end is killed after 5 s, so the test fails instead of hanging.
  for (int i = 0; i < 500 && waitpid(pid, &run.status, WNOHANG) != pid; ++i) {
    usleep(10'000);
  }
  if (waitpid(pid, &run.status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &run.status, 0);
  }
  return run;
}

}  // namespace host_test
