// What TERM's terminfo entry says the renderer may rely on
// (textwin/host/vt/terminal_capabilities.h), read once from the compiled entry
// (textwin/host/terminal/terminfo_entry.h); nothing is sent to the terminal to find out.
#pragma once

#include "textwin/host/vt/terminal_capabilities.h"

namespace textwin::host {

// The capabilities of terminal type `term` (the value of TERM; nullptr: unset) from its
// terminfo entry, found where every curses program finds it: in the folder TERMINFO names,
// then ~/.terminfo, then each folder of TERMINFO_DIRS (colon-separated; an empty element:
// /etc/terminfo), then /etc/terminfo, /lib/terminfo and /usr/share/terminfo, each holding it
// under the folder of its first character; a set-user-ID or set-group-ID program takes none
// of the environment's folders. A damaged entry counts as none there. Where there is no entry
// (or no TERM, or one with a '/'), an xterm-like terminal's: bce, ech, 16 colours and xterm's
// line-drawing set. An entry without a colour count has no colour (colors 0); one without
// acsc, smacs or rmacs has that string empty.
TerminalCapabilities CapabilitiesOf(const char* term);

}  // namespace textwin::host
