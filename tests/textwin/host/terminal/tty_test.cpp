// The terminal as a device: the choice of display, raw mode, the window size.
#include "textwin/host/terminal/tty.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "support/forked_child.h"
#include "support/pty_pair.h"

namespace {

// RawMode maps one termios value to another, so no terminal is needed here. The input starts with
// the opposite of nearly every setting checked below, so a flag passed through unchanged fails the
// test.
TEST(TtyTest, RawModeTurnsOffEchoAndEditingButKeepsSignals) {
  termios cooked{};
  cooked.c_iflag = ICRNL | IXON | BRKINT;
  cooked.c_oflag = OPOST | ONLCR;
  cooked.c_lflag = ECHO | ICANON | IEXTEN;  // ISIG off: raw mode turns it on
  cooked.c_cflag = CS7 | PARENB;
  const termios raw = textwin::host::RawMode(cooked);
  EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | IEXTEN), 0u);
  EXPECT_NE(raw.c_lflag & ISIG, 0u) << "Ctrl-C stays a signal";
  EXPECT_EQ(raw.c_iflag & (ICRNL | IXON), 0u) << "CR and Ctrl-S/Ctrl-Q arrive as bytes";
  EXPECT_EQ(raw.c_oflag & OPOST, 0u);
  // CSIZE masks a field of several bits, so the width is compared as a whole: the CS7 given above
  // must be replaced, not merely have bits added.
  EXPECT_EQ(raw.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(raw.c_cflag & PARENB, 0u);
  // VMIN 1 with VTIME 0 makes a read wait for at least one byte, with no timeout.
  EXPECT_EQ(raw.c_cc[VMIN], 1);
  EXPECT_EQ(raw.c_cc[VTIME], 0);
}

TEST(TtyTest, QuerySizeReadsTheKernelsWindowSize) {
  pty::Pair pty;
  EXPECT_EQ(textwin::host::QuerySize(pty.slave()).rows, 25);
  // The second size differs from the first in rows, so an answer remembered from the earlier call
  // would fail.
  pty.Resize(20, 60);
  const textwin::host::TerminalSize got = textwin::host::QuerySize(pty.slave());
  EXPECT_EQ(got.rows, 20);
  EXPECT_EQ(got.cols, 60);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  EXPECT_EQ(textwin::host::QuerySize(fds[0]).rows, 0) << "a pipe has no size";
  close(fds[0]);
  close(fds[1]);
  EXPECT_FALSE(textwin::host::SpeakerAvailable(pty.slave())) << "a pseudo-terminal has no speaker";
}

// The display choice, made in a child with no controlling terminal and the standard
// descriptors set up per case. The child's exit status encodes the channel.
TEST(TtyTest, ChooseTerminalPrefersStandardOutputThenDevTtyThenNone) {
  struct Case {
    const char* name;
    bool stdout_is_terminal;
    bool stdin_is_terminal;
    bool controlling_terminal;
    const char* term;
    // 3 is predictable because the child closes descriptors 3 to 63 first, and open takes the
    // lowest free number.
    int display_fd;  // expected; -1 none, 3 the /dev/tty descriptor
    int key_fd;
  };
  const Case cases[] = {
      {"stdout and stdin the terminal", true, true, false, "xterm", 1, 0},
      {"stdout the terminal, stdin a pipe", true, false, false, "xterm", 1, 1},
      {"TERM=dumb counts as none", true, true, false, "dumb", -1, 0},
      {"pipes only, no controlling terminal", false, false, false, "xterm", -1, 0},
      {"pipes only, /dev/tty opens", false, false, true, "xterm", 3, 3},
      {"pipes only, TERM unset, /dev/tty opens", false, false, true, nullptr, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pty::Pair pty;
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    // The child reports through its exit status alone, since a failed expectation recorded in its
    // copy of memory would never reach the parent.
    const int status = forked_child::Run([&] {
      if (c.controlling_terminal) {
        pty.BecomeControllingTerminal();
      } else {
        setsid();  // a session of its own, with no controlling terminal
      }
      dup2(c.stdin_is_terminal ? pty.slave() : pipe_fds[0], 0);
      dup2(c.stdout_is_terminal ? pty.slave() : pipe_fds[1], 1);
      for (int fd = 3; fd < 64; ++fd) {
        if (fd != pty.slave()) {
          close(fd);
        }
      }
      const int slave = pty.slave();
      if (slave != 2) {
        close(slave);
      }
      const textwin::host::TerminalChannel channel = textwin::host::ChooseTerminal(c.term);
      // The ownership test comes first: on a descriptor of -1, fcntl returns -1, whose bits would
      // pass for FD_CLOEXEC.
      const bool cloexec =
          channel.owns_display && (fcntl(channel.display_fd, F_GETFD) & FD_CLOEXEC) != 0;
      // Adding 1 makes room for -1, and the sum must fit the eight bits of an exit status. Display
      // 3, keys 3 and close-on-exec give 64 + 4 + 128 = 196; the parent gets back 68 / 16 - 1 = 3
      // and 4 - 1 = 3.
      _exit((channel.display_fd + 1) * 16 + (channel.key_fd + 1) + (cloexec ? 128 : 0));
    });
    ASSERT_TRUE(WIFEXITED(status));
    const int code = WEXITSTATUS(status);
    EXPECT_EQ((code & 127) / 16 - 1, c.display_fd);
    EXPECT_EQ((code & 15) - 1, c.key_fd);
    if (c.display_fd == 3) {
      EXPECT_NE(code & 128, 0) << "/dev/tty is opened close-on-exec";
    }
    close(pipe_fds[0]);
    close(pipe_fds[1]);
  }
}

}  // namespace
