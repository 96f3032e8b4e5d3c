// The character plane beside video memory, and text laid out into cells.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "textwin/pc/cp437.h"
#include "textwin/pc/machine.h"
#include "textwin/pc/recording_host.h"
#include "textwin/pc/text_cells.h"

namespace textwin::pc {
namespace {

// One line a cell: its byte and its entry ("L?" for the wide lead, "T?" for its tail, "N?" for
// a narrow character beyond the code page, "-x" for a byte that says its character; marks after
// a '+').
std::string Describe(const TextCells& cells) {
  std::string out;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const PlaneCell& p = cells.plane[i];
    out += p.kind == PlaneKind::kNone       ? '-'
           : p.kind == PlaneKind::kNarrow   ? 'N'
           : p.kind == PlaneKind::kWideLead ? 'L'
                                            : 'T';
    out += cells.codes[i];
    if (p.kind != PlaneKind::kNone) {
      out += PlaneText(p);
      for (const char32_t mark : p.marks) {
        if (mark != 0) {
          out += '+';
        }
      }
    }
    out += ' ';
  }
  return out;
}

TEST(TextCellsTest, EachCharacterTakesItsCellsWithItsByte) {
  struct Case {
    const char* text;
    const char* cells;
  };
  const Case cases[] = {
      {"Ab", "-A -b "},
      {"Ü✓", "-\x9a N?✓ "},  // Ü is code 0x9A; the check mark is beyond the code page
      {"Łukasz€", "N?Ł -u -k -a -s -z N?€ "},
      {"Щи", "N?Щ N?и "},
      {"αβ", "-\xe0 N?β "},  // the code page has α (0xE0), not β
      {"中文", "L?中 T?中 L?文 T?文 "},
      {"カナ", "L?カ T?カ L?ナ T?ナ "},
      {"😀", "L?😀 T?😀 "},
      {"e\xcc\x81", "Nee\xcc\x81+ "},     // a mark joins the character before: the byte stays 'e'
      {"\xcc\x81x", "N  \xcc\x81+ -x "},  // a mark with nothing before it joins a blank
      {"a\xcc\x81\xcc\x82\xcc\x83\xcc\x84", "Naa\xcc\x81\xcc\x82\xcc\x83+++ "},  // at most three
      {"\xff"
       "a",
       "-? -a "},  // a malformed piece is one '?', as before
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Describe(LayOutText(c.text)), c.cells);
  }
  // Code page text is what Utf8ToCp437 makes of it, with no entry.
  const TextCells plain = LayOutText("Hello ½ ░▒▓ ╔═╗");
  EXPECT_EQ(plain.codes, Utf8ToCp437("Hello ½ ░▒▓ ╔═╗"));
  EXPECT_FALSE(plain.HasPlane());
}

TEST(TextCellsTest, WidthsAndMarksComeFromTheUnicodeTables) {
  for (const char32_t wide : {U'中', U'ア', U'가', U'😀', U'\u3000', U'\uFF21', U'\U00020000'}) {
    EXPECT_TRUE(IsWide(wide)) << static_cast<uint32_t>(wide);
  }
  for (const char32_t narrow : {U'a', U'Ł', U'€', U'✓', U'Щ', U'\uFF61', U'\u00AD'}) {
    EXPECT_FALSE(IsWide(narrow)) << static_cast<uint32_t>(narrow);
  }
  for (const char32_t mark : {U'\u0301', U'\u0308', U'\u20DD', U'\u3099', U'\uFE0F'}) {
    EXPECT_TRUE(IsCombining(mark)) << static_cast<uint32_t>(mark);
  }
  for (const char32_t other : {U'a', U'\u00B4', U'\u0903', U'中'}) {  // U+0903 is Mc
    EXPECT_FALSE(IsCombining(other)) << static_cast<uint32_t>(other);
  }
}

TEST(TextCellsTest, BlankWideTurnsBothHalvesIntoBlanks) {
  TextCells cells = LayOutText("a中b");
  cells.BlankWide(2);  // the tail finds its lead
  EXPECT_EQ(Describe(cells), "-a -  -  -b ");
}

class PlaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    machine.PowerOn(3);
    machine.Attach(&host);
  }
  void TearDown() override { machine.Attach(nullptr); }
  // Writes text at cell index of the active page as StoreText does.
  void Put(int index, std::string_view utf8, uint8_t attr = 0x1E) {
    const TextCells cells = LayOutText(utf8);
    std::vector<uint16_t> words;
    for (const char code : cells.codes) {
      words.push_back(static_cast<uint16_t>(attr << 8 | static_cast<uint8_t>(code)));
    }
    machine.StoreText(index, words, cells.plane);
  }
  std::string Kinds(int from, int count) const {
    std::string out;
    for (int i = from; i < from + count; ++i) {
      out += "-NLT"[static_cast<int>(machine.Plane(i).kind)];
    }
    return out;
  }
  Machine& machine = TheMachine();
  RecordingHost host;
};

