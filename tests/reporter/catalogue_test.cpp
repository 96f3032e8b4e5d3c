// The message catalogue on the real window library: every window against its hand-made
// fixture, the error code's overprint, and the screen given back by RemoveMessage.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "reporter/reporter.h"
#include "support/screen_fixture.h"
#include "textwin/pc/machine.h"
#include "textwin/pc/recording_host.h"
#include "textwin/window/window.h"

namespace reporter {
namespace {

using PageCells = std::array<uint16_t, textwin::pc::kPageCells>;

// A recording host that also keeps the page as it stood at every frame pause.
class PageRecorder : public textwin::pc::RecordingHost {
 public:
  void FramePause() override {
    textwin::pc::RecordingHost::FramePause();
    PageCells page{};
    textwin::pc::TheMachine().CopyPage(page);
    pages.push_back(page);
  }
  std::vector<PageCells> pages;
};

class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    textwin::pc::TheMachine().PowerOn(3);
    textwin::ResetLibrary();
  }
  screen_fixture::Screen Page() const {
    return screen_fixture::FromPage(textwin::pc::TheMachine());
  }

  PageRecorder host_;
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
    textwin::pc::Machine& machine = textwin::pc::TheMachine();
    for (int i = 0; i < textwin::pc::kPageCells; ++i) {
      const auto cell = static_cast<uint16_t>(((i * 7 % 251 + 1) << 8) | (0x21 + i % 90));
      machine.WriteWord(textwin::pc::kColorSegment, static_cast<uint16_t>(2 * i), cell);
    }
    const screen_fixture::Screen before = Page();
    catalogue_.ShowMessage(c.kind, c.code);
    EXPECT_NE(screen_fixture::Differences(before, Page()), "");
    catalogue_.RemoveMessage();
    EXPECT_EQ(screen_fixture::Differences(before, Page()), "");
    EXPECT_EQ(textwin::Library().WindowCount, 0);
  }
}

using textwin::Rect;

// The frames of a window (row, col, height, width) that grows out of its centre: it starts
// from the centre's bounds and each frame moves the top and bottom by one row and the sides
// by the step, width div height + 1 but at most 4 columns, until it is whole.
std::vector<Rect> FramesOutOfTheCentre(int row, int col, int height, int width) {
  const int step = std::min(width / height + 1, 4);
  int top = row + height / 2, bottom = row + height - height / 2;
  int left = col + width / 2, right = col + width - width / 2;
  std::vector<Rect> frames;
  do {
    top = std::max(top - 1, row);
    bottom = std::min(bottom + 1, row + height);
    left = std::max(left - step, col);
    right = std::min(right + step, col + width);
    frames.push_back(Rect::Spanning(top, left, bottom, right));
  } while (frames.back() != Rect{row, col, height, width});
  return frames;
}

// The cells of page in attribute attr: their bounds, and whether they fill them.
Rect CellsInAttr(const PageCells& page, uint8_t attr, bool& solid) {
  int top = 99, left = 99, bottom = 0, right = 0, count = 0;
  for (int i = 0; i < textwin::pc::kPageCells; ++i) {
    if (page[static_cast<size_t>(i)] >> 8 == attr) {
      const int row = i / textwin::pc::kColumns + 1, col = i % textwin::pc::kColumns + 1;
      top = std::min(top, row);
      left = std::min(left, col);
      bottom = std::max(bottom, row);
      right = std::max(right, col);
      ++count;
    }
  }
  if (count == 0) {
    solid = false;
    return {};
  }
  const Rect bounds{top, left, bottom - top + 1, right - left + 1};
  solid = count == bounds.rows * bounds.cols;
  return bounds;
}

// Every window of the catalogue opens with explode mode 1: at each pause the page shows the
// window's current frame, a solid rectangle in its attribute growing out of the centre, with
// the frame's shadow below and to the left of it; the last frame is the whole window.
TEST_F(CatalogueTest, EveryWindowGrowsOutOfItsCentre) {
  std::vector<std::pair<std::string, std::function<void()>>> shows;
  for (const ScreenCase& c : kScreens) {
    shows.emplace_back(c.fixture, [this, c] { catalogue_.ShowMessage(c.kind, c.code); });
  }
  shows.emplace_back("restart notice", [this] { catalogue_.ShowRestartNotice(); });
  for (const auto& [name, show] : shows) {
    SCOPED_TRACE(name);
    SetUp();
    host_.pages.clear();
    show();
    const textwin::WindowRecord& w = textwin::Library().WindowTable[1];
    ASSERT_EQ(w.Shadow, 1);
    const auto attr = static_cast<uint8_t>(w.Attr);
    const std::vector<Rect> frames = FramesOutOfTheCentre(w.Row, w.Col, w.Height, w.Width);
    ASSERT_EQ(host_.pages.size() + 1, frames.size());
    ASSERT_GE(frames.size(), 2U);
    for (size_t i = 0; i + 1 < frames.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "pause " << i);
      const Rect& want = frames[i];
      const PageCells& page = host_.pages[i];
      bool solid = false;
      EXPECT_EQ(CellsInAttr(page, attr, solid), want);
      EXPECT_TRUE(solid);
      auto cell = [&](int row, int col) {
        return page[static_cast<size_t>((row - 1) * textwin::pc::kColumns + col - 1)];
      };
      for (int r = 0; r < want.rows; ++r) {
        EXPECT_EQ(cell(want.top + 1 + r, want.left - 1), 0x8820) << "side shadow row " << r;
      }
      for (int c = 0; c < want.cols; ++c) {
        EXPECT_EQ(cell(want.top + want.rows, want.left - 1 + c), 0x8820) << "shadow column " << c;
      }
    }
  }
}

// The window is complete before ShowMessage returns: nothing is drawn afterwards, and the
// message is shown without any sound (the library's sound setting stays off).
TEST_F(CatalogueTest, ShowMessageDrawsTheWholeWindowSilently) {
  catalogue_.ShowMessage(MessageKind::TimeoutMessage, 24);
  EXPECT_EQ(host_.Count(textwin::pc::HostEvent::kBell), 0);
  EXPECT_EQ(host_.Count(textwin::pc::HostEvent::kTone), 0);
  EXPECT_EQ(host_.Count(textwin::pc::HostEvent::kSpeakerPort), 0);
  EXPECT_GT(host_.Count(textwin::pc::HostEvent::kFramePause), 0);  // it grows out of its centre
}

}  // namespace
}  // namespace reporter
