// What the renderer may rely on a terminal for: whether an erase fills cells with the current
// background colour (bce), whether CSI n X erases characters (ech), how many colours it shows,
// and its line-drawing set (acsc, smacs, rmacs, enacs). A device says so: the POSIX terminal
// from TERM's terminfo entry (textwin/host/terminal/terminfo.h).
#pragma once

#include <string>

namespace textwin::host {

struct TerminalCapabilities {
  // Named as in terminfo; the library's header defines the long names as macros.
  bool bce = true;  // back colour erase: erased cells take the current background colour
  bool ech = true;  // erase characters: CSI n X erases n cells from the cursor
  int colors = 16;  // the colours the terminal shows; 0: none
  // The line-drawing set: acsc pairs each VT100 line-drawing letter with what the terminal
  // wants sent for it while smacs is in force; rmacs leaves the set; enacs (where the terminal
  // needs it) makes the set ready to use, once. Empty: the terminal has none. The defaults are
  // xterm's: ESC ( 0, ESC ( B, and each letter as itself.
  std::string acsc = "jjkkllmmnnqqttuuvvwwxx";
  std::string smacs = "\x1b(0";
  std::string rmacs = "\x1b(B";
  std::string enacs{};
  friend bool operator==(const TerminalCapabilities&, const TerminalCapabilities&) = default;
};

}  // namespace textwin::host
