#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/window_page.h"
#include "textwin/pc/machine.h"
#include "textwin/pc/recording_host.h"
#include "textwin/window/window.h"

namespace {

using textwin::Library;
using textwin::WindowRecord;
using textwin::pc::HostEvent;
using window_test::CellAt;
using window_test::CurrentPage;
using window_test::Page;

// The characters of row 25 from column first to last.
std::string StatusText(int first, int last) {
  std::string text;
  for (int col = first; col <= last; ++col) {
    text += static_cast<char>(CellAt(25, col) & 0xFF);
  }
  return text;
}

// Fills the page with a pattern that packs poorly and holds both marker bytes.
void PaintBackground() {
  textwin::pc::Machine& machine = textwin::pc::TheMachine();
  for (int i = 0; i < textwin::pc::kPageCells; ++i) {
    const auto character = static_cast<uint8_t>(i % 7 == 0 ? 0x1A : 'a' + (i * 5) % 26);
    const auto attr = static_cast<uint8_t>(i % 11 == 0 ? 0x08 : (i / 3) % 0x7F);
    machine.WriteWord(textwin::pc::kColorSegment, static_cast<uint16_t>(2 * i),
                      static_cast<uint16_t>(attr << 8 | character));
  }
}

class StackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    textwin::pc::TheMachine().PowerOn(3);
    textwin::ResetLibrary();
  }

  static void Open(int row, int col, int height, int width, int shadow, int frame_style = 1,
                   int explode = 0, int attr = 0x1F) {
    int16_t frame = static_cast<int16_t>(frame_style);
    textwin::WinOpen(static_cast<int16_t>(row), static_cast<int16_t>(col),
                     static_cast<int16_t>(height), static_cast<int16_t>(width),
                     static_cast<int16_t>(attr), frame, static_cast<int16_t>(shadow),
                     static_cast<int16_t>(explode));
  }

  static const WindowRecord& Top() { return Library().WindowTable[Library().WindowCount]; }

  // Runs a call that must end the program and returns its exit status (-1 if it returned).
  template <typename Call>
  int ExitStatusOf(Call call) {
    try {
      call();
    } catch (const textwin::pc::ProgramExit& exit) {
      return exit.status;
    }
    return -1;
  }

  textwin::pc::RecordingHost host_;
};

struct PlacementCase {
  int row, col, height, width, shadow;
  int want_row, want_col;
};

TEST_F(StackTest, PositionAdjustment) {
  const PlacementCase cases[] = {
      {20, 21, 3, 39, 1, 20, 21},  // fits with its shadow
      {0, 10, 3, 10, 0, 1, 10},    // row 0 or below becomes 1
      {-7, 10, 3, 10, 0, 1, 10},
      {5, 0, 3, 10, 0, 5, 1},  // col 0 or below becomes 1 ...
      {5, -3, 3, 10, 0, 5, 1},
      {5, 0, 3, 10, 1, 5, 2},  // ... and 2 with any shadow, right-hand
                               // ones too
      {5, -3, 3, 10, 2, 5, 2},
      {5, 0, 3, 10, 4, 5, 2},
      {5, 0, 3, 10, 7, 5, 2},
      {5, 1, 3, 10, -1, 5, 2},
      {22, 5, 5, 10, 0, 20, 5},  // would end on 26: ends on 24
      {21, 5, 5, 10, 0, 21, 5},  // ends on 25 without a shadow
      {21, 5, 5, 10, 1, 20, 5},  // leaves row 25 for the shadow
      {21, 5, 5, 10, 3, 20, 5},
      {5, 75, 3, 10, 0, 5, 70},  // would end in 84: ends in 79
      {5, 71, 3, 10, 0, 5, 71},  // ends in 80
      {5, 71, 3, 10, 2, 5, 71},  // the right edge is not looked at for shadows
      {1, 5, 3, 10, 3, 1, 5},    // nor is the top
      {1, 5, 3, 10, 4, 1, 5},
      {1, 1, 25, 80, 0, 1, 1},   // the whole screen
      {2, 1, 25, 80, 0, 0, 1},   // does not fit: row 0
      {-3, 5, 28, 10, 0, 1, 5},  // the tests use the caller's row, not the adjusted one
      {5, -5, 3, 85, 0, 5, 1},   // ... and the caller's col
      {-2, 5, 26, 10, 1, 1, 5},
      {-10, -10, 40, 100, 0, -15, -20},  // too big: both rules move it off the page
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " col " << c.col << " size " << c.height
                                    << "x" << c.width << " shadow " << c.shadow);
    textwin::ResetLibrary();
    Open(c.row, c.col, c.height, c.width, c.shadow, /*frame_style=*/2, 0, 0x4E);
    const WindowRecord& w = Top();
    EXPECT_EQ(w.Row, c.want_row);
    EXPECT_EQ(w.Col, c.want_col);
    EXPECT_EQ(w.Height, c.height);
    EXPECT_EQ(w.Width, c.width);
    EXPECT_EQ(w.Shadow, c.shadow);
    EXPECT_EQ(w.Attr, 0x4E);
    EXPECT_EQ(w.Frame, 2);
    EXPECT_EQ(w.Reserved, 0);
    if (c.want_row >= 1 && c.want_col >= 1) {  // drawn where the record says
      EXPECT_EQ(CellAt(c.want_row, c.want_col), 0x4E00 | 0xC9);
    }
    textwin::WinRemove();
  }
}

