// What the system's terminfo entries (Debian's ncurses-base) say of the terminals the program
// meets, and the xterm-like defaults where there is no entry.
#include "textwin/host/terminal/terminfo.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace textwin::host {
namespace {

TEST(Terminfo, CapabilitiesOfCommonEntries) {
  struct Case {
    std::optional<std::string> term;  // nullopt: TERM unset
    TerminalCapabilities caps;
  };
  const Case cases[] = {
      {"xterm-256color", {.bce = true, .ech = true, .colors = 256}},
      {"xterm", {.bce = true, .ech = true, .colors = 8}},
      {"linux", {.bce = true, .ech = true, .colors = 8}},
      {"screen.xterm-256color", {.bce = false, .ech = true, .colors = 256}},
      {"screen", {.bce = false, .ech = false, .colors = 8}},
      {"tmux-256color", {.bce = false, .ech = false, .colors = 256}},
      {"vt220", {.bce = false, .ech = true, .colors = 0}},
      {"vt100", {.bce = false, .ech = false, .colors = 0}},
      {"no-such-terminal", {.bce = true, .ech = true, .colors = 16}},
      {"", {.bce = true, .ech = true, .colors = 16}},
      {std::nullopt, {.bce = true, .ech = true, .colors = 16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("TERM " + c.term.value_or("unset"));
    const TerminalCapabilities caps = CapabilitiesOf(c.term ? c.term->c_str() : nullptr);
    EXPECT_EQ(caps.bce, c.caps.bce);
    EXPECT_EQ(caps.ech, c.caps.ech);
    EXPECT_EQ(caps.colors, c.caps.colors);
  }
}

}  // namespace
}  // namespace textwin::host
