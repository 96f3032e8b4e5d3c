// The terminal host on a pseudo-terminal and on pipes: the terminal stays untouched until the
// screen changes, keys come through the decoder, screens go out as text without a terminal,
// and every end gives the terminal back with the cursor where it belongs.
#include "textwin/host/terminal/terminal_device.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "support/forked_child.h"
#include "support/pty_pair.h"
#include "support/terminal_mirror.h"
#include "support/vterm_emulator.h"
#include "textwin/host/terminal/signals.h"
#include "textwin/pc/machine.h"

namespace {

using host_test::MirrorOn;
using host_test::MirrorWith;
using host_test::ResizeDuringAKeyWait;
using host_test::ResizeRun;
using host_test::TerminalOn;
using pty::SameModes;

const textwin::host::Renderer kRenderer(textwin::host::ColorMode::kAnsi16);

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
    while ((count = read(read_end, buffer, sizeof buffer)) > 0) {
      out.append(buffer, count);
    }
    return out;
  }
};

// The key one wait hands over, then the keys the host holds after it (taken without waiting).
std::vector<textwin::pc::Key> KeysFromOneWait(textwin::pc::Machine& machine) {
  std::vector<textwin::pc::Key> keys;
  const textwin::pc::KeyWait wait = machine.host().WaitForKey(textwin::pc::kWaitForever);
  if (!wait.has_key()) {
    return keys;
  }
  keys.push_back(wait.key);
  while (const std::optional<textwin::pc::Key> key = machine.PollKey()) {
    keys.push_back(*key);
  }
  return keys;
}

class TerminalDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { textwin::pc::TheMachine().PowerOn(3); }
  textwin::pc::Machine& machine = textwin::pc::TheMachine();
};

TEST_F(TerminalDeviceTest, TerminalIsUntouchedUntilTheScreenFirstChanges) {
  pty::Pair pty;
  Pipe messages;
  const termios before = pty.Modes();
  const textwin::host::TextOutput text{.message_fd = messages.write_end};
  {
    textwin::host::Mirror host = MirrorWith(TerminalOn(pty.slave(), false), text);
    host.Show();
    EXPECT_EQ(pty.Read(), "") << "a show of the power-on screen sends nothing";
    machine.ConsoleWrite("\a");
    EXPECT_EQ(pty.Read(), "\a") << "the bell rings without taking the terminal";
    machine.ConsoleWrite("File not found\r\n");
    host.Show();
    EXPECT_EQ(pty.Read(), "") << "console text before the take is not painted";
    EXPECT_EQ(messages.Drain(), "File not found\n");
    EXPECT_TRUE(SameModes(pty.Modes(), before));
    EXPECT_FALSE(host.taken());

    machine.WriteWord(textwin::pc::kColorSegment, 2 * 500, 0x1F41);
    host.Show();
    const std::string out = pty.Read();
    EXPECT_EQ(out.rfind(kRenderer.TakeSequence(), 0), 0u) << "cleared once, cursor hidden";
    EXPECT_NE(out.find('A'), std::string::npos);
    EXPECT_EQ(pty.Modes().c_lflag & ECHO, 0u) << "raw mode while the screen is shown";
    machine.ConsoleWrite("Oops");
    EXPECT_NE(pty.Read().find("Oops"), std::string::npos) << "console text now on the screen";
    EXPECT_EQ(messages.Drain(), "");
    host.Show();
    EXPECT_EQ(pty.Read(), "") << "no change, no bytes";
  }
  EXPECT_TRUE(SameModes(pty.Modes(), before)) << "restored when the host goes";
}

// The terminal's size is known from the start, before anything is shown (a dialog lays itself
// out by it); a change before the take, with no signal to tell it, comes as a resize at the
// next wait, once.
TEST_F(TerminalDeviceTest, TheSizeIsKnownBeforeTheTakeAndAChangeBeforeItComesAsAResize) {
  pty::Pair pty;
  pty.Resize(20, 60);
  textwin::host::Mirror host = MirrorOn(pty.slave(), false);
  EXPECT_EQ(host.display_size(), (textwin::pc::DisplaySize{20, 60}));
  host.Show();
  EXPECT_EQ(pty.Read(), "");
  pty.Resize(12, 40);
  machine.WriteWord(textwin::pc::kColorSegment, 0, 0x1F41);
  host.Show();
  EXPECT_TRUE(host.taken());
  EXPECT_EQ(host.display_size(), (textwin::pc::DisplaySize{12, 40}));
  const textwin::pc::Event event = host.WaitForEvent(0);
  EXPECT_EQ(event.kind, textwin::pc::Event::Kind::kResize);
  EXPECT_EQ(event.size, (textwin::pc::DisplaySize{12, 40}));
  EXPECT_EQ(host.WaitForEvent(0).kind, textwin::pc::Event::Kind::kTimeout);
}

