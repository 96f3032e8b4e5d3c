// Keys typed on the terminal as a person types them: which end a wait and which do nothing.
#include <gtest/gtest.h>

#include <thread>

#include "support/pty_session.h"
#include "support/run_end.h"
#include "support/screens.h"

namespace e2e {
namespace {

// A pause longer than the Escape delay, so the next byte starts a new key.
void PauseBetweenKeys() {
  std::this_thread::sleep_for(milliseconds(150));
}

TEST(KeyWaits, AnyKeyWaitEndsWithPlainExtendedAndFunctionKeys) {
  const screen_fixture::Screen notice = screen_fixture::LoadNamed("restart_notice.txt");
  const std::pair<const char*, const char*> keys[] = {
      {"letter", "x"},           {"Enter", "\r"},
      {"Up, xterm", "\x1b[A"},   {"F1, SS3", "\x1bOP"},
      {"F1, vt220", "\x1b[11~"}, {"F12", "\x1b[24~"},
      {"Alt+x", "\x1bx"},        {"UTF-8 letter", "\xc3\xa9"},
  };
  for (const auto& [name, bytes] : keys) {
    SCOPED_TRACE(name);
    ProgramFolder folder("25");
    PtySession session(ERROR_REPORTER, folder, {.rows = 25, .cols = 80, .env = {}});
    ASSERT_TRUE(session.WaitShown());
    const size_t before_key = session.log().size();
    session.Type(bytes);
    ASSERT_TRUE(ExpectHandedOver(session, before_key).has_value());
    EXPECT_EQ(ScreenDifferences(session.screen(), notice, textwin::host::ColorMode::kAnsi16, 2),
              "");
  }
}

TEST(KeyWaits, EscapeWaitIgnoresEveryOtherKeyUntilALoneEscape) {
  const screen_fixture::Screen window = screen_fixture::LoadNamed("other_error.txt");
  ProgramFolder folder("62");
  PtySession session(ERROR_REPORTER, folder, {.rows = 25, .cols = 80, .env = {{"ESCDELAY", "25"}}});
  ASSERT_TRUE(session.WaitShown());
  const std::pair<const char*, const char*> ignored[] = {
      {"letter", "x"},         {"Enter", "\r"},          {"Up", "\x1b[A"},
      {"Left, SS3", "\x1bOD"}, {"F1", "\x1bOP"},         {"F5", "\x1b[15~"},
      {"Alt+x", "\x1bx"},      {"Ctrl+Up", "\x1b[1;5A"}, {"unknown", "\x1b[99z"},
  };
  for (const auto& [name, bytes] : ignored) {
    SCOPED_TRACE(name);
    session.Type(bytes);
    PauseBetweenKeys();
    ASSERT_TRUE(session.WaitSettled(milliseconds(200)));
    ASSERT_TRUE(session.Running());
    EXPECT_EQ(ScreenDifferences(session.screen(), window), "");
  }
  session.Type("\x1b");
  const auto report = ExpectHandedOver(session);
  ASSERT_TRUE(report.has_value());
  EXPECT_EQ(report->error_dat, "gone");
  // No restart notice after the Escape wait: the screen beneath the window is back.
  EXPECT_EQ(
      ScreenDifferences(session.screen(), BlankScreen(), textwin::host::ColorMode::kAnsi16, 2), "");
}

TEST(KeyWaits, EscapeDelayComesFromTheEnvironment) {
  // With a delay of a second, Escape and a letter 300 ms later are one key, Alt+x, which the
  // Escape wait ignores; a lone Escape counts once the second has passed.
  ProgramFolder folder("62");
  PtySession session(ERROR_REPORTER, folder,
                     {.rows = 25, .cols = 80, .env = {{"ESCDELAY", "1000"}}});
  ASSERT_TRUE(session.WaitShown());
  session.Type("\x1b");
  std::this_thread::sleep_for(milliseconds(300));
  session.Type("x");
  ASSERT_TRUE(session.WaitSettled(milliseconds(1500)));
  ASSERT_TRUE(session.Running()) << "Escape and x 300 ms apart ended the wait";
  session.Type("\x1b");
  const auto exit = session.WaitExit();
  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(exit->exit_status(), 0) << exit->Describe();
  EXPECT_TRUE(FindStandInReport(session.log()).has_value());
}

TEST(KeyWaits, KeysTypedBeforeTheWindowIsCompleteAreKept) {
  // Typed at once, before the window has finished opening: the first key ends the wait.
  ProgramFolder folder("53");
  PtySession session(ERROR_REPORTER, folder);
  session.Type("x");
  const auto exit = session.WaitExit();
  ASSERT_TRUE(exit.has_value());
  EXPECT_EQ(exit->exit_status(), 0) << exit->Describe();
  EXPECT_TRUE(FindStandInReport(session.log()).has_value()) << session.log();
}

}  // namespace
}  // namespace e2e
