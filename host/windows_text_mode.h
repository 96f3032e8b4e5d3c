// Screens as plain text on Windows, for when there is no console (standard output redirected
// and no console to open): each screen that waits for a key is written to standard output as
// 25 lines of UTF-8 text, and console output goes to standard error as plain lines, as the
// POSIX host's text mode does. The console host also writes its messages through here while
// the console is untouched.
#pragma once

#include <string>
#include <string_view>

#include "host/console_cells.h"

namespace host {

// The page power-on leaves: every cell a blank with attribute 0x07.
PcPage BlankPcPage();

// Whether page differs from before in characters only: the console stores characters (and
// scrolls blank rows), so a changed attribute means something else drew on the screen.
bool OnlyConsoleTextChanged(const PcPage& page, const PcPage& before);

// Console bytes written to standard error: plain text (CR and the bell left out, every byte
// that is not printable ASCII, LF, BS or tab as its code page 437 glyph), as UTF-16 where
// standard error is a console and as UTF-8 elsewhere.
void WriteMessage(std::string_view console_bytes);

class StreamTextMode {
 public:
  StreamTextMode();

  // The machine shows page: notes whether the program has drawn a screen of its own.
  void Show(const PcPage& page);
  // Before a key wait: writes page as text if it is the program's own screen and differs from
  // the one written last.
  void BeforeKeyWait(const PcPage& page);
  // The console wrote bytes, leaving page: the text goes to standard error.
  void ConsoleOutput(std::string_view bytes, const PcPage& page);

 private:
  PcPage baseline_;  // what power-on and the console alone left
  PcPage last_written_{};
  bool written_ = false;
  bool own_screen_ = false;
};

}  // namespace host