// A mode-7 screen (the monochrome adapter, its page at 0xB000) through the terminal device
// and a real terminal, in a colour mode: the adapter's looks, never the colours the same
// attribute has on a colour adapter.
TEST_F(TerminalDeviceTest, MonochromeAdapterScreenShowsTheMonochromeLooks) {
  struct Case {
    uint8_t attr;
    bool underline;
    bool bold;
    bool reverse;
    bool blink;
    bool shown;  // the glyph is visible
  };
  const Case cases[] = {
      {0x07, false, false, false, false, true},   // normal
      {0x01, true, false, false, false, true},    // underlined (blue on a colour adapter)
      {0x09, true, true, false, false, true},     // bright and underlined
      {0x0F, false, true, false, false, true},    // bright
      {0x70, false, false, true, false, true},    // reverse (black on grey on a colour adapter)
      {0x87, false, false, false, true, true},    // blinking
      {0x00, false, false, false, false, false},  // invisible
      {0x77, false, false, false, false, true},   // grey on grey: normal on this adapter
  };
  machine.PowerOn(7);
  pty::Pair pty;
  vterm_emulator::Emulator terminal(25, 80);
  {
    textwin::host::Mirror host = MirrorOn(pty.slave(), false);
    for (size_t i = 0; i < std::size(cases); ++i) {
      machine.WriteWord(textwin::pc::kMonoSegment, static_cast<uint16_t>(2 * (162 + 2 * i)),
                        static_cast<uint16_t>(cases[i].attr << 8 | ('A' + i)));
    }
    host.Show();
    terminal.Feed(pty.Read());
  }
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(testing::Message() << "attribute 0x" << std::hex << int{c.attr});
    const vterm_emulator::TermCell cell = terminal.Cell(3, static_cast<int>(3 + 2 * i));
    EXPECT_EQ(cell.glyph, c.shown ? static_cast<char32_t>('A' + i) : U' ');
    EXPECT_EQ(cell.underline, c.underline ? 1 : 0);
    EXPECT_EQ(cell.bold, c.bold);
    EXPECT_EQ(cell.reverse, c.reverse);
    EXPECT_EQ(cell.blink, c.blink);
    EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_FG(&cell.fg)) << "a colour sent";
    EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_BG(&cell.bg)) << "a colour sent";
  }
}

