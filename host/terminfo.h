// What the renderer relies on the terminal for, from TERM's terminfo entry: whether an erase
// fills cells with the current background colour (bce), whether CSI n X erases characters
// (ech), and how many colours the terminal shows. Read once, through the system's terminfo
// library; nothing is sent to the terminal to find out.
#pragma once

namespace host {

struct TerminalCapabilities {
  // Named as in terminfo; the library's header defines the long names as macros.
  bool bce = true;  // back colour erase: erased cells take the current background colour
  bool ech = true;  // erase characters: CSI n X erases n cells from the cursor
  int colors = 16;  // the colours the terminal shows; 0: none
  friend bool operator==(const TerminalCapabilities&, const TerminalCapabilities&) = default;
};

// The capabilities of terminal type `term` (the value of TERM; nullptr: unset) from its
// terminfo entry. Where there is no entry (or no TERM), an xterm-like terminal's: bce, ech and
// 16 colours. An entry without a colour count has no colour (colors 0).
TerminalCapabilities CapabilitiesOf(const char* term);

}  // namespace host
