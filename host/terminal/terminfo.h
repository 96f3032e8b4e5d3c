// What TERM's terminfo entry says the renderer may rely on (host/terminal_capabilities.h), read
// once through the system's terminfo library; nothing is sent to the terminal to find out.
#pragma once

#include "host/terminal_capabilities.h"

namespace host {

// The capabilities of terminal type `term` (the value of TERM; nullptr: unset) from its
// terminfo entry. Where there is no entry (or no TERM), an xterm-like terminal's: bce, ech and
// 16 colours. An entry without a colour count has no colour (colors 0).
TerminalCapabilities CapabilitiesOf(const char* term);

}  // namespace host
