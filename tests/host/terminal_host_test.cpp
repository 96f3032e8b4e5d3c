// The terminal host on a pseudo-terminal and on pipes: the terminal stays untouched until the
// screen changes, keys come through the decoder, screens go out as text without a terminal,
// and every end gives the terminal back with the cursor where it belongs.
#include "host/terminal_host.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/signals.h"
#include "pc/machine.h"
#include "pty_pair.h"

namespace {

using host_test::PtyPair;
using host_test::SameMode;
using host_test::SettingsOn;

// Spells out the take and release sequences the tests expect, so no escape bytes are written out
// by hand here.
const host::Renderer kRenderer(host::ColorMode::kAnsi16);

// Owns both ends of a pipe. The read end does not block, so a test can check that nothing was
// written without hanging; if pipe() fails, both ends stay -1.
struct Pipe {
  int read_end = -1;
  int write_end = -1;
  Pipe() {
    int fds[2];
    if (pipe(fds) == 0) {
      read_end = fds[0];
      write_end = fds[1];
      fcntl(read_end, F_SETFL, O_NONBLOCK);
    }
  }
  ~Pipe() {
    CloseWrite();
    close(read_end);
  }
  // Closing early gives the reader an end of input. Setting -1 keeps the destructor from closing
  // the same number again, when it might already belong to another descriptor.
  void CloseWrite() {
    if (write_end >= 0) {
      close(write_end);
    }
    write_end = -1;
  }
  std::string Drain() const {
    std::string out;
    char buffer[4096];
    ssize_t count = 0;
    // An empty pipe gives -1 here and one whose writer has closed gives 0; both end the loop with
    // what was read so far.
    while ((count = read(read_end, buffer, sizeof buffer)) > 0) {
      out.append(buffer, count);
    }
    return out;
  }
};

// Waits once through the machine's host, then polls until no key is left, so several keys typed
// together come back in order from one wait. The result is empty when the wait reports the end of
// input.
std::vector<pc::Key> KeysFromOneWait(pc::Machine& machine) {
  std::vector<pc::Key> keys;
  if (!machine.host().WaitForKey()) {
    return keys;
  }
  while (const std::optional<pc::Key> key = machine.PollKey()) {
    keys.push_back(*key);
  }
  return keys;
}

class TerminalHostTest : public ::testing::Test {
 protected:
  // All the tests share one machine, so each starts from a fresh power-on screen and not from what
  // the test before it drew.
  void SetUp() override { pc::TheMachine().PowerOn(3); }
  pc::Machine& machine = pc::TheMachine();
};

TEST_F(TerminalHostTest, TerminalIsUntouchedUntilTheScreenFirstChanges) {
  PtyPair pty;
  Pipe messages;
  const termios before = pty.Mode();
  host::TerminalSettings settings = SettingsOn(pty.slave, false);
  // Messages get a pipe of their own, so that text sent there can be told apart from bytes sent to
  // the terminal.
  settings.message_fd = messages.write_end;
  {
    host::TerminalHost host(machine, settings);
    host.Show();
    EXPECT_EQ(pty.Read(), "") << "a show of the power-on screen sends nothing";
    machine.ConsoleWrite("\a");
    EXPECT_EQ(pty.Read(), "\a") << "the bell rings without taking the terminal";
    // Before the take, console text goes to the message descriptor, with the CR LF written here
    // arriving as a plain line feed.
    machine.ConsoleWrite("File not found\r\n");
    host.Show();
    EXPECT_EQ(pty.Read(), "") << "console text before the take is not painted";
    EXPECT_EQ(messages.Drain(), "File not found\n");
    EXPECT_TRUE(SameMode(pty.Mode(), before));
    EXPECT_FALSE(host.taken());

    // A direct write to video memory, unlike the console text above, makes the next Show take the
    // terminal. Byte offset 2 * 500 is cell 500, which is row 7, column 21; 0x1F41 is attribute 1F
    // with 'A'.
    machine.WriteWord(pc::kColorSegment, 2 * 500, 0x1F41);
    host.Show();
    const std::string out = pty.Read();
    // rfind with position 0 can match only at the start, so this checks that the take sequence
    // comes first.
    EXPECT_EQ(out.rfind(kRenderer.TakeSequence(), 0), 0u) << "cleared once, cursor hidden";
    EXPECT_NE(out.find('A'), std::string::npos);
    EXPECT_EQ(pty.Mode().c_lflag & ECHO, 0u) << "raw mode while the screen is shown";
    // No Show comes between the write and the read: once the terminal is taken, console text is
    // sent straight away.
    machine.ConsoleWrite("Oops");
    EXPECT_NE(pty.Read().find("Oops"), std::string::npos) << "console text now on the screen";
    EXPECT_EQ(messages.Drain(), "");
    host.Show();
    EXPECT_EQ(pty.Read(), "") << "no change, no bytes";
  }
  EXPECT_TRUE(SameMode(pty.Mode(), before)) << "restored when the host goes";
}

TEST_F(TerminalHostTest, KeysFromTheTerminalAreDecoded) {
  PtyPair pty;
  const termios before = pty.Mode();
  host::TerminalHost host(machine, SettingsOn(pty.slave, false));
  struct Case {
    const char* name;
    std::string typed;
    std::vector<pc::Key> keys;
  };
  const Case cases[] = {
      {"letters in order", "ab", {pc::CharKey('a'), pc::CharKey('b')}},
      {"Enter and arrow", "\r\x1b[A", {pc::CharKey(13), pc::ExtendedKey(0x48)}},
      {"F1 in the SS3 form", "\x1bOP", {pc::ExtendedKey(0x3B)}},
      {"a lone Escape after the delay", "\x1b", {pc::CharKey(27)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pty.Type(c.typed);
    EXPECT_EQ(KeysFromOneWait(machine), c.keys);
    EXPECT_TRUE(SameMode(pty.Mode(), before)) << "raw only during the wait before the take";
  }
  pty.Type("abc");
  usleep(100'000);  // the terminal holds the line (not yet readable: it is not in raw mode)
  host.FlushInput();
  pty.Type("x");
  EXPECT_EQ(KeysFromOneWait(machine), std::vector<pc::Key>{pc::CharKey('x')})
      << "flushed keys are gone";
}

TEST(PageTextTest, GlyphsAsUtf8WithTrailingBlanksTrimmed) {
  host::Page page;
  // Every cell starts as a space (20) with attribute 07.
  page.fill(0x0720);
  const auto put = [&](int row, int col, uint8_t code) {
    // Rows and columns count from 1: put(1, 1) sets index 0 and put(25, 80) sets 24 * 80 + 79 =
    // 1999, the last cell.
    page[(row - 1) * pc::kColumns + (col - 1)] = static_cast<uint16_t>(0x1F00 | code);
  };
  put(1, 1, 'A');
  put(1, 3, 0x01);  // a PC glyph, not a control character
  put(1, 4, 0xC9);
  put(1, 6, 0xFF);  // blanks at the end of a row are trimmed, whatever their code
  put(1, 7, 0x00);
  put(25, 80, 'Z');
  // Row 1 keeps the blank in column 2, which has a glyph after it, and ends after column 4,
  // because only blanks (20, FF, 00) follow.
  std::string expected = "A \u263A\u2554\n";
  for (int row = 2; row < 25; ++row) {
    expected += "\n";
  }
  // Only trailing blanks are trimmed, so the 79 before the 'Z' stay.
  expected += std::string(79, ' ') + "Z\n";
  EXPECT_EQ(host::PageText(page), expected);
}

TEST_F(TerminalHostTest, WithoutATerminalScreensGoOutAsTextAndKeysComeFromInput) {
  Pipe keys;
  Pipe text;
  host::TerminalSettings settings;
  settings.channel.key_fd = keys.read_end;
  settings.text_fd = text.write_end;
  // Pipe made this end non-blocking; clearing the flags makes the host cope with a read that could
  // hang.
  fcntl(keys.read_end, F_SETFL, 0);  // a blocking standard input
  host::TerminalHost host(machine, settings);
  ASSERT_EQ(write(keys.write_end, "q", 1), 1);
  EXPECT_EQ(KeysFromOneWait(machine), std::vector<pc::Key>{pc::CharKey('q')});
  EXPECT_EQ(text.Drain(), "") << "the power-on screen is not written";
  machine.WriteWord(pc::kColorSegment, 0, 0x1F48);
  machine.ConsoleWrite("\a");  // a bell after the screen is drawn does not hide it
  // The page is copied before the next wait, since that wait is what writes the changed screen out
  // as text.
  host::Page page;
  machine.CopyPage(page);

  ASSERT_EQ(write(keys.write_end, "a\x1b[B", 4), 4);
  EXPECT_EQ(KeysFromOneWait(machine),
            (std::vector<pc::Key>{pc::CharKey('a'), pc::ExtendedKey(0x50)}));
  EXPECT_EQ(text.Drain(), host::PageText(page));
  // An Escape could be the start of a longer sequence. Closing the pipe shows that nothing
  // follows, so the wait must give it as a key.
  ASSERT_EQ(write(keys.write_end, "\x1b", 1), 1);
  keys.CloseWrite();
  EXPECT_EQ(KeysFromOneWait(machine), std::vector<pc::Key>{pc::CharKey(27)})
      << "an Escape at the end of input is a key";
  EXPECT_EQ(text.Drain(), "") << "the same screen is not written twice";
  EXPECT_FALSE(host.WaitForKey()) << "end of input";
  EXPECT_FALSE(host.WaitForKey()) << "and it stays ended";
}

// Exit in a child: the terminal as found and the cursor at the start of the line after the
// last row in use (scrolling once when that is the terminal's last row).
TEST(TerminalHostEndTest, ExitPutsTheCursorAfterTheLastRowInUse) {
  struct Case {
    int last_row;
    std::string tail;
  };
  const Case cases[] = {
      {15, kRenderer.ReleaseSequence(16, 1)},
      {1, kRenderer.ReleaseSequence(2, 1)},
      {25, kRenderer.ReleaseSequence(25, 1) + "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last_row);
    PtyPair pty;
    const termios before = pty.Mode();
    const int status = host_test::RunInChild([&] {
      pc::Machine& machine = pc::TheMachine();
      // This test has no fixture to power the machine on, so the child does it before building the
      // host.
      machine.PowerOn(3);
      host::TerminalHost host(machine, SettingsOn(pty.slave, true));
      // A row is 80 cells of 2 bytes, so row 15 starts at 14 * 160 = 2240. The cell holds a space
      // with attribute 88, so the row counts as in use through its attribute alone.
      machine.WriteWord(pc::kColorSegment, static_cast<uint16_t>((c.last_row - 1) * 160), 0x8820);
      machine.Exit(3);
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 3);
    const std::string out = pty.Read();
    // The sizes are unsigned, so a shorter output would make the subtraction below wrap; the
    // assertion stops the test first.
    ASSERT_GE(out.size(), c.tail.size());
    EXPECT_EQ(out.substr(out.size() - c.tail.size()), c.tail);
    EXPECT_TRUE(SameMode(pty.Mode(), before));
  }
}

TEST_F(TerminalHostTest, HandOverLeavesTheCursorAtTheConsoleCursorAndAFailureTakesBack) {
  PtyPair pty;
  const termios before = pty.Mode();
  host::TerminalHost host(machine, SettingsOn(pty.slave, true));
  // Cell 400 is row 6, column 1. The release expected below is at row 1, column 3, just after
  // "Hi", so a hand-over follows the console cursor and not the last row in use, as an exit does.
  machine.WriteWord(pc::kColorSegment, 2 * 400, 0x1F41);
  machine.ConsoleWrite("Hi");
  // Throws away the bytes of the take and the painting, so the next read holds the release alone.
  pty.Read();

  host.BeforeStart();
  EXPECT_EQ(pty.Read(), kRenderer.ReleaseSequence(1, 3)) << "no line feed, no scroll";
  EXPECT_TRUE(SameMode(pty.Mode(), before));
  struct sigaction action {};
  // With a null new action, sigaction only reports the handler in place and changes nothing.
  sigaction(SIGTERM, nullptr, &action);
  EXPECT_EQ(action.sa_handler, SIG_DFL) << "handlers as found for the next program";

  // The terminal was given back, so after the failed start Show must take it again and repaint the
  // whole page, not just what changed since.
  host.AfterFailedStart();
  host.Show();
  const std::string again = pty.Read();
  EXPECT_EQ(again.rfind(kRenderer.TakeSequence(), 0), 0u);
  EXPECT_NE(again.find("Hi"), std::string::npos) << "repainted";
  EXPECT_NE(again.find('A'), std::string::npos);
  EXPECT_EQ(pty.Mode().c_lflag & ECHO, 0u);
  sigaction(SIGTERM, nullptr, &action);
  EXPECT_NE(action.sa_handler, SIG_DFL) << "the terminal is guarded again";
}

}  // namespace
