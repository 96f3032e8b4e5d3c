// Extreme arguments through the whole library: nothing may crash, write outside the video
// memory it addresses, or leave a trace on the page once every window is removed again.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "support/window_page.h"
#include "textwin/pc/machine.h"
#include "textwin/pc/recording_host.h"
#include "textwin/window/window.h"

namespace {

using textwin::Library;

// Runs the window calls with arguments at and beyond the ends of the page and of the 16-bit range,
// and compares memory before and after. The fixture powers the machine on in the mode given as
// parameter, resets the library and paints a patterned page, so that a cell not put back shows up.
// Three of the tests build lists of WindowArgs and pass them to OpenAndRemoveAll, which checks the
// page after each batch and the whole megabyte at the end. The last test writes text instead and
// sets the library's WindowCount by hand, so the count must be put back before the windows are
// removed.
struct WindowArgs {
  int row, col, height, width, attr, frame, shadow, explode;
};

const int kPositions[] = {-32768, -1000, -1, 0, 1, 2, 24, 25, 26, 79, 80, 81, 1000, 32767};
const int kSizes[] = {-32768, -100, -1, 0, 1, 2, 3, 24, 25, 26, 79, 80, 81, 200, 32767};
const int kAttrs[] = {-32768, -1, 0, 0x08, 0x1A, 255, 256, 32767};

// A snapshot of the machine's memory in the given linear range.
std::vector<uint8_t> Memory(uint32_t first, uint32_t end) {
  std::vector<uint8_t> bytes;
  bytes.reserve(end - first);
  const textwin::pc::Machine& machine = textwin::pc::TheMachine();
  // The linear address is split into segment and offset: 0xB8123 is read as segment 0xB812, offset
  // 3. The highest address, 0xFFFFF, gives segment 0xFFFF, which still fits 16 bits; `end` itself
  // is not read.
  for (uint32_t a = first; a < end; ++a) {
    bytes.push_back(
        machine.ReadByte(static_cast<uint16_t>(a >> 4), static_cast<uint16_t>(a & 0xF)));
  }
  return bytes;
}

std::vector<uint8_t> AllMemory() {
  return Memory(0, 0x100000);
}

using window_test::CurrentPage;
using window_test::Page;

void PaintBackground(uint16_t segment) {
  for (int i = 0; i < textwin::pc::kPageCells; ++i) {
    // Cell 1 gets character 0x28 with attribute 0, cell 13 gets 0x1A with attribute 3. The other
    // characters run from 0x21 to 0x7A, so 0x1A comes only from the first branch.
    const auto character = static_cast<uint8_t>(i % 13 == 0 ? 0x1A : 0x21 + (i * 7) % 90);
    const auto attr = static_cast<uint8_t>(i % 9 == 0 ? 0x08 : (i / 4) % 0xFF);
    textwin::pc::TheMachine().WriteWord(segment, static_cast<uint16_t>(2 * i),
                                        static_cast<uint16_t>(attr << 8 | character));
  }
}

class ExtremesTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    // Power-on comes first because ActiveSegment is asked afterwards and must answer for the mode
    // under test.
    textwin::pc::TheMachine().PowerOn(GetParam());
    textwin::ResetLibrary();
    PaintBackground(textwin::pc::TheMachine().ActiveSegment());
  }

  static void Open(const WindowArgs& a) {
    int16_t frame = static_cast<int16_t>(a.frame);
    textwin::WinOpen(static_cast<int16_t>(a.row), static_cast<int16_t>(a.col),
                     static_cast<int16_t>(a.height), static_cast<int16_t>(a.width),
                     static_cast<int16_t>(a.attr), frame, static_cast<int16_t>(a.shadow),
                     static_cast<int16_t>(a.explode));
  }

  // Opens the windows in batches of a few and removes each batch again: the page must be
  // back as it was after every batch, and the rest of memory untouched at the end.
  static void OpenAndRemoveAll(const std::vector<WindowArgs>& windows) {
    // The ASSERT lines return from this function only, so a caller goes on after a failure here.
    const std::vector<uint8_t> before = AllMemory();
    const Page page = CurrentPage();
    constexpr size_t kBatch = 5;
    for (size_t first = 0; first < windows.size(); first += kBatch) {
      const size_t end = std::min(windows.size(), first + kBatch);
      for (size_t i = first; i < end; ++i) {
        Open(windows[i]);
      }
      // WinRemove takes no argument, so the loop only counts: one removal for each open, however
      // odd the window's size was.
      for (size_t i = first; i < end; ++i) {
        textwin::WinRemove();
      }
      ASSERT_EQ(Library().WindowCount, 0);
      ASSERT_EQ(CurrentPage(), page) << "page changed by the windows from number " << first;
    }
    // Comparing into a bool keeps the bytes themselves out of the failure message.
    const bool same = AllMemory() == before;
    EXPECT_TRUE(same) << "memory outside the page changed";
  }

  textwin::pc::RecordingHost host_;
};

TEST_P(ExtremesTest, PositionsAndSizes) {
  std::vector<WindowArgs> windows;
  int shadow = -1;
  for (const int position : kPositions) {
    for (const int size : kSizes) {
      // The three windows stretch rows only, columns only, and then both at once.
      windows.push_back({position, 30, size, 20, 0x1F, 1, shadow, 0});
      windows.push_back({10, position, 5, size, 0x2E, 2, shadow, 1});
      windows.push_back({position, position, size, size, 0x4F, 3, shadow, 4});
      // Shadow runs from -1 to 9 and starts over. Its 11 values don't divide the 15 sizes, so a
      // size meets a different shadow at the next position.
      shadow = shadow == 9 ? -1 : shadow + 1;
    }
  }
  OpenAndRemoveAll(windows);
}

