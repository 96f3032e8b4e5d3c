// The terminal as the system knows it: which descriptors show the screen and give the keys, raw
// mode, the window size, the Linux console's speaker and monotonic sleeps. The terminal device's
// other system calls are made where they belong: whole writes (output), the key reader's poll
// and read (key_reader), the handlers' signal-safe restore (terminal_state), signal
// dispositions (signals) and the end of the process (terminal_device).
#pragma once

#include <termios.h>

#include "textwin/host/clock.h"

namespace textwin::host {

// Where the screen is mirrored and where keys come from.
struct TerminalChannel {
  int display_fd = -1;  // a terminal, or -1: no terminal (screens go to standard output as text)
  int key_fd = 0;       // the same terminal, or standard input without a terminal
  bool owns_display = false;  // display_fd was opened here (/dev/tty) and is closed at the end
  // No display, but the keys come from a terminal (TERM=dumb on one): read a key at a time,
  // without echo, though nothing else of the terminal is used.
  bool keyboard_only = false;
  bool has_terminal() const { return display_fd >= 0; }
};

// Standard output if it is a terminal, else /dev/tty if it opens (close-on-exec), else none;
// TERM=dumb (term may be nullptr: unset) counts as none, with the keyboard alone where standard
// input is a terminal (keyboard_only). Keys come from the display's
// terminal: standard input when it is that same terminal, else the display descriptor when it
// was opened for reading, else /dev/tty.
TerminalChannel ChooseTerminal(const char* term);

// The terminal settings for the program's screen: no echo, no line editing, bytes as they
// come, no output processing; ISIG stays so Ctrl-C, Ctrl-Z and Ctrl-\ remain signals.
termios RawMode(const termios& original);
// For the keyboard alone (TERM=dumb): a key at a time and no echo; the rest as found, output
// processing included, so that text lines do not staircase.
termios KeysOnlyMode(const termios& original);

// The library's own descriptors are never 0, 1 or 2, which a program started with them closed
// would otherwise find its standard streams on: fd itself when it is 3 or above, else a
// close-on-exec copy from 3 on (fd closed); -1 and the failures stay as they are.
int AboveStandardDescriptors(int fd);

// tcgetattr / tcsetattr (TCSANOW), retried on EINTR.
bool GetMode(int fd, termios& mode);
bool SetMode(int fd, const termios& mode);
// Drops what the terminal has received but nobody has read yet.
void DiscardInput(int fd);

struct TerminalSize {
  int rows = 0;
  int cols = 0;
};
// The window size from the kernel (no query is sent to the terminal); {0, 0} if unknown.
TerminalSize QuerySize(int fd);

// True when fd is a Linux virtual console that lets this program drive the PC speaker.
bool SpeakerAvailable(int fd);
// Starts the speaker at frequency_hz, or stops it for 0 (only where SpeakerAvailable).
void SetSpeaker(int fd, int frequency_hz);

// Sleeps until the monotonic clock reaches deadline, through interruptions.
void SleepUntil(Clock::time_point deadline);

}  // namespace textwin::host