TEST_F(TerminalDeviceTest, KeysFromTheTerminalAreDecoded) {
  pty::Pair pty;
  const termios before = pty.Modes();
  textwin::host::Mirror host = MirrorOn(pty.slave(), false);
  struct Case {
    const char* name;
    std::string typed;
    std::vector<textwin::pc::Key> keys;
  };
  const Case cases[] = {
      {"letters in order", "ab", {textwin::pc::CharKey('a'), textwin::pc::CharKey('b')}},
      {"Enter and arrow", "\r\x1b[A", {textwin::pc::CharKey(13), textwin::pc::ExtendedKey(0x48)}},
      {"F1 in the SS3 form", "\x1bOP", {textwin::pc::ExtendedKey(0x3B)}},
      {"a lone Escape after the delay", "\x1b", {textwin::pc::CharKey(27)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pty.Type(c.typed);
    EXPECT_EQ(KeysFromOneWait(machine), c.keys);
    EXPECT_TRUE(SameModes(pty.Modes(), before)) << "raw only during the wait before the take";
  }
  pty.Type("abc");
  usleep(100'000);  // the terminal holds the line (not yet readable: it is not in raw mode)
  host.FlushInput();
  pty.Type("x");
  EXPECT_EQ(KeysFromOneWait(machine), std::vector<textwin::pc::Key>{textwin::pc::CharKey('x')})
      << "flushed keys are gone";
}

TEST(PageTextTest, GlyphsAsUtf8WithTrailingBlanksTrimmed) {
  textwin::host::Page page;
  page.fill(0x0720);
  const auto put = [&](int row, int col, uint8_t code) {
    page[(row - 1) * textwin::pc::kColumns + (col - 1)] = static_cast<uint16_t>(0x1F00 | code);
  };
  put(1, 1, 'A');
  put(1, 3, 0x01);  // a PC glyph, not a control character
  put(1, 4, 0xC9);
  put(1, 6, 0xFF);  // blanks at the end of a row are trimmed, whatever their code
  put(1, 7, 0x00);
  put(25, 80, 'Z');
  std::string expected = "A \u263A\u2554\n";
  for (int row = 2; row < 25; ++row) {
    expected += "\n";
  }
  expected += std::string(79, ' ') + "Z\n";
  EXPECT_EQ(textwin::host::PageText(page), expected);
}

TEST_F(TerminalDeviceTest, WithoutATerminalScreensGoOutAsTextAndKeysComeFromInput) {
  Pipe keys;
  Pipe text;
  textwin::host::TerminalOptions options;
  options.channel.key_fd = keys.read_end;
  fcntl(keys.read_end, F_SETFL, 0);  // a blocking standard input
  textwin::host::Mirror host =
      MirrorWith(options, textwin::host::TextOutput{.text_fd = text.write_end});
  ASSERT_EQ(write(keys.write_end, "q", 1), 1);
  EXPECT_EQ(KeysFromOneWait(machine), std::vector<textwin::pc::Key>{textwin::pc::CharKey('q')});
  EXPECT_EQ(text.Drain(), "") << "the power-on screen is not written";
  machine.WriteWord(textwin::pc::kColorSegment, 0, 0x1F48);
  machine.ConsoleWrite("\a");  // a bell after the screen is drawn does not hide it
  textwin::host::Page page;
  machine.CopyPage(page);

  ASSERT_EQ(write(keys.write_end, "a\x1b[B", 4), 4);
  EXPECT_EQ(
      KeysFromOneWait(machine),
      (std::vector<textwin::pc::Key>{textwin::pc::CharKey('a'), textwin::pc::ExtendedKey(0x50)}));
  EXPECT_EQ(text.Drain(), textwin::host::PageText(page));
  ASSERT_EQ(write(keys.write_end, "\x1b", 1), 1);
  keys.CloseWrite();
  EXPECT_EQ(KeysFromOneWait(machine), std::vector<textwin::pc::Key>{textwin::pc::CharKey(27)})
      << "an Escape at the end of input is a key";
  EXPECT_EQ(text.Drain(), "") << "the same screen is not written twice";
  EXPECT_TRUE(host.WaitForKey(textwin::pc::kWaitForever) == textwin::pc::kInputEnded)
      << "end of input";
  EXPECT_TRUE(host.WaitForKey(textwin::pc::kWaitForever) == textwin::pc::kInputEnded)
      << "and it stays ended";
  EXPECT_TRUE(host.WaitForKey(0) == textwin::pc::kInputEnded) << "a look sees it too";
}

// keys_from_standard_input: the screen on the terminal, the keys from standard input (a pipe
// here), what is typed at the terminal left alone.
TEST(TerminalDeviceInputTest, KeysFromStandardInputWhileTheScreenGoesToTheTerminal) {
  pty::Pair pty;
  Pipe input;
  fcntl(input.read_end, F_SETFL, 0);
  ASSERT_EQ(write(input.write_end, "k\x1b[B", 4), 4);
  input.CloseWrite();
  pty.Type("t\r");
  const termios before = pty.Modes();
  const int status = forked_child::Run([&] {
    dup2(input.read_end, STDIN_FILENO);
    textwin::pc::Machine& machine = textwin::pc::TheMachine();
    machine.PowerOn(3);
    textwin::host::TerminalOptions options = TerminalOn(pty.slave(), false);
    options.keys_from_standard_input = true;
    textwin::host::Mirror host = MirrorWith(options);
    machine.WriteWord(textwin::pc::kColorSegment, 0, 0x1F41);
    const std::optional<textwin::pc::Key> first = machine.ReadKey();
    const std::optional<textwin::pc::Key> second = machine.ReadKey();
    const std::optional<textwin::pc::Key> third = machine.ReadKey();
    const bool as_typed =
        first == textwin::pc::CharKey('k') && second == textwin::pc::ExtendedKey(0x50) && !third;
    host.Exit(as_typed ? 0 : 1);
  });
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the keys of standard input, then its end";
  EXPECT_NE(pty.Read().find('A'), std::string::npos) << "the screen on the terminal";
  EXPECT_TRUE(SameModes(pty.Modes(), before));
  pollfd typed_line{pty.slave(), POLLIN, 0};
  ASSERT_EQ(poll(&typed_line, 1, 2000), 1) << "the line typed at the terminal is still there";
  char typed[8] = {};
  EXPECT_EQ(read(pty.slave(), typed, sizeof typed), 2);
  EXPECT_EQ(std::string(typed), "t\n") << "the terminal's own input is not read";
}

// Exit in a child: the terminal as found and the cursor at the start of the line after the
// last row in use (scrolling once when that is the terminal's last row).
TEST(TerminalDeviceEndTest, ExitPutsTheCursorAfterTheLastRowInUse) {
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
    pty::Pair pty;
    const termios before = pty.Modes();
    const int status = forked_child::Run([&] {
      textwin::pc::Machine& machine = textwin::pc::TheMachine();
      machine.PowerOn(3);
      textwin::host::Mirror host = MirrorOn(pty.slave(), true);
      machine.WriteWord(textwin::pc::kColorSegment, static_cast<uint16_t>((c.last_row - 1) * 160),
                        0x8820);
      machine.Exit(3);
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 3);
    const std::string out = pty.Read();
    ASSERT_GE(out.size(), c.tail.size());
    EXPECT_EQ(out.substr(out.size() - c.tail.size()), c.tail);
    EXPECT_TRUE(SameModes(pty.Modes(), before));
  }
}

TEST_F(TerminalDeviceTest, HandOverLeavesTheCursorAtTheConsoleCursorAndAFailureTakesBack) {
  pty::Pair pty;
  const termios before = pty.Modes();
  textwin::host::Mirror host = MirrorOn(pty.slave(), true);
  machine.WriteWord(textwin::pc::kColorSegment, 2 * 400, 0x1F41);
  machine.ConsoleWrite("Hi");
  pty.Read();

  host.BeforeStart();
  EXPECT_EQ(pty.Read(), kRenderer.ReleaseSequence(1, 3)) << "no line feed, no scroll";
  EXPECT_TRUE(SameModes(pty.Modes(), before));
  // What an exec keeps is as found (the handlers the exec resets itself stay until then).
  struct sigaction action {};
  sigaction(SIGPIPE, nullptr, &action);
  EXPECT_EQ(action.sa_handler, SIG_DFL) << "broken pipes as found for the next program";

  host.AfterFailedStart();
  host.Show();
  const std::string again = pty.Read();
  EXPECT_EQ(again.rfind(kRenderer.TakeSequence(), 0), 0u);
  EXPECT_NE(again.find("Hi"), std::string::npos) << "repainted";
  EXPECT_NE(again.find('A'), std::string::npos);
  EXPECT_EQ(pty.Modes().c_lflag & ECHO, 0u);
  sigaction(SIGTERM, nullptr, &action);
  EXPECT_NE(action.sa_handler, SIG_DFL) << "the terminal is guarded";
  sigaction(SIGPIPE, nullptr, &action);
  EXPECT_EQ(action.sa_handler, SIG_IGN) << "broken pipes ignored again";
}

// A program that gives the terminal back (to run another on it, say) and draws again: the
// terminal is taken again and shows the whole page, not only what changed since.
TEST_F(TerminalDeviceTest, TakenAgainAfterAGiveBackTheWholePageIsPainted) {
  pty::Pair pty;
  textwin::host::Mirror host = MirrorOn(pty.slave(), false);
  vterm_emulator::Emulator terminal(25, 80);
  machine.WriteWord(textwin::pc::kColorSegment, 0, 0x1F41);
  machine.WriteWord(textwin::pc::kColorSegment, 2, 0x1F42);
  host.Show();
  host.GiveBack();
  EXPECT_FALSE(host.taken());
  machine.WriteWord(textwin::pc::kColorSegment, 2, 0x1F43);
  host.Show();
  terminal.Feed(pty.Read());
  EXPECT_TRUE(host.taken());
  EXPECT_EQ(terminal.RowText(1), "AC");
}

// Console text while the screen is untouched goes out as plain UTF-8 text, on the message
// descriptor, with or without a terminal: code page glyphs for bytes 0x80 and above and for
// control bytes; backspace, tab and line feed kept; CR dropped; the bell rung, not written.
TEST_F(TerminalDeviceTest, ConsoleTextBeforeAnyScreenIsPlainUtf8) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      {"code page bytes", "\x80\x82\x9C\xB0\xC9\xDB\xE1\xFE", "Çé£░╔█ß■"},
      {"control bytes as glyphs", "\x01\x02\x0C\x1B\x7F", "☺☻♀←⌂"},
      {"NUL and 0xFF as blanks", std::string("a\0b\xFF", 4), "a b "},
      {"backspace, tab and line end", "ab\bc\td\r\n", "ab\bc\td\n"},
      {"the bell rings instead", "\axy", "xy"},
  };
  for (const bool terminal : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (terminal ? ", terminal untouched" : ", no terminal"));
      machine.PowerOn(3);
      pty::Pair pty;
      Pipe messages;
      Pipe text;
      Pipe keys;
      textwin::host::TerminalOptions options =
          terminal ? TerminalOn(pty.slave(), false) : textwin::host::TerminalOptions{};
      if (!terminal) {
        options.channel.key_fd = keys.read_end;
      }
      textwin::host::Mirror host = MirrorWith(
          options,
          textwin::host::TextOutput{.text_fd = text.write_end, .message_fd = messages.write_end});
      machine.ConsoleWrite(c.bytes);
      EXPECT_EQ(messages.Drain(), c.text);
      host.Show();
      const bool bell = c.bytes.find('\a') != std::string::npos;
      EXPECT_EQ(pty.Read(), terminal && bell ? "\a" : "") << "only the bell reaches the terminal";
      EXPECT_FALSE(host.taken());
      if (!terminal) {
        ASSERT_EQ(write(keys.write_end, "k", 1), 1);
        EXPECT_EQ(KeysFromOneWait(machine),
                  std::vector<textwin::pc::Key>{textwin::pc::CharKey('k')});
        EXPECT_EQ(text.Drain(), "") << "console text alone is no screen of the program's own";
      }
    }
  }
}

