// What the renderer may rely on a terminal for: whether an erase fills cells with the current
// background colour (bce), whether CSI n X erases characters (ech), and how many colours it
// shows. A device says so: the POSIX terminal from TERM's terminfo entry
// (host/terminal/terminfo.h).
#pragma once

namespace host {

struct TerminalCapabilities {
  // Named as in terminfo; the library's header defines the long names as macros.
  bool bce = true;  // back colour erase: erased cells take the current background colour
  bool ech = true;  // erase characters: CSI n X erases n cells from the cursor
  int colors = 16;  // the colours the terminal shows; 0: none
  friend bool operator==(const TerminalCapabilities&, const TerminalCapabilities&) = default;
};

}  // namespace host
