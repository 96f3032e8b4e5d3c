// The message catalogue on the real window library: every window against its hand-made
// fixture, the error code's overprint, and the screen given back by RemoveMessage.

#include <gtest/gtest.h>

#include <string>

#include "pc/recording_host.h"
#include "reporter/reporter.h"
#include "support/screen_fixture.h"
#include "window/window.h"

namespace reporter {
namespace {

class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::TheMachine().PowerOn(3);
    textwin::ResetLibrary();
  }
  screen_fixture::Screen Page() const { return screen_fixture::FromPage(pc::TheMachine()); }

  pc::RecordingHost host_;
  MessageCatalogue catalogue_;
};

struct ScreenCase {
  MessageKind kind;
  float code;
  const char* fixture;
};

const ScreenCase kScreens[] = {
    {MessageKind::OtherErrorMessage, 62, "other_error.txt"},
    {MessageKind::ConfigMissingMessage, 53, "config_missing.txt"},
    {MessageKind::TimeoutMessage, 24, "timeout.txt"},
    {MessageKind::DiskErrorMessage, 70, "disk_error.txt"},
    {MessageKind::DiskFullMessage, 61, "disk_full.txt"},
    {MessageKind::ModemMessage, 68, "modem.txt"},
    {MessageKind::PrinterMessage, 25, "printer.txt"},
};

TEST_F(CatalogueTest, EachMessageWindowMatchesItsFixture) {
  for (const ScreenCase& c : kScreens) {
    SCOPED_TRACE(c.fixture);
    SetUp();
    catalogue_.ShowMessage(c.kind, c.code);
    EXPECT_EQ(screen_fixture::Differences(screen_fixture::LoadNamed(c.fixture), Page()), "");
    EXPECT_EQ(textwin::Library().WindowCount, 1);
  }
}

TEST_F(CatalogueTest, RestartNoticeMatchesItsFixture) {
  catalogue_.ShowRestartNotice();
  EXPECT_EQ(screen_fixture::Differences(screen_fixture::LoadNamed("restart_notice.txt"), Page()),
            "");
}

TEST_F(CatalogueTest, RestartNoticeFollowsTheRemovedMessage) {
  catalogue_.ShowMessage(MessageKind::ConfigMissingMessage, 53);
  catalogue_.RemoveMessage();
  catalogue_.ShowRestartNotice();
  EXPECT_EQ(screen_fixture::Differences(screen_fixture::LoadNamed("restart_notice.txt"), Page()),
            "");
  EXPECT_EQ(textwin::Library().WindowCount, 1);
}

// Row 21, columns 22-58 of OtherErrorMessage: the fixed line with the code's text printed
// over it from column 27 in blinking white on red (W); Y is the line's yellow on red.
TEST_F(CatalogueTest, ErrorCodeIsPrintedOverTheFixedLine) {
  struct Case {
    float code;
    std::string text;
    std::string attrs;
  };
  const Case cases[] = {
      {62, "ERROR 62 has occured.     Press <ESC>", "YYYYYWWWYYYYYYYYYYYYYYYYYYYYYYYYYYYYY"},
      {0, "ERROR 0  has occured.     Press <ESC>", "YYYYYWWYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY"},
      {-1, "ERROR-1  has occured.     Press <ESC>", "YYYYYWWYYYYYYYYYYYYYYYYYYYYYYYYYYYYYY"},
      {255, "ERROR 255has occured.     Press <ESC>", "YYYYYWWWWYYYYYYYYYYYYYYYYYYYYYYYYYYYY"},
      {1000, "ERROR 1000as occured.     Press <ESC>", "YYYYYWWWWWYYYYYYYYYYYYYYYYYYYYYYYYYYY"},
      {0.5f, "ERROR .5 has occured.     Press <ESC>", "YYYYYWWWYYYYYYYYYYYYYYYYYYYYYYYYYYYYY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code));
    SetUp();
    catalogue_.ShowMessage(MessageKind::OtherErrorMessage, c.code);
    const screen_fixture::Screen page = Page();
    std::string text;
    std::string attrs;
    for (int col = 22; col <= 58; ++col) {
      text += static_cast<char>(page.glyph(21, col));
      const uint8_t attr = page.attr(21, col);
      attrs += attr == 0x4E ? 'Y' : attr == 0xCF ? 'W' : '?';
    }
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(attrs, c.attrs);
  }
}

// On a patterned screen every window gives back exactly what was beneath it and its shadow.
TEST_F(CatalogueTest, RemoveMessageGivesBackTheScreenBeneath) {
  for (const ScreenCase& c : kScreens) {
    SCOPED_TRACE(c.fixture);
    SetUp();
    pc::Machine& machine = pc::TheMachine();
    for (int i = 0; i < pc::kPageCells; ++i) {
      const auto cell = static_cast<uint16_t>(((i * 7 % 251 + 1) << 8) | (0x21 + i % 90));
      machine.WriteWord(pc::kColorSegment, static_cast<uint16_t>(2 * i), cell);
    }
    const screen_fixture::Screen before = Page();
    catalogue_.ShowMessage(c.kind, c.code);
    EXPECT_NE(screen_fixture::Differences(before, Page()), "");
    catalogue_.RemoveMessage();
    EXPECT_EQ(screen_fixture::Differences(before, Page()), "");
    EXPECT_EQ(textwin::Library().WindowCount, 0);
  }
}

// The window is complete before ShowMessage returns: nothing is drawn afterwards, and the
// message is shown without any sound (the library's sound setting stays off).
TEST_F(CatalogueTest, ShowMessageDrawsTheWholeWindowSilently) {
  catalogue_.ShowMessage(MessageKind::TimeoutMessage, 24);
  EXPECT_EQ(host_.Count(pc::HostEvent::kBell), 0);
  EXPECT_EQ(host_.Count(pc::HostEvent::kTone), 0);
  EXPECT_EQ(host_.Count(pc::HostEvent::kSpeakerPort), 0);
  EXPECT_GT(host_.Count(pc::HostEvent::kFramePause), 0);  // it grows out of its centre
}

}  // namespace
}  // namespace reporter
