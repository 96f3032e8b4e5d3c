// textwin-box on a terminal as a script's user has it: the page centred in a larger terminal,
// on the terminal's alternate screen (the shell's screen back at the end), the mouse on, an
// input box's answer; a gauge's read of its input through a signal.
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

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

// Text beyond the code page on the terminal (libvterm): the title, the text and what is typed
// into the field show as written, a wide character over two cells; the answer is the bytes
// typed. (libvterm 0.1.4 takes 😀 as two cells, as the library does.)
TEST(BoxOnATerminal, TextBeyondTheCodePageIsShownAndTypedIn) {
  e2e::ProgramFolder folder{std::nullopt, false};
  e2e::PtySession session(TEXTWIN_BOX, folder,
                          {.env = {{"LANG", "C.UTF-8"}, {"ESCDELAY", "25"}},
                           .args = {"--title", "Überschrift ✓", "--inputbox",
                                    "中文 Ελληνικά Русский e\u0301 😀", "10", "50"},
                           .error_apart = true});
  ASSERT_TRUE(session.WaitShown()) << session.log();
  const auto shows = [&](const std::string& text) {
    for (int row = 1; row <= 25; ++row) {
      if (session.screen().RowCharacters(row).find(text) != std::string::npos) {
        return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(shows("Überschrift ✓"));
  EXPECT_TRUE(shows("中文 Ελληνικά Русский e\u0301 😀"));
  const std::string typed = "Łukasz€中文😀ж";
  session.Type(typed);
  ASSERT_TRUE(session.WaitSettled());
  EXPECT_TRUE(shows(typed));
  session.Type("\r");
  const auto exit = session.WaitExit();
  ASSERT_TRUE(exit && exit->exited()) << session.log();
  EXPECT_EQ(exit->exit_status(), 0);
  EXPECT_EQ(session.ErrorText(), typed);
}

// The same in tmux, which gives characters their widths by the C library (wcwidth): typed in
// by send-keys -l, read back by capture-pane as UTF-8 text, the answer written to a file.
std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
      out.append(buffer, n);
    }
    pclose(pipe);
  }
  return out;
}

TEST(BoxInTmux, TextBeyondTheCodePageIsShownAndTypedIn) {
  constexpr const char* kTmux = "/usr/bin/tmux";
  ASSERT_EQ(access(kTmux, X_OK), 0) << kTmux << " is missing: run scripts/install-deps.sh";
  const e2e::ProgramFolder folder{std::nullopt, false};
  const std::filesystem::path& dir = folder.path();
  {
    std::ofstream script(dir / "run");
    script << "#!/bin/sh\nLANG=C.UTF-8 ESCDELAY=25 exec " << TEXTWIN_BOX
           << " --title 'Łódź ✓' --inputbox '日本語のテキスト Ωμέγα Щука' 10 50 2>answer\n";
  }
  std::filesystem::permissions(dir / "run", std::filesystem::perms::owner_all);
  const std::string tmux = std::string(kTmux) + " -u -S '" + (dir / "sock").string() + "' ";
  Shell(tmux + "-f /dev/null new-session -d -x 80 -y 25 -c '" + dir.string() + "' '" +
        (dir / "run").string() + "'");
  const auto capture = [&] { return Shell(tmux + "capture-pane -p"); };
  const auto wait_for = [&](const std::string& text) {
    std::string shown;
    for (int i = 0; i < 100; ++i) {
      shown = capture();
      if (shown.find(text) != std::string::npos) {
        return shown;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return shown;
  };
  std::string shown = wait_for("Ωμέγα");
  EXPECT_NE(shown.find("Łódź ✓"), std::string::npos) << shown;
  EXPECT_NE(shown.find("日本語のテキスト Ωμέγα Щука"), std::string::npos) << shown;
  const std::string typed = "Überschrift中文€";
  Shell(tmux + "send-keys -l '" + typed + "'");
  shown = wait_for(typed);
  EXPECT_NE(shown.find(typed), std::string::npos) << shown;
  Shell(tmux + "send-keys Enter");
  std::string answer;
  for (int i = 0; i < 100 && answer.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::ifstream in(dir / "answer");
    std::ostringstream text;
    text << in.rdbuf();
    answer = text.str();
  }
  Shell(tmux + "kill-server");
  EXPECT_EQ(answer, typed);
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
