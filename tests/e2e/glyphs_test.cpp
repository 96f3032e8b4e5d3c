// The message window where the locale names a codeset other than UTF-8 (and where
// TEXTWIN_GLYPHS asks for ASCII), on a terminal that takes bytes as ISO-8859-1 rather than
// UTF-8 (e2e/without_utf8.h). The frame comes in single lines (or in ASCII), every other cell
// and every attribute as with UTF-8; no byte is meant for UTF-8, and every way out leaves the
// terminal outside the line-drawing set.
#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <string>

#include "e2e/without_utf8.h"
#include "support/pty_session.h"
#include "support/run_end.h"
#include "support/screens.h"

namespace e2e {
namespace {

struct Case {
  const char* what;
  EnvChanges env;
  Shown shown;
  std::string smacs{}, rmacs{};  // the entry's switches (empty for kAscii)
};

const Case kCases[] = {
    {"ISO-8859-1, xterm-256color",
     {{"LANG", std::string(kLatin1Locale)}},
     Shown::kLines,
     "\x1b(0",
     "\x1b(B"},
    // Shifts into G1, made the line-drawing set when the terminal is taken.
    {"ISO-8859-1 in LC_ALL, tmux-256color",
     {{"LC_ALL", std::string(kLatin1Locale)}, {"LANG", "en_US.UTF-8"}, {"TERM", "tmux-256color"}},
     Shown::kLines,
     "\x0e",
     "\x0f"},
    {"ISO-8859-1, no TERM: xterm's set",
     {{"LANG", std::string(kLatin1Locale)}, {"TERM", std::nullopt}},
     Shown::kLines,
     "\x1b(0",
     "\x1b(B"},
    {"TEXTWIN_GLYPHS=ascii", {{"TEXTWIN_GLYPHS", "ascii"}, {"LANG", "en_US.UTF-8"}}, Shown::kAscii},
    {"TEXTWIN_GLYPHS=ascii over ISO-8859-1",
     {{"TEXTWIN_GLYPHS", "ascii"}, {"LANG", std::string(kLatin1Locale)}},
     Shown::kAscii},
};

// No byte is meant for UTF-8; in ASCII no switch of character set either.
void ExpectNoUtf8(const std::string& log, Shown shown) {
  for (size_t i = 0; i < log.size(); ++i) {
    ASSERT_LT(static_cast<unsigned char>(log[i]), 0x80) << "byte " << i << " of the output";
  }
  if (shown == Shown::kAscii) {
    EXPECT_EQ(log.find("\x1b("), std::string::npos);
    EXPECT_EQ(log.find_first_of("\x0e\x0f"), std::string::npos);
  }
}

// The window exactly, with its key and the hand-over: the restart notice stays in single lines
// (or ASCII) and the main application writes plain text over it, outside the line-drawing set.
TEST(GlyphsWithoutUtf8, TheWindowTheNoticeAndTheHandOver) {
  const screen_fixture::Screen window = screen_fixture::LoadNamed("config_missing.txt");
  const screen_fixture::Screen notice = screen_fixture::LoadNamed("restart_notice.txt");
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ProgramFolder folder("53");
    PtySession session(ERROR_REPORTER, folder, {.env = c.env});
    ASSERT_TRUE(session.WaitShown());
    {
      EightBitTerminal terminal;
      terminal.Feed(session.log());
      EXPECT_EQ(EightBitDifferences(terminal, WithoutUtf8(window, c.shown)), "");
    }
    session.Type("x");
    ASSERT_TRUE(ExpectHandedOver(session).has_value());
    EightBitTerminal terminal;
    terminal.Feed(session.log());
    EXPECT_TRUE(terminal.RowText(1).starts_with("RB.EXE started pid=")) << terminal.RowText(1);
    EXPECT_EQ(EightBitDifferences(terminal, WithoutUtf8(notice, c.shown), 2), "");
    ExpectNoUtf8(session.log(), c.shown);
    if (c.shown == Shown::kLines) {
      EXPECT_TRUE(EndsWith(session.log(), c.rmacs, c.smacs)) << "left in the line-drawing set";
    }
  }
}

// A signal's restore string leaves the line-drawing set too.
TEST(GlyphsWithoutUtf8, ASignalLeavesTheLineDrawingSet) {
  for (const Case& c : kCases) {
    if (c.shown != Shown::kLines) {
      continue;
    }
    SCOPED_TRACE(c.what);
    ProgramFolder folder("53");
    PtySession session(ERROR_REPORTER, folder, {.env = c.env});
    ASSERT_TRUE(session.WaitShown());
    ExpectDeathBySignal(session, SIGTERM, nullptr);
    EXPECT_NE(session.log().find(c.smacs), std::string::npos);
    EXPECT_TRUE(EndsWith(session.log(), c.rmacs, c.smacs)) << "left in the line-drawing set";
    ExpectNoUtf8(session.log(), c.shown);
  }
}

}  // namespace
}  // namespace e2e
