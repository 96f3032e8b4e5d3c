// One text mode for both systems: without a console, textwin-demo.exe under wine writes byte
// for byte what the POSIX build's textwin-demo writes without a terminal for the same keys,
// its screens alone and followed by their attributes (TEXTWIN_TEXT_ATTRIBUTES).
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/pty_session.h"
#include "wine/wine_run.h"

namespace wine {
namespace {

using std::chrono::milliseconds;

TEST(WineTextMode, TheDemoWritesWhatThePosixDemoWritesForTheSameKeys) {
  struct Case {
    const char* name;
    const char* attributes;  // TEXTWIN_TEXT_ATTRIBUTES; nullptr: unset
    const char* keys;
  };
  const Case cases[] = {
      {"the whole tour with the attributes", "1", "           "},
      {"two pages, then Escape", nullptr, "  \x1b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const e2e::EnvChanges env = {
        {"TEXTWIN_TEXT_ATTRIBUTES",
         c.attributes != nullptr ? std::optional<std::string>(c.attributes) : std::nullopt}};
    WineFolder folder(std::nullopt, false);
    const e2e::PipedRun windows = e2e::RunPiped(folder.Runner(DemoExe()), folder.folder(), c.keys,
                                                WineEnvironment(env), milliseconds(30000));
    const e2e::PipedRun posix =
        e2e::RunPiped(TEXTWIN_DEMO, folder.folder(), c.keys, env, milliseconds(30000));
    ASSERT_TRUE(windows.exit.has_value()) << "still running at the deadline";
    ASSERT_TRUE(posix.exit.has_value());
    EXPECT_EQ(windows.exit->exit_status(), 0) << windows.exit->Describe() << "\n" << windows.err;
    EXPECT_EQ(posix.exit->exit_status(), 0) << posix.exit->Describe();
    EXPECT_NE(posix.out.find(c.attributes != nullptr ? "\nattributes " : "Space/Enter: next"),
              std::string::npos)
        << posix.out;
    EXPECT_EQ(windows.out, posix.out);
    EXPECT_EQ(windows.err, posix.err);
  }
}

}  // namespace
}  // namespace wine
