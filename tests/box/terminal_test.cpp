// textwin-box on a terminal as a script's user has it: the page centred in a larger terminal,
// on the terminal's alternate screen (the shell's screen back at the end), the mouse on.
#include <gtest/gtest.h>

#include <string>

#include "support/pty_session.h"
#include "support/run_end.h"

namespace box {
namespace {

using e2e::milliseconds;

// "Go on?" with Yes and No: a box of 19 x 5 at page row 10, column 31, laid out in the rows
// dialog gives a box (the text right below the top frame); Yes at page columns 33-39, No at
// 42-47, on page row 13.
struct Question {
  e2e::ProgramFolder folder{std::nullopt, false};
  e2e::PtySession session;

  Question(int rows, int cols)
      : session(TEXTWIN_BOX, folder,
                {.rows = rows,
                 .cols = cols,
                 .env = {{"LANG", "C.UTF-8"}, {"ESCDELAY", "25"}},
                 .args = {"--yesno", "Go on?", "0", "0"},
                 .error_apart = true}) {
    EXPECT_TRUE(session.WaitShown()) << session.log();
  }

  int Finish() {
    const auto exit = session.WaitExit();
    EXPECT_TRUE(exit && exit->exited()) << session.log();
    e2e::ExpectTerminalGivenBack(session);
    return exit && exit->exited() ? exit->exit_status() : -1;
  }
};

TEST(BoxOnATerminal, ThePageIsCentredOnAScreenOfItsOwn) {
  Question question(30, 100);
  // The page at terminal rows 3-27, columns 11-90: the box's corner at row 12, column 41.
  EXPECT_EQ(question.session.screen().Cell(12, 41).glyph, U'╔');
  EXPECT_EQ(question.session.screen().Cell(12, 59).glyph, U'╗');
  EXPECT_NE(question.session.screen().RowText(13).find("Go on?"), std::string::npos);
  question.session.Type("\r");
  EXPECT_EQ(question.Finish(), 0);
  EXPECT_NE(question.session.log().find("\x1b[?1049h"), std::string::npos);
  EXPECT_NE(question.session.log().find("\x1b[?1049l"), std::string::npos);
  // The shell's screen, blank here, is what the terminal shows again.
  EXPECT_EQ(question.session.screen().ScreenText().find_first_not_of(" \n"), std::string::npos)
      << question.session.screen().ScreenText();
}

TEST(BoxOnATerminal, TheMouseClicksAButton) {
  struct Case {
    const char* what;
    const char* clicks;  // SGR mouse reports: press and release, at 1-based terminal cells
    int status;
  };
  const Case cases[] = {
      {"on No", "\x1b[<0;44;13M\x1b[<0;44;13m", 1},
      {"on Yes", "\x1b[<0;35;13M\x1b[<0;35;13m", 0},
      {"beside the buttons, then on No", "\x1b[<0;41;13M\x1b[<0;41;13m\x1b[<0;44;13M\x1b[<0;44;13m",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Question question(25, 80);
    question.session.Type(c.clicks);
    EXPECT_EQ(question.Finish(), c.status);
  }
}

}  // namespace
}  // namespace box
