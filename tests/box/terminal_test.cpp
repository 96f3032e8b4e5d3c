// textwin-box on a terminal as a script's user has it: the page centred in a larger terminal,
// on the terminal's alternate screen (the shell's screen back at the end), the mouse on, an
// input box's answer; a gauge's read of its input through a signal.
#include <gtest/gtest.h>
#include <sys/syscall.h>

#include <string>

#include "box/box_run.h"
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

// An input box gives back on standard error what was typed, byte for byte, characters the
// code page lacks included; Tab then Enter accepts, as in dialog and whiptail.
TEST(BoxOnATerminal, AnInputBoxGivesBackWhatWasTyped) {
  struct Case {
    const char* what;
    const char* typed;
    const char* answer;
    int status;
  };
  const Case cases[] = {
      {"Enter", "Łukasz€\r", "Łukasz€", 0},
      {"Tab, Enter", "Łukasz€\t\r", "Łukasz€", 0},
      {"Tab twice, Enter: Cancel", "Łukasz€\t\t\r", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    e2e::ProgramFolder folder{std::nullopt, false};
    e2e::PtySession session(TEXTWIN_BOX, folder,
                            {.env = {{"LANG", "C.UTF-8"}, {"ESCDELAY", "25"}},
                             .args = {"--inputbox", "x", "8", "40"},
                             .error_apart = true});
    ASSERT_TRUE(session.WaitShown()) << session.log();
    session.Type(c.typed);
    const auto exit = session.WaitExit();
    ASSERT_TRUE(exit && exit->exited()) << session.log();
    e2e::ExpectTerminalGivenBack(session);
    EXPECT_EQ(exit->exit_status(), c.status);
    EXPECT_EQ(session.ErrorText(), c.answer);
  }
}

// A signal whose handler returns cuts the gauge's read of its input short (EINTR); the read is
// made again and the gauge goes on. SIGFPE found ignored is such a signal: one sent with kill
// stays ignored, through a handler. The script sends it once the gauge waits in read(0, ...)
// for its first line, and gives it 60 once the signal has been taken, both as /proc says. (In
// the sanitizers' build they would take SIGFPE for their own: told not to, it stays ignored.)
TEST(BoxOnATerminal, AGaugeReadCutShortByASignalIsMadeAgain) {
  const std::string script = R"(trap '' FPE
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_sigfpe=0"
fifo=$(mktemp -u) && mkfifo "$fifo" || exit 90
"$BOX" --gauge Copying 0 0 0 < "$fifo" & box=$!
exec 3> "$fifo"
rm -f "$fifo"
tries=0
until read -r call fd rest < /proc/$box/syscall && [ "$call $fd" = ")" +
                             std::to_string(SYS_read) + R"( 0x0" ]; do
  tries=$((tries + 1)); [ $tries -lt 1000 ] || exit 91; sleep 0.01
done
kill -FPE $box
while grep -Eq '^(SigPnd|ShdPnd):.*[1-9a-f]' /proc/$box/status 2>/dev/null; do
  tries=$((tries + 1)); [ $tries -lt 2000 ] || exit 92; sleep 0.01
done
echo 60 >&3
exec 3>&-
wait $box)";
  const BoxRun run = RunBox(TEXTWIN_BOX, script, "");
  EXPECT_EQ(run.status, 0) << run.log;
  EXPECT_NE(run.log.find("60%"), std::string::npos) << "the line after the signal was read";
}

}  // namespace
}  // namespace box