// The hand-over on a terminal whose size is partly unknown (0 columns or 0 rows reported) or
// smaller than the page: the cursor goes to the console cursor, kept within rows and
// columns 1 to what the terminal has (80 x 25 where it reports nothing).
TEST_F(TerminalDeviceTest, HandOverCursorStaysOnATerminalOfUnknownOrSmallSize) {
  struct Case {
    unsigned short rows;
    unsigned short cols;
    std::string console;  // written after the screen is taken: places the console cursor
    int row;
    int col;
  };
  const std::string to_row_20_col_80 = std::string(19, '\n') + std::string(79, 'x');
  const Case cases[] = {
      {25, 0, "Hi", 1, 3},
      {0, 0, "Hi", 1, 3},
      {0, 40, "Hi", 1, 3},
      {10, 0, to_row_20_col_80, 10, 80},
      {25, 0, to_row_20_col_80, 20, 80},
      {0, 0, to_row_20_col_80, 20, 80},
      {12, 5, to_row_20_col_80, 12, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << " rows, " << c.cols << " columns, cursor at "
                                    << c.row << "," << c.col);
    machine.PowerOn(3);
    pty::Pair pty(c.rows, c.cols);
    const termios before = pty.Modes();
    textwin::host::Mirror host = MirrorOn(pty.slave(), false);
    machine.WriteWord(textwin::pc::kColorSegment, 2 * 160, 0x1F41);
    host.Show();
    machine.ConsoleWrite(c.console);
    pty.Read();
    host.BeforeStart();
    EXPECT_EQ(pty.Read(), kRenderer.ReleaseSequence(c.row, c.col));
    EXPECT_TRUE(SameModes(pty.Modes(), before));
  }
}