TEST_F(StackTest, CallerFrameVariableRewrittenButRecordKeepsIt) {
  int16_t frame = 433;
  textwin::WinOpen(5, 5, 4, 10, 0x1F, frame, 0, 0);
  EXPECT_EQ(frame, 17);
  EXPECT_EQ(Top().Frame, 433);

  int16_t plain = 3;
  textwin::WinOpen(10, 10, 4, 10, 0x1F, plain, 0, 0);
  EXPECT_EQ(plain, 3);
  EXPECT_EQ(Top().Frame, 3);
}

TEST_F(StackTest, SaveStartsStackAndRemovedBlockIsReused) {
  PaintBackground();
  Open(3, 3, 5, 20, 1);
  const int second_start = Library().WindowTable[2].SaveStart;
  EXPECT_EQ(Library().WindowTable[1].SaveStart, 0);
  EXPECT_EQ(second_start, (Top().AttrBytes + Top().CharBytes) / 2 + 2);
  Open(10, 30, 6, 30, 2);
  const int third_start = Library().WindowTable[3].SaveStart;
  EXPECT_EQ(third_start, second_start + (Top().AttrBytes + Top().CharBytes) / 2 + 2);
  textwin::WinRemove();
  EXPECT_EQ(Library().WindowCount, 1);
  Open(12, 12, 3, 3, 0);
  EXPECT_EQ(Top().SaveStart, second_start);
}

TEST_F(StackTest, TwentyNineWindowsOpenTheThirtiethStops) {
  for (int i = 0; i < textwin::kMaxOpenWindows; ++i) {
    Open(1 + i % 20, 1 + 2 * i, 4, 12, i % 5);
  }
  EXPECT_EQ(Library().WindowCount, 29);
  const Page before = CurrentPage();
  const auto table_before = Library().WindowTable;
  host_.Clear();

  EXPECT_EQ(ExitStatusOf([] { Open(10, 10, 3, 10, 0); }), 1);
  EXPECT_EQ(host_.ConsoleText(), "Too many windows.\r\n");
  EXPECT_EQ(Library().WindowCount, 29);
  EXPECT_EQ(Library().WindowTable, table_before);
  // The screen stays as it was apart from the console line written at the cursor.
  Page expected = before;
  const std::string message = "Too many windows.";
  for (size_t i = 0; i < message.size(); ++i) {
    expected[i] = static_cast<uint16_t>((before[i] & 0xFF00) | static_cast<uint8_t>(message[i]));
  }
  EXPECT_EQ(CurrentPage(), expected);
}

TEST_F(StackTest, RemoveWithNoWindowStops) {
  // As the very first call: the library initialises, then the message follows.
  textwin::pc::TheMachine().WriteByte(0, textwin::pc::kVideoModeOffset, 0x13);
  EXPECT_EQ(ExitStatusOf([] { textwin::WinRemove(); }), 1);
  EXPECT_EQ(host_.ConsoleText(), "No window to remove.\r\n");
  EXPECT_EQ(Library().Initialised, 1);

  textwin::pc::TheMachine().PowerOn(3);
  textwin::ResetLibrary();
  host_.Clear();
  Open(5, 5, 3, 10, 0);
  textwin::WinRemove();
  EXPECT_EQ(ExitStatusOf([] { textwin::WinRemove(); }), 1);
  EXPECT_EQ(host_.ConsoleText(), "No window to remove.\r\n");
  EXPECT_EQ(Library().WindowCount, 0);
}

// The library's state is public: a program may have written into it before its first call.
// That call starts with no window open, whatever WindowCount held.
TEST_F(StackTest, TheFirstCallStartsWithNoWindowWhateverThePublicStateHolds) {
  Library().WindowCount = 5;
  Open(5, 5, 3, 10, 0);
  EXPECT_EQ(Library().WindowCount, 1);
  EXPECT_EQ(Top().Row, 5);

  textwin::ResetLibrary();
  Library().WindowCount = 3;
  EXPECT_EQ(ExitStatusOf([] { textwin::WinRemove(); }), 1);
  EXPECT_EQ(host_.ConsoleText(), "No window to remove.\r\n");
  EXPECT_EQ(Library().WindowCount, 0);
}

// Without a host (a program that runs the library with no session) the fatal stop's message
// still reaches the user, on standard error, and the status is still 1.
TEST(StackWithoutHostTest, FatalStopsSayWhyOnStandardError) {
  textwin::pc::TheMachine().Attach(nullptr);
  textwin::pc::TheMachine().PowerOn(3);
  textwin::ResetLibrary();
  EXPECT_EXIT(textwin::WinRemove(), testing::ExitedWithCode(1), "^No window to remove\\.\n$");
  EXPECT_EXIT(
      {
        int16_t frame = 1;
        for (int i = 0; i < 30; ++i) {
          textwin::WinOpen(2, 2, 3, 10, 0x1F, frame, 0, 0);
        }
      },
      testing::ExitedWithCode(1), "^Too many windows\\.\n$");
}

