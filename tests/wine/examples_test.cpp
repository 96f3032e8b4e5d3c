// The example programs as a Windows user of the library builds them: cross-built against the
// installed Windows package (scripts/windows-examples.sh puts them under the Windows build's
// examples/), run under wine. examples/confirm on the console, read back cell by cell;
// examples/hello without a console, its screens as text and its keys from standard input.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/confirm_screens.h"
#include "support/pty_session.h"
#include "wine/console_look.h"
#include "wine/wine_run.h"

namespace wine {
namespace {

using std::chrono::milliseconds;

using confirm_screens::kNotice;

// The example's program; a failure when scripts/windows-examples.sh has not built it.
std::string Example(const std::string& name) {
  std::string exe = WindowsProgram("examples/" + name + "/" + name + ".exe");
  if (!std::filesystem::exists(exe)) {
    ADD_FAILURE() << exe << " is not built: run scripts/windows-examples.sh";
    return {};
  }
  return exe;
}

std::string TextDifferences(const vterm_emulator::Emulator& screen, int row, int col,
                            std::u32string_view glyphs, uint8_t attr) {
  return confirm_screens::TextDifferences(screen, row, col, glyphs, attr, ConsoleCellDifference);
}

void ExpectDialog(const vterm_emulator::Emulator& screen, bool yes_chosen) {
  confirm_screens::ExpectDialog(screen, yes_chosen, ConsoleCellDifference);
}

TEST(WineExamples, ConfirmOnTheConsoleMovesWithTheKeysAndEnterTakesTheChosenButton) {
  const std::string exe = Example("confirm");
  ASSERT_FALSE(exe.empty());
  WineFolder folder(std::nullopt, false);
  e2e::PtySession session(folder.Runner(exe), folder.folder(),
                          {.rows = 25, .cols = 80, .env = WineEnvironment()});
  ASSERT_TRUE(session.WaitForScreenText("Confirm", milliseconds(20000)));
  session.WaitSettled(milliseconds(300));
  {
    SCOPED_TRACE("opened");
    ExpectDialog(session.screen(), true);
  }
  const struct {
    const char* name;
    const char* bytes;
    bool yes_chosen;
  } moves[] = {{"Right", "\x1b[C", false}, {"Left", "\x1b[D", true}, {"Right", "\x1b[C", false}};
  for (const auto& move : moves) {
    SCOPED_TRACE(move.name);
    session.Type(move.bytes);
    // Wine turns the bytes into the console's key events in a process of its own, which a
    // loaded machine may keep waiting: the screen is given a few seconds to follow.
    const auto until = std::chrono::steady_clock::now() + milliseconds(5000);
    do {
      session.WaitSettled(milliseconds(200));
    } while (!confirm_screens::DialogDifferences(session.screen(), move.yes_chosen,
                                                 ConsoleCellDifference)
                  .empty() &&
             std::chrono::steady_clock::now() < until);
    ExpectDialog(session.screen(), move.yes_chosen);
  }
  session.Type("\r");
  ASSERT_TRUE(session.WaitForScreenText("Press any key", milliseconds(10000)));
  session.WaitSettled(milliseconds(300));
  EXPECT_EQ(TextDifferences(session.screen(), 12, 24, U"      Kept «Café menu.txt».", kNotice), "");
  session.Type("x");
  const auto exit = session.WaitExit(milliseconds(20000));
  ASSERT_TRUE(exit.has_value()) << "still running at the deadline";
  EXPECT_EQ(exit->exit_status(), 0) << exit->Describe();
  EXPECT_EQ(session.screen().ScreenText().find_first_not_of(" \n"), std::string::npos)
      << session.screen().ScreenText();
  EXPECT_TRUE(session.screen().cursor_visible());
}

TEST(WineExamples, HelloWithoutAConsoleWritesItsTwoScreensAsText) {
  const std::string exe = Example("hello");
  ASSERT_FALSE(exe.empty());
  WineFolder folder(std::nullopt, false);
  const e2e::PipedRun run = e2e::RunPiped(folder.Runner(exe), folder.folder(), "ab",
                                          WineEnvironment(), milliseconds(20000));
  ASSERT_TRUE(run.exit.has_value()) << "still running at the deadline";
  EXPECT_EQ(run.exit->exit_status(), 0) << run.exit->Describe() << "\n" << run.err;
  // Each screen is 25 lines: the window, then the second one on top of it.
  std::vector<std::string> lines;
  for (size_t at = 0; at < run.out.size();) {
    const size_t end = run.out.find('\n', at);
    lines.push_back(run.out.substr(at, end - at));
    at = end == std::string::npos ? run.out.size() : end + 1;
  }
  ASSERT_EQ(lines.size(), 50U) << run.out;
  const std::string frame = "                   ╔═══════════════ Hello ════════════════╗";
  EXPECT_EQ(lines[5], frame);
  EXPECT_EQ(lines[8], "                   ║ A window from the installed library. ║");
  EXPECT_EQ(lines[25 + 5], frame);
  EXPECT_NE(lines[25 + 13].find("│  A second one on top.      │"), std::string::npos)
      << lines[25 + 13];
}

}  // namespace
}  // namespace wine