// A resize to one row during a key wait: the repaint comes at once and paints the top row
// alone, with no line feed and nothing past the row's end, so nothing wraps or scrolls.
TEST(TerminalHostResizeTest, OneRowTerminalShowsOnlyTheTopRow) {
  pty::Pair pty;
  const ResizeRun run = ResizeDuringAKeyWait(pty, 1, 80, [](int cell) {
    const int row = cell / textwin::pc::kColumns;
    return row == 0 ? 'a' + cell % 26 : '#' + row % 3;  // rows 2-25: # $ %
  });
  ASSERT_NE(run.first.find('%'), std::string::npos) << "the whole page at 25 rows";
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << "status " << run.status;
  const std::string& repaint = run.repaint;

  ASSERT_NE(repaint, "") << "repainted without a key";
  EXPECT_EQ(repaint.find_first_of("#$%"), std::string::npos) << "only row 1 is sent";
  EXPECT_EQ(repaint.find_first_of("\r\n"), std::string::npos) << "no line end, no scroll";
  // The repaint starts from a cleared screen, so it alone shows what the terminal holds.
  vterm_emulator::Emulator terminal(1, 80);
  terminal.Feed(repaint);
  std::string row;
  for (int col = 0; col < 80; ++col) {
    row += static_cast<char>(terminal.Cell(1, col + 1).glyph);
  }
  std::string want;
  for (int col = 0; col < 80; ++col) {
    want += static_cast<char>('a' + col % 26);
  }
  EXPECT_EQ(row, want);
}

