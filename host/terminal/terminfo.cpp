#include "host/terminal/terminfo.h"

#ifdef TEXTWIN_HAVE_TERMINFO
#include <unistd.h>

// The terminfo library's header defines many short macros (lines, columns, bell, ...): it is
// included in this file only, last.
#include <term.h>
#endif

namespace host {

#ifdef TEXTWIN_HAVE_TERMINFO

TerminalCapabilities CapabilitiesOf(const char* term) {
  TerminalCapabilities caps;
  if (term == nullptr || term[0] == '\0') {
    return caps;
  }
  // With an error out-parameter a missing entry (or a missing database) is reported rather
  // than fatal; the library then leaves no terminal loaded.
  int error = 0;
  if (setupterm(term, STDOUT_FILENO, &error) != 0) {  // 0: OK
    return caps;
  }
  TERMINAL* const loaded = cur_term;
  caps.bce = tigetflag("bce") > 0;
  // Absent or cancelled: nullptr ("ech" is a string capability, so never the (char*)-1 of a
  // name that is not one).
  caps.ech = tigetstr("ech") != nullptr;
  const int colors = tigetnum("colors");
  caps.colors = colors > 0 ? colors : 0;
  del_curterm(loaded);
  return caps;
}

#else

// Built without the terminfo library: every terminal is taken for an xterm-like one.
TerminalCapabilities CapabilitiesOf(const char* /*term*/) {
  return {};
}

#endif

}  // namespace host
