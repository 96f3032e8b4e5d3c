#include "textwin/host/terminal/terminfo.h"

#ifdef TEXTWIN_HAVE_TERMINFO
#include <unistd.h>

#include <cstddef>
#include <string>
#include <string_view>

// The terminfo library's header defines many short macros (lines, columns, bell, ...): it is
// included in this file only, last.
#include <term.h>
#endif

namespace textwin::host {

#ifdef TEXTWIN_HAVE_TERMINFO
namespace {

// A string capability as the terminal is to be sent it: empty where the entry lacks it (or
// cancels it), with its padding ("$<5>", "$<2*/>": delays for terminals of another age, which
// the library's output routine would turn into waits) left out.
std::string StringCapability(const char* name) {
  // nullptr: absent or cancelled (the names asked for are string capabilities, so never the
  // (char*)-1 of a name that is not one).
  const char* const value = tigetstr(name);
  if (value == nullptr) {
    return {};
  }
  const std::string_view text = value;
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.substr(i, 2) == "$<") {
      const std::size_t end = text.find('>', i);
      if (end != std::string_view::npos &&
          text.substr(i + 2, end - i - 2).find_first_not_of("0123456789.*/") ==
              std::string_view::npos) {
        i = end;
        continue;
      }
    }
    bytes += text[i];
  }
  return bytes;
}

}  // namespace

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
  caps.acsc = StringCapability("acsc");
  caps.smacs = StringCapability("smacs");
  caps.rmacs = StringCapability("rmacs");
  caps.enacs = StringCapability("enacs");
  del_curterm(loaded);
  return caps;
}

#else

// Built without the terminfo library: every terminal is taken for an xterm-like one.
TerminalCapabilities CapabilitiesOf(const char* /*term*/) {
  return {};
}

#endif

}  // namespace textwin::host
