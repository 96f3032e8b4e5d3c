// textwin-demo.exe under wine, run to its end: on the console (a pseudo-terminal read back
// through the emulator), Space after each screen; and without a console, its keys through a
// pipe and every screen that waits written as text. Both show every page in order, and the
// chosen pages as the demo's fixtures have them.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "support/demo_fixture.h"
#include "support/pty_session.h"
#include "wine/wine_run.h"

namespace wine {
namespace {

using std::chrono::milliseconds;

// The headers of the screens the tour waits on: WinClear and the stack wait twice.
const std::vector<std::string> kPages = {"1/9", "2/9", "3/9", "4/9", "5/9", "5/9",
                                         "6/9", "7/9", "8/9", "9/9", "9/9"};

struct Chosen {
  size_t screen;
  const char* fixture;
};
const Chosen kChosen[] = {
    {0, "frames.txt"}, {3, "text.txt"}, {5, "after_clear.txt"}, {10, "stack_removed.txt"}};

void ExpectTour(const std::vector<std::string>& screens) {
  ASSERT_EQ(screens.size(), kPages.size());
  for (size_t i = 0; i < kPages.size(); ++i) {
    const std::string header = screens[i].substr(0, screens[i].find('\n'));
    EXPECT_TRUE(header.starts_with(kPages[i] + " ")) << "screen " << i << ": " << header;
    EXPECT_TRUE(header.ends_with("Space/Enter: next  Esc: quit")) << header;
  }
  for (const Chosen& c : kChosen) {
    EXPECT_EQ(screens[c.screen], demo_test::Fixture(c.fixture)) << c.fixture;
  }
}

TEST(WineDemo, OnTheConsoleSpaceTakesItThroughEveryPageToItsEnd) {
  WineFolder folder(std::nullopt, false);
  e2e::PtySession session(folder.Runner(DemoExe()), folder.folder(),
                          {.rows = 25, .cols = 80, .env = WineEnvironment()});
  std::vector<std::string> screens;
  const auto until = std::chrono::steady_clock::now() + milliseconds(60000);
  while (session.Running() && std::chrono::steady_clock::now() < until) {
    // A page is complete once its animations are over and nothing more arrives; then the
    // next key. The tour ends after the last.
    if (!session.screen().ShowsText("Space/Enter: next") ||
        (!screens.empty() && session.screen().ScreenText() == screens.back())) {
      session.Pump(milliseconds(10));
      continue;
    }
    session.WaitSettled(milliseconds(400));
    screens.push_back(session.screen().ScreenText());
    session.Type(" ");
  }
  const auto exit = session.WaitExit(milliseconds(20000));
  ASSERT_TRUE(exit.has_value()) << "still running at the deadline";
  EXPECT_EQ(exit->exit_status(), 0) << exit->Describe();
  ExpectTour(screens);
  // The end: the screen cleared, the console's cursor shown again.
  EXPECT_EQ(session.screen().ScreenText().find_first_not_of(" \n"), std::string::npos)
      << session.screen().ScreenText();
  EXPECT_TRUE(session.screen().cursor_visible());
}

TEST(WineDemo, WithoutAConsoleEveryScreenThatWaitsIsWrittenAsText) {
  WineFolder folder(std::nullopt, false);
  const e2e::PipedRun run =
      e2e::RunPiped(folder.Runner(DemoExe()), folder.folder(), std::string(kPages.size(), ' '),
                    WineEnvironment(), milliseconds(30000));
  ASSERT_TRUE(run.exit.has_value()) << "still running at the deadline";
  EXPECT_EQ(run.exit->exit_status(), 0) << run.exit->Describe() << "\n" << run.err;
  std::vector<std::string> screens;
  std::istringstream lines(run.out);
  std::string line;
  std::string screen;
  int count = 0;
  while (std::getline(lines, line)) {
    screen += line + "\n";
    if (++count % 25 == 0) {
      screens.push_back(screen);
      screen.clear();
    }
  }
  EXPECT_EQ(screen, "") << "a partial screen";
  ExpectTour(screens);
}

}  // namespace
}  // namespace wine
