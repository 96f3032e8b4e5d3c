#include "support/run_end.h"

#include <gtest/gtest.h>

#include <thread>

#include "support/screens.h"

namespace e2e {

void PressKeyUntilEnded(PtySession& session) {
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

}  // namespace e2e
