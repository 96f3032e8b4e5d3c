// Text beyond the code page through the typed calls: what the cells hold and show, where a wide
// character is cut, and the plane given back when a window over it is removed.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "textwin/pc/machine.h"
#include "textwin/pc/recording_host.h"
#include "textwin/pc/utf8.h"
#include "textwin/window/typed.h"
#include "textwin/window/window.h"

namespace {

using textwin::Frame;
using textwin::ScreenCell;
namespace typed = textwin::typed;
namespace pc = textwin::pc;

constexpr int16_t kAttr = 0x1E;

class PlaneWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    textwin::pc::TheMachine().PowerOn(3);
    textwin::ResetLibrary();
  }
  // Row `row` from column `from` to `to` as the page shows it: each cell's character with its
  // marks, a wide character once (its second cell adds nothing).
  static std::string Shown(int row, int from, int to) {
    std::string text;
    for (int col = from; col <= to; ++col) {
      const ScreenCell cell = typed::ScreenRead(row, col);
      if (cell.cells == 0) {
        continue;
      }
      textwin::pc::AppendUtf8(text, cell.glyph);
      for (const char32_t mark : cell.marks) {
        textwin::pc::AppendUtf8(text, mark);
      }
    }
    return text;
  }
  // What the exact routines see there: the code page bytes.
  static std::string Codes(int row, int from, int to) {
    std::string codes;
    for (int col = from; col <= to; ++col) {
      codes += static_cast<char>(typed::ScreenRead(row, col).code);
    }
    return codes;
  }
  textwin::pc::RecordingHost host_;
};

TEST_F(PlaneWindowTest, ScreenWriteKeepsEveryCharacterAndReadsItBack) {
  struct Case {
    const char* text;
    const char* codes;  // what the exact routines see
  };
  const Case cases[] = {
      {"Łukasz€", "?ukasz?"},
      {"Überschrift ✓",
       "\x9a"
       "berschrift ?"},
      {"Привет", "??????"},
      {"αβγ", "\xe0??"},
      {"中文字", "??????"},
      {"日本語です", "??????????"},
      {"😀👍", "????"},
      {"e\xcc\x81o\xcc\x88", "eo"},
  };
  int row = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    typed::ScreenWrite(row, 5, kAttr, c.text);
    const int cells = static_cast<int>(std::string(c.codes).size());
    EXPECT_EQ(Shown(row, 5, 4 + cells), c.text);
    EXPECT_EQ(Codes(row, 5, 4 + cells), c.codes);
    EXPECT_EQ(typed::ScreenRead(row, 5).attr, kAttr);
    ++row;
  }
  const ScreenCell lead = typed::ScreenRead(5, 5);
  const ScreenCell tail = typed::ScreenRead(5, 6);
  EXPECT_EQ(lead.glyph, U'中');
  EXPECT_EQ(lead.cells, 2);
  EXPECT_EQ(tail.glyph, U'中');
  EXPECT_EQ(tail.cells, 0);
  // Code page text reads as it always did.
  typed::ScreenWrite(20, 1, kAttr, "Ab½");
  EXPECT_EQ(typed::ScreenRead(20, 3), (ScreenCell{U'½', 0xAB, kAttr}));
}