// The descriptors open in this process, found without opening one (a listing of /proc/self/fd
// would take the lowest free number itself).
std::set<int> OpenDescriptors() {
  std::set<int> open;
  for (int fd = 0; fd < 1024; ++fd) {
    if (fcntl(fd, F_GETFD) != -1) {
      open.insert(fd);
    }
  }
  return open;
}

// A program started with standard input, output and error closed: the library's descriptors
// (its terminal /dev/tty, the signals' wake pipe) are all at 3 or above, close-on-exec, and
// 0-2 stay closed while it runs and after, so that nothing of the library's becomes a
// standard stream of the program's. The screen goes to the controlling terminal.
TEST(TerminalHostDescriptorsTest, TheLibrarysDescriptorsAreNeverTheStandardOnes) {
  pty::Pair pty;
  const pid_t pid = forked_child::Start([&] {
    pty.BecomeControllingTerminal();
    setenv("TERM", "xterm-256color", 1);
    const std::set<int> before = OpenDescriptors();
    close(STDIN_FILENO);
    close(STDOUT_FILENO);
    close(STDERR_FILENO);
    int code = 0;
    {
      textwin::pc::TheMachine().PowerOn(3);
      textwin::host::Mirror host{textwin::host::Settings{}};
      textwin::pc::TheMachine().WriteWord(textwin::pc::kColorSegment, 0, 0x1F41);
      host.Show();
      std::set<int> added;
      for (const int fd : OpenDescriptors()) {
        if (!before.contains(fd) || fd <= STDERR_FILENO) {
          added.insert(fd);
        }
      }
      for (const int fd : added) {
        if (fd <= STDERR_FILENO) {
          code = 10 + fd;
        } else if ((fcntl(fd, F_GETFD) & FD_CLOEXEC) == 0) {
          code = 20;
        }
      }
      if (code == 0 && added.empty()) {
        code = 30;  // the terminal (the wake pipe too, unless an earlier test in this process
                    // made it)
      } else if (code == 0 && textwin::host::SignalWakeFd() <= STDERR_FILENO) {
        code = 31;
      }
    }
    for (int fd = 0; fd <= STDERR_FILENO; ++fd) {
      if (code == 0 && fcntl(fd, F_GETFD) != -1) {
        code = 40 + fd;
      }
    }
    _exit(code);
  });
  const std::string out = pty.Read();
  const int status = forked_child::Wait(pid);
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << "10-12: the library's at 0-2; 20: not close-on-exec; 30: none opened; 31: the wake "
         "pipe at 0-2; 40-42: at 0-2 after the end";
  EXPECT_NE(out.find('A'), std::string::npos) << "the screen on the controlling terminal";
}

}  // namespace
