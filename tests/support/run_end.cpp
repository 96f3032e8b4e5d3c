/*
 * Drives a PtySession to its end and turns a wrong ending into gtest failures. Checks of the log
 * and of the restored terminal follow WaitExit, which also reads the output still on its way. An
 * ASSERT_ that fails leaves only the helper, so the calling test goes on.
 */
#include "support/run_end.h"

#include <gtest/gtest.h>

#include <thread>

#include "support/screens.h"

namespace e2e {

void PressKeyUntilEnded(PtySession& session) {
  // An attempt lasts about a second: 600 ms asleep, then up to 40 pumps of at most 10 ms. After
  // ten attempts the loop gives up without a failure; ExpectFatalStop's WaitExit then deals with a
  // program still running.
  for (int attempt = 0; attempt < 10 && session.Running(); ++attempt) {
    std::this_thread::sleep_for(milliseconds(600));
    session.Type("x");
    for (int tick = 0; tick < 40 && session.Running(); ++tick) {
      session.Pump(milliseconds(10));
    }
  }
}

void ExpectTerminalGivenBack(const PtySession& session) {
  EXPECT_TRUE(pty::SameModes(session.modes_before(), session.ModesNow()));
  EXPECT_TRUE(EndsWith(session.log(), "\x1b[?25h", "\x1b[?25l")) << "cursor left hidden";
  EXPECT_TRUE(EndsWith(session.log(), "\x1b[?7h", "\x1b[?7l")) << "auto-wrap left off";
  EXPECT_TRUE(session.screen().cursor_visible());
}

void ExpectFatalStop(PtySession& session, std::string_view message) {
  ASSERT_TRUE(session.WaitForScreenText(kHitAnyKey)) << session.screen().ScreenText();
  EXPECT_TRUE(session.screen().ShowsText(message)) << session.screen().ScreenText();
  PressKeyUntilEnded(session);
  const auto exit = session.WaitExit();
  ASSERT_TRUE(exit.has_value()) << "still running at the deadline";
  EXPECT_EQ(exit->exit_status(), 1) << exit->Describe();
  EXPECT_FALSE(FindStandInReport(session.log()).has_value()) << "the main application started";
}

std::optional<StandInReport> ExpectHandedOver(PtySession& session, size_t log_from) {
  const auto exit = session.WaitExit();
  // ASSERT_ macros need a function returning void, hence ADD_FAILURE and an explicit return.
  if (!exit.has_value()) {
    ADD_FAILURE() << "still running at the deadline";
    return std::nullopt;
  }
  EXPECT_EQ(exit->exit_status(), 0) << exit->Describe();
  auto report = FindStandInReport(session.log());
  if (!report.has_value()) {
    ADD_FAILURE() << "the main application did not start: " << session.log().substr(log_from);
    return std::nullopt;
  }
  EXPECT_EQ(report->pid, session.pid()) << "the main application in the program's place";
  return report;
}

void ExpectDeathBySignal(PtySession& session, int signo, const char* typed) {
  ASSERT_FALSE(pty::SameModes(session.modes_before(), session.ModesNow())) << "not in raw mode";
  if (typed != nullptr) {
    session.Type(typed);
  } else {
    session.Signal(signo);
  }
  const auto exit = session.WaitExit();
  ASSERT_TRUE(exit.has_value()) << "still running at the deadline";
  EXPECT_TRUE(exit->signalled()) << exit->Describe();
  EXPECT_EQ(exit->signal(), signo) << exit->Describe();
  ExpectTerminalGivenBack(session);
}

}  // namespace e2e
