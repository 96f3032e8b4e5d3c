/*
 * Picks the descriptors for screen and keys and drives the terminal behind them through system
 * calls. ChooseTerminal yields the descriptors; RawMode and KeysOnlyMode only compute settings
 * from a copy, while GetMode and SetMode exchange them with the kernel, so the caller still holds
 * the original settings to put back. Nothing is remembered between calls. Failures come back as
 * false, -1 or a zero size, except from the functions that return nothing.
 */
#include "textwin/host/terminal/tty.h"

#include <fcntl.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace textwin::host {
namespace {

constexpr int kSpeakerClockHz = 1'193'180;  // the PC timer's input clock

// Compares st_rdev, the device a node stands for, so two descriptors opened through different
// paths still match. The number means something only for device files, hence the isatty checks
// before the call.
bool SameTerminal(int a, int b) {
  struct stat sa {};
  struct stat sb {};
  return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && sa.st_rdev == sb.st_rdev;
}

bool OpenForReading(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  return flags >= 0 && (flags & O_ACCMODE) == O_RDWR;
}

// O_NOCTTY keeps the open from changing which terminal controls the process.
int OpenControllingTerminal() {
  int fd = -1;
  do {
    fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  return AboveStandardDescriptors(fd);
}

}  // namespace

int AboveStandardDescriptors(int fd) {
  if (fd < 0 || fd > STDERR_FILENO) {
    return fd;
  }
  const int above = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  // close may overwrite errno, so the value fcntl left is kept for a caller that looks at why -1
  // came back.
  const int error = errno;
  close(fd);
  errno = error;
  return above;
}

TerminalChannel ChooseTerminal(const char* term) {
  TerminalChannel channel;
  if (term != nullptr && std::strcmp(term, "dumb") == 0) {
    channel.keyboard_only = isatty(STDIN_FILENO) == 1;
    return channel;
  }
  if (isatty(STDOUT_FILENO) == 1) {
    channel.display_fd = STDOUT_FILENO;
    if (isatty(STDIN_FILENO) == 1 && SameTerminal(STDIN_FILENO, STDOUT_FILENO)) {
      channel.key_fd = STDIN_FILENO;
    } else if (OpenForReading(STDOUT_FILENO)) {
      channel.key_fd = STDOUT_FILENO;
    } else if (const int fd = OpenControllingTerminal(); fd >= 0) {
      // Keys come from the controlling terminal; the screen stays on standard output.
      channel.key_fd = fd;
    }
    return channel;
  }
  if (const int fd = OpenControllingTerminal(); fd >= 0) {
    channel.display_fd = fd;
    channel.key_fd = fd;
    channel.owns_display = true;
  }
  return channel;
}

termios KeysOnlyMode(const termios& original) {
  termios keys = original;
  keys.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL);
  // A read blocks until one byte is there and has no timeout.
  keys.c_cc[VMIN] = 1;
  keys.c_cc[VTIME] = 0;
  return keys;
}

termios RawMode(const termios& original) {
  termios raw = original;
  raw.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  raw.c_lflag |= ISIG;
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

bool GetMode(int fd, termios& mode) {
  int result = 0;
  do {
    result = tcgetattr(fd, &mode);
  } while (result < 0 && errno == EINTR);
  return result == 0;
}

bool SetMode(int fd, const termios& mode) {
  int result = 0;
  do {
    result = tcsetattr(fd, TCSANOW, &mode);
  } while (result < 0 && errno == EINTR);
  return result == 0;
}

void DiscardInput(int fd) {
  tcflush(fd, TCIFLUSH);
}

TerminalSize QuerySize(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0) {
    return {};
  }
  return {size.ws_row, size.ws_col};
}

bool SpeakerAvailable(int fd) {
  int mode = 0;
  if (ioctl(fd, KDGETMODE, &mode) != 0) {
    return false;
  }
  // Divisor 0 means silence, so this tests the permission to drive the speaker without making a
  // sound.
  return ioctl(fd, KIOCSOUND, 0) == 0;
}

void SetSpeaker(int fd, int frequency_hz) {
  // The kernel takes a timer divisor, not a frequency: 440 Hz gives 1193180 / 440 = 2711. Zero and
  // negative frequencies give 0, which stops the tone and avoids the division.
  const int divisor = frequency_hz > 0 ? kSpeakerClockHz / frequency_hz : 0;
  ioctl(fd, KIOCSOUND, divisor);
}

void SleepUntil(Clock::time_point deadline) {
  // The clock is CLOCK_MONOTONIC's, so its time since the epoch is that clock's reading.
  const auto since_epoch = deadline.time_since_epoch();
  // Splits the deadline into whole seconds and the rest: 2.5 s becomes 2 s and 500000000 ns.
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since_epoch);
  const timespec until{static_cast<time_t>(seconds.count()),
                       static_cast<long>((since_epoch - seconds) / std::chrono::nanoseconds(1))};
  // The deadline is absolute, so a restart after a signal adds no drift. clock_nanosleep returns
  // the error itself and does not set errno.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

}  // namespace textwin::host
