// The confirmation dialog of examples/confirm, built against the installed package, run as a
// person runs it: in a pseudo-terminal, keys typed one at a time, each once the screen before
// it has been shown, clicks as the terminal reports them, and the screen read back cell by cell.
// scripts/example-check.sh builds the example and names its program in TEXTWIN_CONFIRM_EXAMPLE;
// without it the tests fail.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/confirm_screens.h"
#include "support/look_differences.h"
#include "support/pty_session.h"
#include "support/screens.h"

namespace e2e {
namespace {

using confirm_screens::kDialog;
using confirm_screens::kNotice;
constexpr uint8_t kShadow = 0x88;

// The example's program, from the environment.
std::string ExampleProgram() {
  const char* path = std::getenv("TEXTWIN_CONFIRM_EXAMPLE");
  if (path == nullptr || !std::filesystem::exists(path)) {
    ADD_FAILURE() << "TEXTWIN_CONFIRM_EXAMPLE does not name the built example (it is "
                  << (path == nullptr ? "unset" : path) << "); run scripts/example-check.sh";
    return {};
  }
  return path;
}

// A cell as a 16-colour terminal shows it.
std::string AnsiDifference(const vterm_emulator::TermCell& seen, char32_t glyph, uint8_t attr) {
  return LookDifference(seen, glyph, attr, textwin::host::ColorMode::kAnsi16);
}

std::string TextDifferences(const vterm_emulator::Emulator& screen, int row, int col,
                            std::u32string_view glyphs, uint8_t attr) {
  return confirm_screens::TextDifferences(screen, row, col, glyphs, attr, AnsiDifference);
}

// The dialog with its shadow below and to the right.
void ExpectDialog(const vterm_emulator::Emulator& screen, bool yes_chosen) {
  confirm_screens::ExpectDialog(screen, yes_chosen, AnsiDifference);
  for (int row = 11; row <= 18; ++row) {
    EXPECT_EQ(TextDifferences(screen, row, 63, U" ", kShadow), "") << "side shadow";
  }
  EXPECT_EQ(TextDifferences(screen, 18, 20, std::u32string(44, U' '), kShadow), "") << "shadow";
  EXPECT_EQ(TextDifferences(screen, 10, 63, U" ", 0x07), "") << "no shadow above the side";
}

// The answer, 5 x 36, centred: rows 11-15, columns 23-58.
void ExpectAnswer(const vterm_emulator::Emulator& screen, std::u32string_view line) {
  EXPECT_EQ(TextDifferences(screen, 11, 23, U"┌──────────────────────────────────┐", kNotice), "");
  EXPECT_EQ(TextDifferences(screen, 12, 24, line, kNotice), "");
  EXPECT_EQ(TextDifferences(screen, 14, 34, U"Press any key", 0x71), "");
  EXPECT_EQ(TextDifferences(screen, 15, 23, U"└──────────────────────────────────┘", kNotice), "");
}

TEST(ConfirmExample, ButtonsMoveWithTheKeysAndEnterTakesTheChosenOne) {
  const std::string program = ExampleProgram();
  ASSERT_FALSE(program.empty());
  ProgramFolder folder(std::nullopt, /*with_main_application=*/false);
  PtySession session(program, folder);
  ASSERT_TRUE(session.WaitShown());
  {
    SCOPED_TRACE("opened");
    ExpectDialog(session.screen(), true);
  }
  const struct {
    const char* name;
    const char* bytes;
    bool yes_chosen;
  } moves[] = {
      {"Right", "\x1b[C", false}, {"Tab", "\t", true},        {"Shift+Tab", "\x1b[Z", false},
      {"Left", "\x1b[D", true},   {"Right", "\x1b[C", false},
  };
  for (const auto& move : moves) {
    SCOPED_TRACE(move.name);
    session.Type(move.bytes);
    ASSERT_TRUE(session.WaitSettled());
    ExpectDialog(session.screen(), move.yes_chosen);
  }
  session.Type("\r");
  ASSERT_TRUE(session.WaitForScreenText("Press any key"));
  ASSERT_TRUE(session.WaitSettled());
  ExpectAnswer(session.screen(), U"      Kept «Café menu.txt».");
  EXPECT_EQ(TextDifferences(session.screen(), 10, 19, U" ", 0x07), "") << "the dialog is gone";

  session.Type("x");
  const auto exit = session.WaitExit();
  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(exit->exit_status(), 0) << exit->Describe();
  EXPECT_EQ(ScreenDifferences(session.screen(), BlankScreen()), "");
  EXPECT_TRUE(pty::SameModes(session.modes_before(), session.ModesNow()))
      << "terminal not restored";
}

TEST(ConfirmExample, ShortcutsAnswerAtOnce) {
  const std::string program = ExampleProgram();
  ASSERT_FALSE(program.empty());
  const struct {
    const char* name;
    const char* bytes;
    std::u32string_view answer;
  } cases[] = {
      {"Enter on Yes", "\r", U"     Deleted «Café menu.txt»."},
      {"y", "y", U"     Deleted «Café menu.txt»."},
      {"N", "N", U"      Kept «Café menu.txt»."},
      {"Escape", "\x1b", U"      Kept «Café menu.txt»."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFolder folder(std::nullopt, /*with_main_application=*/false);
    PtySession session(program, folder);
    ASSERT_TRUE(session.WaitShown());
    session.Type(c.bytes);
    ASSERT_TRUE(session.WaitForScreenText("Press any key"));
    ASSERT_TRUE(session.WaitSettled());
    ExpectAnswer(session.screen(), c.answer);
    session.Type(" ");
    const auto exit = session.WaitExit();
    ASSERT_TRUE(exit.has_value());
    EXPECT_EQ(exit->exit_status(), 0) << exit->Describe();
  }
}

// The bytes a terminal sends for a left button going down (press) or up at a cell, in the SGR
// form the example turns on.
std::string LeftButton(bool press, int row, int col) {
  return "\x1b[<0;" + std::to_string(col) + ";" + std::to_string(row) + (press ? "M" : "m");
}
std::string Click(int row, int col) {
  return LeftButton(true, row, col) + LeftButton(false, row, col);
}

// The buttons on the page: [ Yes ] at columns 31-37 and [ No ] at 44-49 of row 15.
TEST(ConfirmExample, AClickOnAButtonTakesIt) {
  const std::string program = ExampleProgram();
  ASSERT_FALSE(program.empty());
  const struct {
    const char* name;
    std::string bytes;
    std::u32string_view answer;
  } cases[] = {
      {"No, at its first cell", Click(15, 44), U"      Kept «Café menu.txt»."},
      {"No, at its last cell", Click(15, 49), U"      Kept «Café menu.txt»."},
      {"Yes, with No chosen by key", "\x1b[C" + Click(15, 37), U"     Deleted «Café menu.txt»."},
      {"Yes, at its first cell", Click(15, 31), U"     Deleted «Café menu.txt»."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFolder folder(std::nullopt, /*with_main_application=*/false);
    PtySession session(program, folder);
    ASSERT_TRUE(session.WaitShown());
    session.Type(c.bytes);
    ASSERT_TRUE(session.WaitForScreenText("Press any key"));
    ASSERT_TRUE(session.WaitSettled());
    ExpectAnswer(session.screen(), c.answer);
    session.Type(" ");
    const auto exit = session.WaitExit();
    ASSERT_TRUE(exit.has_value());
    EXPECT_EQ(exit->exit_status(), 0) << exit->Describe();
    EXPECT_TRUE(pty::SameModes(session.modes_before(), session.ModesNow()))
        << "terminal not restored";
  }
}

// A press chooses the button under it, but only a release on the same button takes it; clicks
// beside the buttons, and with another button, do nothing.
TEST(ConfirmExample, OnlyAPressAndAReleaseOnOneButtonTakeIt) {
  const std::string program = ExampleProgram();
  ASSERT_FALSE(program.empty());
  ProgramFolder folder(std::nullopt, /*with_main_application=*/false);
  PtySession session(program, folder);
  ASSERT_TRUE(session.WaitShown());
  const struct {
    const char* name;
    std::string bytes;
    bool yes_chosen;
  } moves[] = {
      {"beside No", Click(15, 50), true},
      {"between the buttons", Click(15, 40), true},
      {"on the row above No", Click(14, 45), true},
      {"the right button on No", "\x1b[<2;45;15M\x1b[<2;45;15m", true},
      {"pressed on No, released beside it", LeftButton(true, 15, 45) + LeftButton(false, 12, 30),
       false},
      {"pressed on Yes, released on No", LeftButton(true, 15, 33) + LeftButton(false, 15, 45),
       true},
  };
  for (const auto& move : moves) {
    SCOPED_TRACE(move.name);
    session.Type(move.bytes);
    ASSERT_TRUE(session.WaitSettled());
    ExpectDialog(session.screen(), move.yes_chosen);
  }
  session.Type("\r");
  ASSERT_TRUE(session.WaitForScreenText("Press any key"));
  ASSERT_TRUE(session.WaitSettled());
  ExpectAnswer(session.screen(), U"     Deleted «Café menu.txt».");
  session.Type("x");
  const auto exit = session.WaitExit();
  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(exit->exit_status(), 0) << exit->Describe();
}

}  // namespace
}  // namespace e2e
