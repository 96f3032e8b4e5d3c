/*
 * Opens a pseudo-terminal and works both of its sides for the tests. Pair owns the two
 * descriptors, and its reads go through ReadAvailable, which polls the master before each read so
 * that a quiet program cannot block it; Read repeats that until a quiet spell or its time limit.
 * Failed system calls mostly end in a std::runtime_error with the errno text.
 */
#include "support/pty_pair.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace pty {
namespace {

using Clock = std::chrono::steady_clock;

// Reads errno, so it must be called straight after the call that failed.
[[noreturn]] void Fail(const char* what) {
  throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

winsize WindowSize(int rows, int cols) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  return size;
}

}  // namespace

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0 &&
         cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

Pair::Pair(int rows, int cols) {
  winsize size = WindowSize(rows, cols);
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
    Fail("openpty");
  }
  // A program started by exec must not keep the master: while any copy of it is open, closing ours
  // would not hang up the terminal.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
}

Pair::~Pair() {
  for (const int fd : {master_, slave_}) {
    // HangUp leaves -1 in master_, so a side already closed is not closed twice.
    if (fd >= 0) {
      close(fd);
    }
  }
}

void Pair::Resize(int rows, int cols) const {
  const winsize size = WindowSize(rows, cols);
  if (ioctl(master_, TIOCSWINSZ, &size) != 0) {
    Fail("TIOCSWINSZ");
  }
}

termios Pair::Modes() const {
  termios modes{};
  if (tcgetattr(slave_, &modes) != 0) {
    Fail("tcgetattr");
  }
  return modes;
}

size_t Pair::ReadAvailable(std::string& out, int wait_ms) const {
  size_t total = 0;
  int timeout = wait_ms;
  for (;;) {
    // poll ignores a negative descriptor, so after HangUp this just waits out the timeout.
    pollfd ready{master_, POLLIN, 0};
    const int count = poll(&ready, 1, timeout);
    if (count < 0 && errno == EINTR) {
      continue;
    }
    if (count <= 0 || (ready.revents & POLLIN) == 0) {
      return total;
    }
    char buffer[65536];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) {
      return total;
    }
    out.append(buffer, static_cast<size_t>(n));
    total += static_cast<size_t>(n);
    timeout = 0;  // what else is there now, then report
  }
}

std::string Pair::Read(int quiet_ms, int total_ms) const {
  std::string out;
  const auto until = Clock::now() + std::chrono::milliseconds(total_ms);
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    // The wait is the shorter of the quiet time and the time left: with 30 ms to go and a quiet
    // time of 100, it is 30.
    if (left <= 0 || ReadAvailable(out, static_cast<int>(left < quiet_ms ? left : quiet_ms)) == 0) {
      return out;
    }
  }
}

void Pair::Type(std::string_view bytes) const {
  while (!bytes.empty()) {
    const ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      Fail("write");
    }
    // A write may take only part of the bytes; the loop goes on with the rest.
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void Pair::BecomeControllingTerminal() const {
  // setsid comes first, because only a session leader without a controlling terminal can take one.
  setsid();
  ioctl(slave_, TIOCSCTTY, 0);
}

void Pair::HangUp() {
  if (master_ >= 0) {
    close(master_);
    master_ = -1;
  }
}

}  // namespace pty