TEST_F(PlaneTest, StoreTextSetsTheBytesAndThePlane) {
  Put(10, "a中€");
  EXPECT_TRUE(machine.HasPlane());
  EXPECT_EQ(Kinds(10, 4), "-LTN");
  EXPECT_EQ(machine.PageCell(11), 0x1E3F);  // '?' in the attribute given
  EXPECT_EQ(machine.PageCell(12), 0x1E3F);
  EXPECT_EQ(machine.Plane(11).ch, U'中');
  EXPECT_EQ(machine.Plane(13).ch, U'€');
  // Nothing past the page's last cell.
  Put(1999, "中");
  EXPECT_EQ(machine.PageCell(1999) & 0xFF, '?');
  EXPECT_EQ(Kinds(1999, 1), "L");
}

// Every store to a cell's character byte, by whatever route and segment alias, clears the
// cell's entry and the other half of a wide character; attribute stores keep it.
TEST_F(PlaneTest, CharacterStoresClearTheEntryAndAttributeStoresKeepIt) {
  struct Case {
    const char* name;
    std::function<void(Machine&)> store;
    const char* kinds;  // cells 20-25 after it: "L T N N L T" before
  };
  const Case cases[] = {
      {"a byte into the lead", [](Machine& m) { m.WriteByte(0xB800, 40, 'x'); }, "--NNLT"},
      {"a byte into the tail", [](Machine& m) { m.WriteByte(0xB800, 42, 'x'); }, "--NNLT"},
      {"the attribute of the lead", [](Machine& m) { m.WriteByte(0xB800, 41, 0x70); }, "LTNNLT"},
      {"a word", [](Machine& m) { m.WriteWord(0xB800, 44, 0x0741); }, "LT-NLT"},
      {"a word at an odd address (attribute of 22, character of 23)",
       [](Machine& m) { m.WriteWord(0xB800, 45, 0x4107); }, "LTN-LT"},
      {"through the alias B000:8000+", [](Machine& m) { m.WriteByte(0xB000, 0x8000 + 48, 'x'); },
       "LTNN--"},
      {"through segment B802", [](Machine& m) { m.WriteByte(0xB802, 48 - 32, 'x'); }, "LTNN--"},
      {"StoreWords over 21-22",
       [](Machine& m) {
         const uint16_t words[] = {0x0741, 0x0742};
         m.StoreWords(0xB800, 42, words);
       },
       "---NLT"},
      {"FillWords over 23-24", [](Machine& m) { m.FillWords(0xB800, 46, 0x0720, 2); }, "LTN---"},
      {"another page", [](Machine& m) { m.WriteByte(0xB900, 40, 'x'); }, "LTNNLT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    machine.PowerOn(3);
    Put(20, "中€€中");
    ASSERT_EQ(Kinds(20, 6), "LTNNLT");
    c.store(machine);
    EXPECT_EQ(Kinds(20, 6), c.kinds);
  }
}

TEST_F(PlaneTest, TheTeletypeWritesOverItAndItsScrollMovesIt) {
  Put(24 * kColumns + 3, "中€");  // the last row
  Put(5, "Ł");                    // the first row scrolls off
  // 24 line feeds from row 1 reach row 25; the 25th scrolls once.
  machine.ConsoleWrite(std::string(kRows, '\n'));
  EXPECT_EQ(Kinds(23 * kColumns + 3, 3), "LTN");
  EXPECT_EQ(machine.Plane(23 * kColumns + 3).ch, U'中');
  EXPECT_EQ(Kinds(24 * kColumns, kColumns), std::string(kColumns, '-'));
  // The teletype's glyph over a cell clears it.
  machine.ConsoleWrite("\r");
  const int row = machine.CursorRow();
  ASSERT_EQ(row, kRows);
  Put(24 * kColumns, "中");
  machine.ConsoleWrite("\r ");
  EXPECT_EQ(Kinds(24 * kColumns, 2), "--");
}

TEST_F(PlaneTest, PowerOnAndAnotherActiveSegmentShowNone) {
  Put(0, "中");
  machine.WriteWord(kBiosSegment, kEquipmentWord, 0x0030);  // the mono adapter's segment
  EXPECT_FALSE(machine.HasPlane());
  EXPECT_EQ(machine.Plane(0).kind, PlaneKind::kNone);
  machine.WriteWord(kBiosSegment, kEquipmentWord, 0x0020);
  EXPECT_TRUE(machine.HasPlane());
  machine.PowerOn(3);
  EXPECT_FALSE(machine.HasPlane());
}

}  // namespace
}  // namespace textwin::pc
