// What TERM's terminfo entry says the renderer may rely on
// (textwin/host/vt/terminal_capabilities.h), read once through the system's terminfo library;
// nothing is sent to the terminal to find out.
#pragma once

#include "textwin/host/vt/terminal_capabilities.h"

namespace textwin::host {

// The capabilities of terminal type `term` (the value of TERM; nullptr: unset) from its
// terminfo entry. Where there is no entry (or no TERM), an xterm-like terminal's: bce, ech,
// 16 colours and xterm's line-drawing set. An entry without a colour count has no colour
// (colors 0); one without acsc, smacs or rmacs has that string empty.
TerminalCapabilities CapabilitiesOf(const char* term);

}  // namespace textwin::host
