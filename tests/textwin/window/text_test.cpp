/*
 * Runs the window text calls and compares the whole page with a page the test builds itself. A
 * test puts a window record on top of the stack, copies the current page, lets Expect paint the
 * wanted cells into the copy, makes the real call and compares, so a stray cell fails as surely as
 * a missing one. Machine and library are shared by all tests and must be restarted before a new
 * case relies on a blank page. Where an unchanged page proves too little, the tests also read the
 * machine's counters for stores and retraces, or the whole video segment.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/window_page.h"
#include "textwin/pc/machine.h"
#include "textwin/pc/recording_host.h"
#include "textwin/window/window.h"

namespace {

using textwin::Library;
using textwin::WindowRecord;
using window_test::CurrentPage;
using window_test::Page;

// Turns a 1-based row and column into the cell's place in the page: (1, 1) gives 0 and (8, 23)
// gives 7 * 80 + 22 = 582. Nothing is clamped, so column 81 means column 1 of the next row and
// column 0 the last cell of the row before.
int Index(int row, int col) {
  return (row - 1) * textwin::pc::kColumns + (col - 1);
}

// Puts the attribute in the high byte and the character in the low one. The mask keeps the low
// byte of a wide attribute, 0x1234 giving 0x34, and the cast to uint8_t stops a character such as
// '\xC9' from being sign-extended over the attribute where char is signed.
uint16_t Cell(int attr, char character) {
  return static_cast<uint16_t>((attr & 0xFF) << 8 | static_cast<uint8_t>(character));
}

// What a page looks like after text was written from (row, col) along the row (step 1) or
// down the column (step 80).
void Expect(Page& page, int row, int col, int attr, std::string_view text, int step = 1) {
  // The index runs on linearly, so with step 1 a text that passes column 80 continues in column 1
  // of the next row. The caller must keep the text on the page, as no bound is checked here.
  int index = Index(row, col);
  for (const char ch : text) {
    page[static_cast<size_t>(index)] = Cell(attr, ch);
    index += step;
  }
}

// Gives each test a blank page in mode 3 and an empty window stack. Tests that loop over cases
// repeat these steps themselves, because SetUp runs once per test and not once per case.
class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    textwin::pc::TheMachine().PowerOn(3);
    textwin::ResetLibrary();
  }

  // Makes a window record the top of the stack, as WinOpen leaves it, without drawing.
  static void SetTopWindow(int row, int col, int height, int width, int attr, int frame) {
    // Entry 1 is the first window's record, since entry 0 stands for no window open. With nothing
    // drawn, the page stays as the test left it and the expected page needs just the text.
    WindowRecord& w = Library().WindowTable[1];
    w.Row = static_cast<int16_t>(row);
    w.Col = static_cast<int16_t>(col);
    w.Height = static_cast<int16_t>(height);
    w.Width = static_cast<int16_t>(width);
    w.Attr = static_cast<int16_t>(attr);
    w.Frame = static_cast<int16_t>(frame);
    Library().WindowCount = 1;
  }

  static void Open(int row, int col, int height, int width, int attr, int frame_style) {
    // WinOpen takes the frame by reference and may rewrite it, so it needs a variable of its own
    // here.
    int16_t frame = static_cast<int16_t>(frame_style);
    textwin::WinOpen(static_cast<int16_t>(row), static_cast<int16_t>(col),
                     static_cast<int16_t>(height), static_cast<int16_t>(width),
                     static_cast<int16_t>(attr), frame, 0, 0);
  }

  textwin::pc::RecordingHost host_;
};

// The wanted start is v = start + (extent - length) / 2, and a half goes to the even neighbour: 10
// + 15 / 2 = 17.5 gives 18, and 11 + 15 / 2 = 18.5 gives 18 too. The same holds below zero, where
// -1.5 and -2.5 both give -2. The last two cases leave the 16-bit range, so the sum and the result
// need a wider type.
TEST(CenteredStartTest, HalfwayCasesGoToTheEvenPosition) {
  struct Case {
    int start, extent, length, want;
  };
  const Case cases[] = {
      {10, 20, 5, 18},   // v = 17.5
      {11, 20, 5, 18},   // v = 18.5
      {10, 20, 4, 18},   // exact
      {10, 10, 14, 8},   // longer than the span: starts before it
      {30, 20, 18, 31},  // "Restarting program" in a 20-wide window at 30
      {23, 38, 16, 34},
      {10, 30, 6, 22},
      {5, 10, 4, 8},
      {5, 10, 3, 8},  // v = 8.5
      {5, 10, 5, 8},  // v = 7.5
      {0, 0, 1, 0},   // v = -0.5
      {0, 0, 3, -2},  // v = -1.5
      {0, 0, 5, -2},  // v = -2.5
      {-7, 0, 0, -7},
      {1, 1, 0, 2},  // v = 1.5
      {20, 0, 0, 20},
      {32767, 32767, 0, 49150},
      {-32768, -32768, 32767, -65536},  // v = -65535.5
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "start " << c.start << " extent " << c.extent << " length " << c.length);
    EXPECT_EQ(textwin::CenteredStart(c.start, c.extent, c.length), c.want);
  }
}

// Offset (0, 0) is the window's own corner, so (1, 1) in a window at (8, 23) is cell (9, 24), the
// first one inside a frame. The expected page is carried from call to call, which also shows that
// a later print leaves the earlier ones alone.
TEST_F(TextTest, PrintAtWindowRelativePositions) {
  SetTopWindow(8, 23, 11, 38, 0x75, 2);
  Page want = CurrentPage();
  textwin::WinPrint(0, 0, 0x1E, "corner");
  Expect(want, 8, 23, 0x1E, "corner");
  textwin::WinPrint(1, 1, 0x4F, "interior");
  Expect(want, 9, 24, 0x4F, "interior");
  textwin::WinPrintText(3, 2, "window colour");
  Expect(want, 11, 25, 0x75, "window colour");
  textwin::WinPrint(2, 5, 0x1234, "low byte");
  Expect(want, 10, 28, 0x34, "low byte");
  textwin::WinPrint(12, -25, 0x07, "negative");  // offsets may point outside the window
  Expect(want, 19, 78, 0x07, "negative");        // (20, -2) is cell 78 of row 19, linearly
  EXPECT_EQ(CurrentPage(), want);
}

// The row is an offset from the window's top while the column comes from the text's length: 18
// characters in 20 columns from column 30 start at 30 + 1 = 31.
TEST_F(TextTest, CentredText) {
  SetTopWindow(12, 30, 3, 20, 0x4E, 1);
  Page want = CurrentPage();
  textwin::WinCenter(1, "Restarting program");
  Expect(want, 13, 31, 0x4E, "Restarting program");
  textwin::WinCenterColor(2, 0x71, "abc");  // v = 38.5: column 38
  Expect(want, 14, 38, 0x71, "abc");
  EXPECT_EQ(CurrentPage(), want);
}

// Positions 1 to 3 use the top row and 4 to 6 the bottom one, 5 + 10 - 1 = 14. Left titles start
// two columns in, at 12, and right ones end two columns before the edge's last cell: 10 + 30 - 6 -
// 2 = 32. Positions 7 and 8 run down the first and last columns, 10 and 39, centred over the rows:
// 5 + (10 - 4) / 2 = 8.
TEST_F(TextTest, TitlesAtTheEightPositions) {
  struct Case {
    int position;
    std::string_view text;
    int row, col, step;  // step 0: nothing written
  };
  // Window at row 5, column 10, 10 rows by 30 columns.
  const Case cases[] = {
      {1, "ABCDEF", 5, 12, 1},    {2, "ABCDEF", 5, 22, 1},  {3, "ABCDEF", 5, 32, 1},
      {4, "ABCDEF", 14, 12, 1},   {5, "ABCDEF", 14, 22, 1}, {6, "ABCDEF", 14, 32, 1},
      {7, "ABCD", 8, 10, 80},     {8, "ABC", 8, 39, 80},    {7, "ABCDEF", 7, 10, 80},
      {2, "ABCDE", 5, 22, 1},  // v = 22.5
      {0, "ABCDEF", 0, 0, 0},     {9, "ABCDEF", 0, 0, 0},   {-1, "ABCDEF", 0, 0, 0},
      {32767, "ABCDEF", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "position " << c.position << " text " << c.text);
    textwin::pc::TheMachine().PowerOn(3);
    textwin::ResetLibrary();
    SetTopWindow(5, 10, 10, 30, 0x5A, 0);  // no frame: titles go on the border all the same
    Page want = CurrentPage();
    // Writing a cell's old value back would leave the page equal, so the store counter has to
    // stand still as well for a position that writes nothing.
    const uint64_t stores = textwin::pc::TheMachine().video_stores();
    textwin::WinTitle(static_cast<int16_t>(c.position), c.text);
    if (c.step != 0) {
      Expect(want, c.row, c.col, 0x5A, c.text, c.step);
    } else {
      EXPECT_EQ(textwin::pc::TheMachine().video_stores(), stores);
    }
    EXPECT_EQ(CurrentPage(), want);
  }
}

// The title's 16 characters start at 23 + (38 - 16) / 2 = 34 and end at 49. Its blanks count as
// text and replace the frame's line.
TEST_F(TextTest, TitleOverAnOpenedFrame) {
  Open(8, 23, 11, 38, 117, 2);
  textwin::WinTitle(2, "  DISK IS FULL  ");
  const Page want = CurrentPage();
  for (int col = 34; col <= 49; ++col) {
    SCOPED_TRACE(col);
    EXPECT_EQ(want[static_cast<size_t>(Index(8, col))], Cell(117, "  DISK IS FULL  "[col - 34]));
  }
  // The frame corners around the title are left as drawn.
  EXPECT_EQ(want[static_cast<size_t>(Index(8, 23))], Cell(117, '\xC9'));
  EXPECT_EQ(want[static_cast<size_t>(Index(8, 60))], Cell(117, '\xBB'));
  EXPECT_EQ(want[static_cast<size_t>(Index(8, 33))], Cell(117, '\xCD'));
  EXPECT_EQ(want[static_cast<size_t>(Index(8, 50))], Cell(117, '\xCD'));
}

// A frame takes one cell from each side, so a framed 6 x 12 window clears 4 x 10 cells from (5,
// 11), and a framed one of height or width 2 has no inside left. The -32768 cases guard the
// subtraction: done in 16 bits, -32768 - 2 would wrap to 32766 and clear far too much.
TEST_F(TextTest, ClearFillsInsideTheFrameOrTheWholeWindow) {
  struct Case {
    int height, width, frame;
    int top, left, rows, cols;  // the cleared rectangle; rows 0: nothing
  };
  const Case cases[] = {
      {6, 12, 1, 5, 11, 4, 10},    {6, 12, 0, 4, 10, 6, 12}, {6, 12, 433, 5, 11, 4, 10},
      {2, 12, 1, 0, 0, 0, 0},      {6, 2, 3, 0, 0, 0, 0},    {1, 1, 0, 4, 10, 1, 1},
      {2, 2, 0, 4, 10, 2, 2},      {0, 5, 0, 0, 0, 0, 0},    {-32768, 12, 1, 0, 0, 0, 0},
      {12, -32768, 1, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.height << "x" << c.width << " frame " << c.frame);
    textwin::pc::TheMachine().PowerOn(3);
    textwin::ResetLibrary();
    // Another character and attribute than the clearing ones makes both a missed cell and an
    // overrun visible.
    for (int i = 0; i < textwin::pc::kPageCells; ++i) {
      textwin::pc::TheMachine().WriteWord(textwin::pc::kColorSegment, static_cast<uint16_t>(2 * i),
                                          Cell(0x12, 'X'));
    }
    SetTopWindow(4, 10, c.height, c.width, 0x3C, c.frame);
    Page want = CurrentPage();
    for (int r = 0; r < c.rows; ++r) {
      Expect(want, c.top + r, c.left, 0x3C, std::string(static_cast<size_t>(c.cols), ' '));
    }
    textwin::WinClear();
    EXPECT_EQ(CurrentPage(), want);
  }
}

// A title lies on the window's top row even without a frame. Clearing an unframed window covers
// that row, so rows 4 to 8 all end up blank.
TEST_F(TextTest, ClearOnAnUnframedWindowRemovesItsTitle) {
  SetTopWindow(4, 10, 5, 20, 0x2F, 0);
  const Page blank = CurrentPage();
  textwin::WinTitle(1, "title");
  textwin::WinClear();
  Page want = blank;
  for (int r = 4; r <= 8; ++r) {
    Expect(want, r, 10, 0x2F, std::string(20, ' '));
  }
  EXPECT_EQ(CurrentPage(), want);
}

// Every text operation, applied to the top window.
struct TextOperation {
  // Names the operation in a failure's trace.
  const char* name;
  std::function<void(std::string_view)> run;
};

// The other arguments are fixed in each lambda, so the tests vary just the text. WinClear takes no
// text and is called separately where it matters.
const TextOperation kOperations[] = {
    {"WinPrint", [](std::string_view t) { textwin::WinPrint(1, 1, 0x1F, t); }},
    {"WinPrintText", [](std::string_view t) { textwin::WinPrintText(2, 3, t); }},
    {"WinCenter", [](std::string_view t) { textwin::WinCenter(1, t); }},
    {"WinCenterColor", [](std::string_view t) { textwin::WinCenterColor(2, 0x70, t); }},
    {"WinTitle 1", [](std::string_view t) { textwin::WinTitle(1, t); }},
    {"WinTitle 5", [](std::string_view t) { textwin::WinTitle(5, t); }},
    {"WinTitle 8", [](std::string_view t) { textwin::WinTitle(8, t); }},
};

// An early return for empty text must not leave the interrupts off, so they are looked at after
// each operation along with the store counter.
TEST_F(TextTest, EmptyTextWritesNothing) {
  SetTopWindow(5, 10, 8, 30, 0x1F, 1);
  const Page before = CurrentPage();
  const uint64_t stores = textwin::pc::TheMachine().video_stores();
  for (const TextOperation& op : kOperations) {
    SCOPED_TRACE(op.name);
    op.run("");
    EXPECT_EQ(textwin::pc::TheMachine().video_stores(), stores);
    EXPECT_TRUE(textwin::pc::TheMachine().InterruptsEnabled());
  }
  EXPECT_EQ(CurrentPage(), before);
}

TEST_F(TextTest, OperationsLeaveTheStackAndSaveAreaAlone) {
  Open(3, 3, 10, 40, 0x1F, 1);
  Open(6, 20, 8, 30, 0x2E, 2);
  // These are copies, not references, so they still hold the old state after the operations ran.
  // Two real windows are open, which gives the table and the save area something to lose.
  const auto table = Library().WindowTable;
  const int16_t count = Library().WindowCount;
  const auto save = Library().SaveBuffer;
  for (const TextOperation& op : kOperations) {
    op.run("some text");
  }
  textwin::WinClear();
  EXPECT_EQ(Library().WindowTable, table);
  EXPECT_EQ(Library().WindowCount, count);
  EXPECT_EQ(Library().SaveBuffer, save);
}

TEST_F(TextTest, SnowSettingReachesEveryWrite) {
  SetTopWindow(5, 10, 8, 30, 0x1F, 1);
  // With SnowCheck set, four characters must cost at least four retraces, one a character. The
  // framed 8 x 30 window clears 6 x 28 = 168 cells, hence the bound for WinClear.
  Library().SnowCheck = 1;
  for (const TextOperation& op : kOperations) {
    SCOPED_TRACE(op.name);
    const uint64_t retraces = textwin::pc::TheMachine().retrace_starts();
    op.run("four");
    EXPECT_GE(textwin::pc::TheMachine().retrace_starts() - retraces, 4U);
  }
  const uint64_t retraces = textwin::pc::TheMachine().retrace_starts();
  textwin::WinClear();
  EXPECT_GE(textwin::pc::TheMachine().retrace_starts() - retraces, 6U * 28U);
}

// Texts longer than a row (and than any chunk a writer might copy them in) go on linearly
// into the next rows, every character in its own cell.
TEST_F(TextTest, LongTextsAreWrittenWhole) {
  // The lengths lie on both sides of 128 and go well past a row. The characters repeat every 58,
  // so a chunk written twice or shifted by 128 does not match. The second text overlaps the first,
  // and the expected page holds both in the order written.
  for (const int length : {127, 128, 129, 256, 300, 700}) {
    SCOPED_TRACE(testing::Message() << length << " characters");
    textwin::pc::TheMachine().PowerOn(3);
    SetTopWindow(3, 10, 5, 30, 0x3B, 1);
    std::string text;
    for (int i = 0; i < length; ++i) {
      text += static_cast<char>('A' + (i * 5) % 58);
    }
    Page want = CurrentPage();
    textwin::WinPrint(1, 2, 0x4F, text);
    Expect(want, 4, 12, 0x4F, text);
    EXPECT_EQ(CurrentPage(), want);
    textwin::WinPrintText(2, -5, text);
    Expect(want, 5, 5, 0x3B, text);
    EXPECT_EQ(CurrentPage(), want);
  }
}

// The top window is entry WindowCount while that lies in the table, up to its last entry
// (30); a count past the table or below 0 is taken as no window open (entry 0), never as a
// record beyond the table. What lies after the table (the count, the settings, the save
// area) holds values that would put any text elsewhere.
TEST_F(TextTest, CountsAtTheTableEndAndBeyondReadNoRecordPastIt) {
  const WindowRecord last{6, 12, 7, 30, 0x5E, 1};
  const std::vector<std::pair<std::string, std::function<void()>>> operations = {
      {"WinPrint", [] { textwin::WinPrint(1, 2, 0x1F, "print"); }},
      {"WinPrintText", [] { textwin::WinPrintText(2, 3, "print text"); }},
      {"WinCenter", [] { textwin::WinCenter(3, "centre"); }},
      {"WinCenterColor", [] { textwin::WinCenterColor(4, 0x70, "centre colour"); }},
      {"WinTitle 1", [] { textwin::WinTitle(1, "title"); }},
      {"WinTitle 2", [] { textwin::WinTitle(2, "title"); }},
      {"WinTitle 3", [] { textwin::WinTitle(3, "title"); }},
      {"WinTitle 4", [] { textwin::WinTitle(4, "title"); }},
      {"WinTitle 5", [] { textwin::WinTitle(5, "title"); }},
      {"WinTitle 6", [] { textwin::WinTitle(6, "title"); }},
      {"WinTitle 7", [] { textwin::WinTitle(7, "title"); }},
      {"WinTitle 8", [] { textwin::WinTitle(8, "title"); }},
      {"WinClear", [] { textwin::WinClear(); }},
  };
  // The video segment after one operation with the given top entry and count.
  auto segment_after = [&](const std::function<void()>& operation, int entry, int count) {
    textwin::pc::TheMachine().PowerOn(3);
    textwin::ResetLibrary();
    Library().SoundMode = 9;
    Library().ShowStatus = 11;
    Library().Initialised = 1;
    Library().SaveBuffer.fill(0x0A05);
    Library().WindowTable[static_cast<size_t>(entry)] = last;
    Library().WindowCount = static_cast<int16_t>(count);
    operation();
    const auto memory = textwin::pc::TheMachine().Memory();
    // A segment number times 16 is its address in memory. All 64K of the segment are copied out,
    // not just the page, so a write beyond the page counts too, and the copy outlives the restart
    // of the next run.
    const auto first = memory.begin() + (uint32_t{textwin::pc::kColorSegment} << 4);
    return std::vector<uint8_t>(first, first + 0x10000);
  };
  for (const auto& [name, operation] : operations) {
    SCOPED_TRACE(name);
    // The same record at entry 30 and at entry 1 must give the same segment. Comparing inside
    // EXPECT_TRUE keeps a failure from printing both 64K vectors.
    EXPECT_TRUE(segment_after(operation, 30, 30) == segment_after(operation, 1, 1))
        << "count 30 does not use the table's last entry";
    const auto no_window = segment_after(operation, 30, 0);
    // The counts are the first ones past either end of the table and the limits of int16_t. The
    // record at entry 30 stays filled in, so falling back to the last entry instead of entry 0
    // would show as well.
    for (const int count : {31, 32, 100, 32767, -1, -32768}) {
      EXPECT_TRUE(segment_after(operation, 30, count) == no_window) << "count " << count;
    }
  }
}

// After the reset entry 0 is at row 0, column 0, so offsets act as page positions: (3, 7) is row
// 3, column 7. Its attribute 0 makes WinPrintText write 0x00, and its height 0 gives WinClear
// nothing to clear.
TEST_F(TextTest, WithNoWindowOpenEntryZeroIsUsed) {
  Page want = CurrentPage();
  textwin::WinPrint(3, 7, 0x1E, "absolute");
  Expect(want, 3, 7, 0x1E, "absolute");
  textwin::WinPrintText(4, 7, "attr zero");
  Expect(want, 4, 7, 0x00, "attr zero");
  textwin::WinClear();
  EXPECT_EQ(CurrentPage(), want);
  // Centring and titles land before the page's first cell; they must not crash.
  textwin::WinCenter(1, "centred");
  textwin::WinCenterColor(2, 0x70, "centred");
  for (int16_t position = 1; position <= 8; ++position) {
    textwin::WinTitle(position, "title");
  }
}

}  // namespace