TEST_F(PlaneWindowTest, AWideCharacterCutByAnEdgeIsTwoBlanks) {
  // The page's last column: the tail would wrap onto the next row.
  typed::ScreenWrite(3, 79, kAttr, "a中b");
  EXPECT_EQ(Codes(3, 79, 80) + Codes(4, 1, 2), "a  b");
  EXPECT_EQ(Shown(3, 79, 80) + Shown(4, 1, 2), "a  b");
  // Fitting exactly at the last column.
  typed::ScreenWrite(5, 79, kAttr, "中");
  EXPECT_EQ(Shown(5, 79, 80), "中");
  // A window's last column inside its frame: cols 10-19, inside 11-18.
  typed::WinOpen(8, 10, 5, 10, kAttr, Frame::kSingle);
  typed::WinPrintText(1, 6, "中文");  // at columns 16-17 and 18-19: the second is cut
  EXPECT_EQ(Shown(9, 16, 18), "中 ");
  EXPECT_EQ(typed::ScreenRead(9, 19).code, ' ');  // the text runs over the frame as before
  typed::WinPrintText(2, 7, "文");
  EXPECT_EQ(Shown(10, 17, 18), "文");
  // Down a column a wide character has no room.
  typed::ScreenWriteDown(15, 40, kAttr, "a中€");
  EXPECT_EQ(Shown(15, 40, 40) + Shown(16, 40, 40) + Shown(17, 40, 40) + Shown(18, 40, 40), "a  €");
  // A centred title counts a wide character as two cells.
  typed::WinTitle(textwin::TitlePosition::kTopCenter, "中文");
  EXPECT_EQ(Shown(8, 13, 16), "中文");
}

TEST_F(PlaneWindowTest, AWindowOpenedOverTheTextAndRemovedGivesItBack) {
  const std::function<void()> opens[] = {
      [] { typed::WinOpen(2, 3, 6, 10, 0x70, Frame::kDouble, textwin::Shadow::kBelowRight); },
      [] {
        int16_t frame = 1;
        textwin::WinOpen(2, 3, 6, 10, 0x70, frame, 2, 0);  // the exact open
      },
      [] { typed::WinOpen(3, 6, 3, 4, 0x70, Frame::kNone); },  // its edges cut wide characters
  };
  for (const auto& open : opens) {
    textwin::pc::TheMachine().PowerOn(3);
    textwin::ResetLibrary();
    for (int row = 1; row <= 9; ++row) {
      typed::ScreenWrite(row, 1, kAttr, "中文字Łé\xcc\x81😀x");
    }
    const std::string before = Shown(1, 1, 12) + Shown(4, 1, 12) + Shown(8, 1, 12);
    open();
    typed::WinPrintText(1, 1, "Ωm");
    // A window inside the first: nested windows give back in turn.
    typed::WinOpen(4, 4, 3, 3, 0x1F, Frame::kNone);
    typed::WinRemove();
    textwin::WinRemove();
    EXPECT_EQ(Shown(1, 1, 12) + Shown(4, 1, 12) + Shown(8, 1, 12), before);
  }
}

// A wide character across the window's edge is saved whole; where its half outside was written
// over meanwhile (another wide character now begins there), neither half comes back.
TEST_F(PlaneWindowTest, AWideCharacterAcrossTheEdgeComesBackWholeOrNotAtAll) {
  typed::ScreenWrite(5, 9, kAttr, "中");  // columns 9-10; the window covers 1-9
  typed::WinOpen(3, 1, 5, 9, 0x70, Frame::kSingle);
  EXPECT_EQ(Codes(5, 9, 10), "\xb3?");  // the frame over its first half
  EXPECT_EQ(Shown(5, 9, 10), "│?");     // the second half's entry went with the first
  typed::WinRemove();
  EXPECT_EQ(Shown(5, 9, 10), "中");
  typed::WinOpen(3, 1, 5, 9, 0x70, Frame::kSingle);
  typed::ScreenWrite(5, 10, kAttr, "文");  // columns 10-11, its byte '?' where 中's was
  typed::WinRemove();
  EXPECT_EQ(Shown(5, 9, 11), "?文");
  EXPECT_EQ(typed::ScreenRead(5, 9).cells, 1);
}

TEST_F(PlaneWindowTest, ADirectRestoreRegionGivesBackTheBytesOnly) {
  typed::ScreenWrite(1, 1, kAttr, "中€");
  textwin::RegionBuffer region{};
  textwin::SaveRegion(1, 1, 1, 3, region, 0);
  typed::ScreenWrite(1, 1, kAttr, "abc");
  textwin::RestoreRegion(1, 1, 1, 3, region, 0);
  EXPECT_EQ(Shown(1, 1, 3), "???");
}

}  // namespace
