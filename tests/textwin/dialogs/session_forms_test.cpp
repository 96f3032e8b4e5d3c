// The newer dialogs' one-call forms on a session over a pseudo-terminal: the info box drawn and
// shown at once with the program going on, the pause ending on its own through the session's
// timed waits, the viewer ended by a key typed at the terminal.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "support/pty_pair.h"
#include "support/screen_fixture.h"
#include "support/terminal_mirror.h"
#include "textwin/dialogs/dialogs.h"
#include "textwin/host/session.h"
#include "textwin/window/window.h"

namespace {

namespace dialogs = textwin::dialogs;
using std::chrono::milliseconds;

class SessionFormsTest : public ::testing::Test {
 protected:
  SessionFormsTest() : session_(host_test::TerminalDeviceOn(pty_.slave(), false)) {
    textwin::ResetLibrary();
    pty_.Read(50, 2000);  // what the session sent on starting
  }

  pty::Pair pty_;
  textwin::host::Session session_;
};

TEST_F(SessionFormsTest, AnInfoBoxIsShownAtOnceAndStaysOpen) {
  const std::unique_ptr<dialogs::InfoBox> info =
      dialogs::ShowInfo(session_, {.title = "Wait", .text = "Copying the files..."});
  ASSERT_TRUE(info->is_open());
  EXPECT_EQ(screen_fixture::Differences(
                screen_fixture::Load(std::string(TEST_FIXTURE_DIR) + "/dialogs/info.txt"),
                screen_fixture::FromPage(session_.machine())),
            "");
  // Shown without a wait: its text is on its way to the terminal already.
  EXPECT_NE(pty_.Read(100, 2000).find("Copying the files..."), std::string::npos);
  info->Close();
  EXPECT_EQ(textwin::Library().WindowCount, 0);
}

TEST_F(SessionFormsTest, APauseEndsWithItsFirstButtonWhenTheTimeIsOver) {
  const auto start = std::chrono::steady_clock::now();
  const dialogs::Outcome outcome = dialogs::ShowPause(session_, {.text = "Wait.", .seconds = 1});
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(outcome, (dialogs::Outcome{dialogs::Ending::kButton, 0}));
  EXPECT_GE(took, milliseconds(1000));
  EXPECT_EQ(textwin::Library().WindowCount, 0);
}

TEST_F(SessionFormsTest, APauseEndsWithAKeyTypedMeanwhile) {
  pty_.Type("\x1b[C\r");  // Right, Enter: Cancel
  const dialogs::Outcome outcome = dialogs::ShowPause(session_, {.text = "Wait.", .seconds = 60});
  EXPECT_EQ(outcome, (dialogs::Outcome{dialogs::Ending::kButton, 1}));
}

TEST_F(SessionFormsTest, TheViewerEndsWithEnter) {
  const std::filesystem::path path =
      std::filesystem::path(::testing::TempDir()) / "session_forms_notes.txt";
  std::ofstream(path) << "one\ntwo\n";
  pty_.Type("j\r");
  EXPECT_EQ(dialogs::ViewFile(session_, {.path = path.string()}),
            (dialogs::Outcome{dialogs::Ending::kButton, 0}));
  std::filesystem::remove(path);
  EXPECT_THROW(dialogs::ViewFile(session_, {.path = path.string()}), dialogs::FileError);
}

}  // namespace
