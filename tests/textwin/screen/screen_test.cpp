/*
 * Writes text, attributes and raw values through the screen routines, then reads the emulated
 * machine's memory and counters back, so a routine is judged by the bytes and side effects it
 * leaves. The fixture powers the one shared machine on in mode 3 before a test body runs, which
 * blanks the page and zeroes the store and retrace counters; without it a test would see its
 * predecessor's cells. Loops that need a blank page per case power on again themselves. Rows and
 * columns count from 1, and a cell is a word with the character in the low byte and the attribute
 * in the high one.
 */
#include "textwin/screen/screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "textwin/pc/machine.h"
#include "textwin/pc/recording_host.h"

namespace textwin {
namespace {

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { machine.PowerOn(3); }
  textwin::pc::Machine& machine = textwin::pc::TheMachine();
  textwin::pc::RecordingHost host;

  // Turns a 1-based position into a byte offset, two bytes to a cell: (1, 80) gives 158 and (2, 1)
  // gives 160. The 80 is fixed here and does not follow the column count kept in BIOS memory.
  uint16_t Cell(int row, int col, uint16_t segment = textwin::pc::kColorSegment) const {
    return machine.ReadWord(segment, static_cast<uint16_t>(((row - 1) * 80 + col - 1) * 2));
  }
};

TEST(ColorAttrTest, ReducesTheColoursAndWritesThemBack) {
  struct Case {
    int16_t fg, bg;
    int16_t attr, fg_after, bg_after;
  };
  // The background is reduced modulo 8 and the foreground modulo 32, where 16 and up sets the
  // blink bit: 11 on 9 becomes 11 on 1, so 1 * 16 + 11 = 27, and 31 on 7 gives 128 + 112 + 15 =
  // 255. Foreground 8 on background 0 is the exception: the attribute is 7 although 8 is written
  // back. Remainders keep their sign, so -9 becomes -1 and the attribute -16.
  const Case cases[] = {
      {11, 9, 27, 11, 1}, {5, 7, 117, 5, 7},    {7, 0, 7, 7, 0},      {8, 0, 7, 8, 0},
      {8, 1, 24, 8, 1},   {16, 0, 128, 16, 0},  {31, 7, 255, 31, 7},  {24, 0, 136, 24, 0},
      {40, 0, 7, 8, 0},   {12, 4, 0x4C, 12, 4}, {31, 4, 0xCF, 31, 4}, {30, 4, 0xCE, 30, 4},
      {-1, 0, -1, -1, 0}, {0, -9, -16, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ColorAttr(" << c.fg << ", " << c.bg << ")");
    // ColorAttr writes the reduced colours back into its arguments, so it needs variables of its
    // own here rather than the const case.
    int16_t fg = c.fg;
    int16_t bg = c.bg;
    EXPECT_EQ(ColorAttr(fg, bg), c.attr);
    EXPECT_EQ(fg, c.fg_after);
    EXPECT_EQ(bg, c.bg_after);
  }
}

TEST_F(ScreenTest, ScreenWriteStoresGlyphsLinearly) {
  ScreenWrite(1, 80, 0x175, "AB", 0);
  EXPECT_EQ(Cell(1, 80), 0x7541);  // only the attribute's low byte
  EXPECT_EQ(Cell(2, 1), 0x7542);   // past column 80: the next row

  ScreenWrite(10, 5, 0x1E, std::string_view("\a\n\r\0", 4), 0);  // control codes are glyphs
  EXPECT_EQ(Cell(10, 5), 0x1E07);
  EXPECT_EQ(Cell(10, 6), 0x1E0A);
  EXPECT_EQ(Cell(10, 7), 0x1E0D);
  EXPECT_EQ(Cell(10, 8), 0x1E00);
  EXPECT_EQ(machine.CursorRow(), 1);
  EXPECT_EQ(machine.CursorColumn(), 1);
  EXPECT_EQ(host.Count(textwin::pc::HostEvent::kBell), 0);

  // Earlier writes in this test have already counted, so the empty text is measured against the
  // count so far, not against zero.
  const uint64_t stores = machine.video_stores();
  ScreenWrite(3, 3, 0x1E, "", 0);
  EXPECT_EQ(machine.video_stores(), stores);
}

// A text of any length reaches every cell it covers, in order, and no other: along the row,
// on into the next rows and past the page's last cell into the video memory after it.
TEST_F(ScreenTest, LongTextsReachEveryCellTheyCover) {
  struct Case {
    int16_t row, col;
    int length;
    int16_t snow;
  };
  const Case cases[] = {
      {1, 1, 127, 0},  {1, 1, 128, 0},  {1, 1, 129, 0},    {3, 5, 256, 0}, {3, 5, 257, 0},
      {2, 40, 300, 0}, {24, 1, 400, 0}, {25, 70, 1000, 0}, {3, 5, 300, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.length << " characters at (" << c.row << ", " << c.col
                                    << "), snow " << c.snow);
    machine.PowerOn(3);
    std::string text;
    for (int i = 0; i < c.length; ++i) {
      // The pattern repeats only after 200 characters, as 7 and 200 share no factor; text shifted
      // by 128 places would differ by 96 in the sequence. Codes run from 0x21 to 0xE8, so the
      // comparison below goes through uint8_t to avoid sign extension into the attribute.
      text += static_cast<char>(0x21 + (i * 7) % 200);  // a chunk out of place shows
    }
    ScreenWrite(c.row, c.col, 0x1E, text, c.snow);
    const int first = (c.row - 1) * 80 + (c.col - 1);
    // Covers at least the whole page and eight cells past the text's end, so an overrun shows too.
    // For 1000 characters at (25, 70) the first cell is 1989 and the loop ends before 2997.
    for (int cell = 0; cell < std::max(textwin::pc::kPageCells, first + c.length + 8); ++cell) {
      const bool written = cell >= first && cell < first + c.length;
      const uint16_t expected =
          written ? static_cast<uint16_t>(0x1E00 | static_cast<uint8_t>(text[cell - first]))
          : cell < textwin::pc::kPageCells ? uint16_t{0x0720}
                                           : uint16_t{0};
      ASSERT_EQ(machine.ReadWord(textwin::pc::kColorSegment, static_cast<uint16_t>(2 * cell)),
                expected)
          << "cell " << cell;
    }
    // The counter counts bytes, two per cell, so this also proves that no cell was stored twice.
    EXPECT_EQ(machine.video_stores(), 2U * static_cast<unsigned>(c.length));
  }
}

TEST_F(ScreenTest, ScreenWriteDownStepsOneRow) {
  ScreenWriteDown(5, 10, 0x4E, "xyz", 0);
  EXPECT_EQ(Cell(5, 10), 0x4E78);
  EXPECT_EQ(Cell(6, 10), 0x4E79);
  EXPECT_EQ(Cell(7, 10), 0x4E7A);
  EXPECT_EQ(Cell(5, 11), 0x0720);
}

TEST_F(ScreenTest, TheStartOffsetUsesTheFirmwareColumnCount) {
  // With 40 columns (2, 1) starts at byte 1 * 40 * 2 = 80, whereas 80 columns would put it at 160.
  machine.WriteWord(textwin::pc::kBiosSegment, textwin::pc::kColumnCount, 40);
  ScreenWrite(2, 1, 0x07, "a", 0);
  EXPECT_EQ(machine.ReadWord(textwin::pc::kColorSegment, 80), 0x0761);  // cell 40
  ScreenWriteDown(2, 2, 0x07, "bc", 0);
  EXPECT_EQ(machine.ReadWord(textwin::pc::kColorSegment, 82), 0x0762);
  EXPECT_EQ(machine.ReadWord(textwin::pc::kColorSegment, 82 + 160),
            0x0763);  // the step stays 80 cells
}

TEST_F(ScreenTest, TheEquipmentBitsChooseTheSegment) {
  struct Case {
    uint16_t bits;
    uint16_t segment;
  };
  for (const Case c :
       {Case{0x00, 0xB800}, Case{0x10, 0xB800}, Case{0x20, 0xB800}, Case{0x30, 0xB000}}) {
    SCOPED_TRACE(c.bits);
    // The other bits of 0x0C01 stay set, so the choice must come from the two bits under mask 0x30
    // alone.
    machine.WriteWord(textwin::pc::kBiosSegment, textwin::pc::kEquipmentWord,
                      static_cast<uint16_t>(0x0C01 | c.bits));
    // The machine is not powered on again between cases, so the Q of the case before has to be
    // cleared from both segments.
    machine.WriteWord(0xB000, 0, 0);
    machine.WriteWord(0xB800, 0, 0);
    ScreenWrite(1, 1, 0x07, "Q", 0);
    EXPECT_EQ(machine.ReadWord(c.segment, 0), 0x0751);
    EXPECT_EQ(machine.ReadWord(c.segment == 0xB800 ? 0xB000 : 0xB800, 0), 0);
  }
}

TEST_F(ScreenTest, OffPagePositionsStayInsideTheSegment) {
  for (const int16_t row : {int16_t{-32768}, int16_t{0}, int16_t{32767}}) {
    for (const int16_t col : {int16_t{-32768}, int16_t{0}, int16_t{32767}}) {
      ScreenWrite(row, col, 0x07, std::string(300, 'z'), 0);
      ScreenWriteDown(row, col, 0x07, std::string(300, 'z'), 0);
    }
  }
  machine.WriteWord(textwin::pc::kBiosSegment, textwin::pc::kColumnCount,
                    0xFFFF);  // any column count wraps too
  ScreenWrite(32767, 32767, 0x07, "z", 0);
  ScreenWrite(-32768, -32768, 0x07, "z", 0);
  EXPECT_EQ(machine.ReadWord(0xC000, 0), 0);  // nothing beyond the 64 KiB segment
  // B7FF:000E is linear address B7FFE, the word just before the first colour cell.
  EXPECT_EQ(machine.ReadWord(0xB7FF, 0x000E), 0);
}

TEST_F(ScreenTest, InterruptsAreMaskedForEveryStoreAndEnabledOnReturn) {
  ScreenWrite(1, 1, 0x07, "abc", 0);
  ScreenWriteDown(1, 1, 0x07, "abc", 1);
  EXPECT_EQ(machine.unmasked_video_stores(), 0u);
  EXPECT_TRUE(machine.InterruptsEnabled());
  // Interrupts go in disabled, so finding them enabled shows that ScreenWrite turns them on even
  // when it has nothing to store.
  machine.DisableInterrupts();
  ScreenWrite(1, 1, 0x07, "", 0);
  EXPECT_TRUE(machine.InterruptsEnabled());
}

TEST_F(ScreenTest, SnowCheckWaitsForOneRetracePerCharacter) {
  ScreenWrite(1, 1, 0x07, "abcdefg", 0);
  EXPECT_EQ(machine.retrace_starts(), 0u);
  ScreenWrite(1, 1, 0x07, "abcdefg", 1);
  EXPECT_EQ(machine.retrace_starts(), 7u);
  // A snow argument other than zero, negative ones included, turns the check on. The counter runs
  // on from the write before: 7 + 3 = 10.
  ScreenWriteDown(1, 1, 0x07, "abc", -5);
  EXPECT_EQ(machine.retrace_starts(), 10u);
}

TEST_F(ScreenTest, TheMemoryFamilyReadsAndWritesAnyAddress) {
  // Only the low byte of 0x1FF is stored, and reading it back gives 255 rather than -1.
  MemWriteByte(0x0040, 0x0100, 0x1FF);
  EXPECT_EQ(MemReadByte(0x0040, 0x0100), 0xFF);  // zero-extended
  MemWriteWord(static_cast<int16_t>(0x9000), static_cast<int16_t>(0xFFFE),
               static_cast<int16_t>(0xA55A));
  EXPECT_EQ(MemReadWord(static_cast<int16_t>(0x9000), static_cast<int16_t>(0xFFFE)),
            static_cast<int16_t>(0xA55A));
  // The low word goes to the lower address: 0x5678 at offset 0x10 and 0x1234 at 0x12.
  MemWriteDword(0x0100, 0x0010, 0x12345678);
  EXPECT_EQ(MemReadWord(0x0100, 0x0010), 0x5678);
  EXPECT_EQ(MemReadWord(0x0100, 0x0012), 0x1234);
  EXPECT_EQ(MemReadDword(0x0100, 0x0010), 0x12345678);
  EXPECT_EQ(MemReadByte(0, 0x449), 3);  // the video mode byte
}

}  // namespace
}  // namespace textwin