TEST_F(StackTest, VideoModeCheckedFromTheSecondCallOn) {
  struct ModeCase {
    int mode;
    bool accepted;
  };
  const ModeCase cases[] = {{0, false}, {1, false}, {2, true},  {3, true},     {4, false},
                            {6, false}, {7, true},  {8, false}, {0x13, false}, {0xFF, false}};
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode);
    textwin::pc::TheMachine().PowerOn(3);
    textwin::ResetLibrary();
    host_.Clear();
    textwin::pc::TheMachine().WriteByte(0, textwin::pc::kVideoModeOffset,
                                        static_cast<uint8_t>(c.mode));
    Open(5, 5, 3, 10, 0);  // the first call never checks
    EXPECT_EQ(Library().WindowCount, 1);
    if (c.accepted) {
      Open(8, 8, 3, 10, 0);
      textwin::WinRemove();
      textwin::WinRemove();
      EXPECT_EQ(Library().WindowCount, 0);
      EXPECT_EQ(host_.ConsoleText(), "");
    } else {
      EXPECT_EQ(ExitStatusOf([] { Open(8, 8, 3, 10, 0); }), 1);
      EXPECT_EQ(host_.ConsoleText(), "Not a supported video mode.\r\n");
      EXPECT_EQ(Library().WindowCount, 1);
      host_.Clear();
      EXPECT_EQ(ExitStatusOf([] { textwin::WinRemove(); }), 1);
      EXPECT_EQ(host_.ConsoleText(), "Not a supported video mode.\r\n");
      EXPECT_EQ(Library().WindowCount, 1);
    }
  }
}

TEST_F(StackTest, StatusLineLeavesOldDigits) {
  // Row 25 in another attribute than the status digits, apart from the saved area above.
  for (int col = 1; col <= 80; ++col) {
    textwin::pc::TheMachine().WriteWord(textwin::pc::kColorSegment,
                                        static_cast<uint16_t>(2 * (24 * 80 + col - 1)), 0x7020);
  }
  Library().ShowStatus = 1;
  Open(20, 21, 3, 39, 1, 2, 1);
  EXPECT_EQ(Library().WindowTable[2].SaveStart, 6);
  EXPECT_EQ(StatusText(69, 77), "  1   12 ");
  for (int col = 70; col <= 76; ++col) {
    SCOPED_TRACE(col);
    EXPECT_EQ(CellAt(25, col) >> 8, col == 72 || col == 73 ? 0x70 : 0x07);
  }
  textwin::WinRemove();
  EXPECT_EQ(StatusText(69, 77), "  0   02 ");

  for (int i = 0; i < 10; ++i) {
    Open(2 + i, 2 + 3 * i, 3, 10, 0);
  }
  EXPECT_EQ(StatusText(70, 72), " 10");
  textwin::WinRemove();
  EXPECT_EQ(StatusText(70, 72), " 90");
}

TEST_F(StackTest, StatusLineOffWritesNothingOnRow25) {
  const Page before = CurrentPage();
  Open(2, 2, 3, 10, 0);
  textwin::WinRemove();
  EXPECT_EQ(CurrentPage(), before);
}

TEST_F(StackTest, MixedWindowsRestoreTheScreenExactly) {
  PaintBackground();
  struct Layout {
    int row, col, height, width, shadow, frame, explode;
  };
  const Layout windows[] = {
      {4, 20, 18, 41, 1, 2, 1}, {1, 1, 25, 80, 0, 0, 0},  {10, 10, 5, 20, 3, 5, 4},
      {1, 70, 6, 11, 4, 12, 8}, {20, 0, 9, 30, 2, 17, 2}, {12, 30, 3, 20, 0, 1, 9},
      {7, 7, 1, 1, 1, 3, 3},    {24, 79, 2, 2, 4, 16, 5}, {3, 40, 2, 60, 2, 8, 6},
  };
  std::vector<Page> pages;
  for (const Layout& s : windows) {
    pages.push_back(CurrentPage());
    Open(s.row, s.col, s.height, s.width, s.shadow, s.frame, s.explode, 0x3B);
    // Text only where it stays inside the window's rectangle.
    const WindowRecord& w = Top();
    const std::string text = "text inside the window";
    if (w.Row >= 1 && w.Height >= 3 && w.Width >= 3) {
      textwin::WinPrintText(1, 1, text.substr(0, static_cast<size_t>(w.Width - 2)));
    }
    if (w.Row >= 1 && w.Width >= 11) {
      textwin::WinTitle(2, " title ");
    }
  }
  for (int i = static_cast<int>(std::size(windows)) - 1; i >= 0; --i) {
    SCOPED_TRACE(testing::Message() << "after removing window " << i);
    textwin::WinRemove();
    EXPECT_EQ(CurrentPage(), pages[static_cast<size_t>(i)]);
  }
}

}  // namespace
