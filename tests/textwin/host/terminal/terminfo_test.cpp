// What the system's terminfo entries (Debian's ncurses-base) say of the terminals the program
// meets, the xterm-like defaults where there is no entry, and an entry's padding left out.
#include "textwin/host/terminal/terminfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/forked_child.h"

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

// A padding mark cut short ("$<5" with no ">") is no padding: the renderer gets it as text, and
// a whole one beside it is still left out. Read from an entry made here, in a child, so that
// a reader that never finishes fails the test instead of hanging it.
TEST(Terminfo, APaddingMarkCutShortIsKeptAsText) {
  char folder[] = "/tmp/terminfo-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string dir = folder;
  std::ofstream(dir + "/entry.src") << "textwin-pad|padding cut short,\n"
                                       "\tsmacs=\\E(0$<5, rmacs=\\E(B$<2*/>, acsc=qqxx,\n";
  ASSERT_EQ(std::system(("tic -x -o " + dir + " " + dir + "/entry.src").c_str()), 0);
  const int status = forked_child::Run([&] {
    setenv("TERMINFO", dir.c_str(), 1);
    const TerminalCapabilities caps = CapabilitiesOf("textwin-pad");
    _exit(caps.smacs == "\x1b(0$<5" && caps.rmacs == "\x1b(B" && caps.acsc == "qqxx" ? 0 : 1);
  });
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(WIFEXITED(status)) << "the entry's strings were never read to their end";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the strings the renderer got";
}

}  // namespace
}  // namespace textwin::host
