// The program reads TERM's terminfo entry when it starts (the static program too, from the
// system's terminfo folders): the message window reaches terminals of every common entry
// exactly, read back once as libvterm shows it (erasing in the background colour, as bce
// says) and once as a terminal without bce would (erasing in its own colours).
#include <gtest/gtest.h>

#include <iostream>
#include <optional>

#include "support/erase_in_own_colours.h"
#include "support/paint_cost.h"
#include "support/pty_session.h"
#include "support/screens.h"

namespace e2e {
namespace {

using textwin::host::ColorMode;

// Character erases (CSI n X) in the log.
int CharacterErases(std::string_view log) {
  int count = 0;
  for (size_t at = log.find("\x1b["); at != std::string_view::npos;
       at = log.find("\x1b[", at + 1)) {
    size_t end = at + 2;
    while (end < log.size() && !(log[end] >= 0x40 && log[end] <= 0x7E)) {
      ++end;
    }
    count += end < log.size() && log[end] == 'X' ? 1 : 0;
  }
  return count;
}

TEST(TerminfoEntries, EachEntryGetsTheWindowExactly) {
  struct Case {
    std::optional<std::string> term;  // nullopt: TERM unset
    bool bce;                         // the entry says bce (or there is none)
    ColorMode look;                   // what the entry's colour count gives
    std::optional<bool> erases;       // CSI n X in the output; nullopt: either
  };
  const Case cases[] = {
      {"xterm-256color", true, ColorMode::kAnsi16, true},           // bce, ech, 256 colours
      {"screen.xterm-256color", false, ColorMode::kAnsi16, false},  // ech: none in colour
      {"tmux-256color", false, ColorMode::kAnsi16, false},          // no ech either
      {"linux", true, ColorMode::kAnsi8, true},                     // bce, ech, 8 colours
      {"xterm", true, ColorMode::kAnsi8, true},
      {"vt220", false, ColorMode::kMonochrome, std::nullopt},  // ech, no colour
      {"vt100", false, ColorMode::kMonochrome, false},         // no ech, no colour
      {"no-such-terminal", true, ColorMode::kAnsi16, true},    // no entry: xterm-like
      {std::nullopt, true, ColorMode::kAnsi16, true},
  };
  const screen_fixture::Screen window = screen_fixture::LoadNamed("config_missing.txt");
  for (const Case& c : cases) {
    SCOPED_TRACE("TERM " + c.term.value_or("unset"));
    ProgramFolder folder("53");
    PtySession session(ERROR_REPORTER, folder, {.rows = 25, .cols = 80, .env = {{"TERM", c.term}}});
    ASSERT_TRUE(session.WaitShown());
    EXPECT_EQ(ScreenDifferences(session.screen(), window, c.look), "");
    if (!c.bce) {
      vterm_emulator::Emulator without_bce(25, 80);
      erase_in_own_colours::Filter own_colours;
      without_bce.Feed(own_colours(session.log()));
      EXPECT_EQ(ScreenDifferences(without_bce, window, c.look), "") << "erasing in its own colours";
    }
    if (c.erases.has_value()) {
      EXPECT_EQ(CharacterErases(session.log()) > 0, *c.erases);
    }
    const PaintFigures figures = MeasurePaint(session.log(), 25, 80);
    std::cout << "[ figures  ] TERM " << c.term.value_or("unset") << ": " << figures.Summary()
              << "\n";
    EXPECT_LE(figures.worst_ratio, 1.15);
    session.Type("x");
    const auto exit = session.WaitExit();
    ASSERT_TRUE(exit.has_value());
    EXPECT_EQ(exit->exit_status(), 0) << exit->Describe();
    EXPECT_TRUE(FindStandInReport(session.log()).has_value());
  }
}

}  // namespace
}  // namespace e2e