TEST_P(ExtremesTest, FrameStylesShadowsAndAttributes) {
  std::vector<WindowArgs> windows;
  std::vector<int> frames;
  for (int f = -1; f <= 300; ++f) {
    frames.push_back(f);
  }
  frames.insert(frames.end(), {32767, -32768, -300});
  int i = 0;
  for (const int frame : frames) {
    // The remainders make the fields vary at different rates. At i = 25 the window is at row 7,
    // column 27, 3 high and 15 wide, with frame 24 and shadow 2. At i = 19 it covers rows 21 to
    // 27, past the page's bottom.
    windows.push_back(
        {2 + i % 20, 2 + i % 60, 3 + i % 5, 5 + i % 15, kAttrs[i % 8], frame, -1 + i % 11, 0});
    ++i;
  }
  for (int shadow = -1; shadow <= 9; ++shadow) {
    // A window filling the page, then one ending at the top right corner and one at the bottom
    // left, leave a shadow little or no room on some side.
    windows.push_back({1, 1, 25, 80, 0x70, 1, shadow, 0});
    windows.push_back({1, 70, 3, 11, 0x70, 2, shadow, 0});
    windows.push_back({23, 1, 3, 10, 0x70, 2, shadow, 0});
  }
  OpenAndRemoveAll(windows);
}

TEST_P(ExtremesTest, ExplodeModesWithAndWithoutSnowCheck) {
  std::vector<WindowArgs> windows;
  std::vector<int> modes;
  for (int m = -1; m <= 100; ++m) {
    modes.push_back(m);
  }
  modes.insert(modes.end(), {32767, -32768});
  for (const int mode : modes) {
    // The remainder keeps the sign of mode: -32768 gives height 11, width 22 and shadow -3.
    windows.push_back({3, 5, 12 + mode % 7, 30 + mode % 13, 0x1E, 1, mode % 5, mode});
    windows.push_back({1, 1, 25, 80, 0x1E, 0, 0, mode});
  }
  OpenAndRemoveAll(windows);
  Library().SnowCheck = 1;
  // Two windows were added per mode, so the first 24 are modes -1 to 10.
  windows.resize(24);
  OpenAndRemoveAll(windows);
}

TEST_P(ExtremesTest, TextAtExtremePositionsStaysInTheVideoSegment) {
  const uint32_t segment_start = uint32_t{textwin::pc::TheMachine().ActiveSegment()} << 4;
  const uint32_t segment_end = segment_start + 0x10000;
  const std::vector<uint8_t> low = Memory(0, segment_start);
  const std::vector<uint8_t> high = Memory(segment_end, 0x100000);

  const std::string texts[] = {"", "x", std::string(300, 'y')};
  const std::string past_the_segment(66000, '\xB1');  // wraps once round the whole segment
  const int offsets[] = {-32768, -81, -1, 0, 1, 25, 80, 32767};
  const std::vector<WindowArgs> windows = {
      {1, 1, 25, 80, 0x1F, 1, 0, 0},
      {-32768, -32768, -32768, -32768, -1, -1, -1, -1},
      {32767, 32767, 32767, 32767, 0, 0, 9, 100},
      {10, 10, 0, 0, 0x70, 433, 3, 2},
      {5, 5, 1, 1, 0x4E, 0, 4, 0},
  };
  for (const WindowArgs& w : windows) {
    Open(w);
  }
  // This is a copy, not a reference, so the later comparison can detect a changed entry.
  const auto table = Library().WindowTable;
  // Each window in turn as the top one, and then none at all.
  for (int top = static_cast<int>(windows.size()); top >= 0; --top) {
    // Only the count is lowered; the windows stay open and their table entries must survive for
    // the removals below.
    Library().WindowCount = static_cast<int16_t>(top);
    for (const std::string& text : texts) {
      for (const int r : offsets) {
        const auto row = static_cast<int16_t>(r);
        textwin::WinCenter(row, text);
        textwin::WinCenterColor(row, -1, text);
        textwin::WinTitle(row, text);
        for (const int c : offsets) {
          const auto col = static_cast<int16_t>(c);
          // The offset c serves as both column and attribute.
          textwin::WinPrint(row, col, static_cast<int16_t>(c), text);
          textwin::WinPrintText(row, col, text);
        }
      }
      for (int16_t position = -1; position <= 10; ++position) {
        textwin::WinTitle(position, text);
      }
    }
    textwin::WinPrint(-32768, 32767, 0x1F, past_the_segment);
    textwin::WinPrintText(32767, -32768, past_the_segment);
    textwin::WinCenter(0, past_the_segment);
    textwin::WinCenterColor(32767, 0x70, past_the_segment);
    for (int16_t position = 1; position <= 8; ++position) {
      textwin::WinTitle(position, past_the_segment);
    }
    textwin::WinClear();
  }
  EXPECT_EQ(Library().WindowTable, table);
  // With the count back at five, the removals can work down through all the windows opened above.
  Library().WindowCount = static_cast<int16_t>(windows.size());
  for (size_t i = 0; i < windows.size(); ++i) {
    textwin::WinRemove();
  }
  EXPECT_TRUE(Memory(0, segment_start) == low);
  EXPECT_TRUE(Memory(segment_end, 0x100000) == high);
  // The processor's interrupt flag is not part of the memory compared above, so it needs its own
  // check.
  EXPECT_TRUE(textwin::pc::TheMachine().InterruptsEnabled());
}

INSTANTIATE_TEST_SUITE_P(ColourAndMonochrome, ExtremesTest, ::testing::Values(3, 7),
                         [](const testing::TestParamInfo<int>& info) {
                           // The suffix names the mode, as in Mode3 and Mode7; test names must be
                           // unique and made of letters, digits or underscores.
                           return "Mode" + std::to_string(info.param);
                         });

}  // namespace
