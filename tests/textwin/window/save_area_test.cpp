#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "support/window_page.h"
#include "textwin/pc/machine.h"
#include "textwin/pc/recording_host.h"
#include "textwin/window/window.h"

namespace textwin {
namespace {

using window_test::CurrentPage;
using window_test::Page;
using Bytes = std::vector<uint8_t>;

Bytes BufferBytes(int position, int count) {
  Bytes bytes;
  for (int i = 0; i < count; ++i) {
    bytes.push_back(SaveBufferByte(position + i));
  }
  return bytes;
}

// Writes bytes into the SaveBuffer from byte position on.
void PutBytes(int position, const Bytes& bytes) {
  for (const uint8_t byte : bytes) {
    SetSaveBufferByte(position++, byte);
  }
}

// Cells with the characters of text, all in attribute attr.
std::vector<Cell> CellsOf(const std::string& text, uint8_t attr = 0x07) {
  std::vector<Cell> cells;
  for (const char ch : text) {
    cells.push_back(static_cast<Cell>(attr << 8 | static_cast<uint8_t>(ch)));
  }
  return cells;
}

std::string Hex(const Bytes& bytes) {
  std::string text;
  for (const uint8_t b : bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    text += kDigits[b >> 4];
    text += kDigits[b & 0xF];
    text += ' ';
  }
  return text;
}

// The packed form of one stream, straight from its definition: each maximal run of one byte
// (at most 65,535 long) becomes a run item when it has 4 or more cells or is of the marker
// byte, and literal bytes otherwise.
Bytes ReferenceStream(const std::vector<Cell>& cells, int shift, uint8_t marker) {
  Bytes out;
  std::size_t i = 0;
  while (i < cells.size()) {
    const auto value = static_cast<uint8_t>(cells[i] >> shift);
    std::size_t length = 1;
    while (i + length < cells.size() && length < 0xFFFF &&
           static_cast<uint8_t>(cells[i + length] >> shift) == value) {
      ++length;
    }
    if (length >= 4 || value == marker) {
      out.insert(out.end(), {marker, value, static_cast<uint8_t>(length & 0xFF),
                             static_cast<uint8_t>(length >> 8)});
    } else {
      out.insert(out.end(), length, value);
    }
    i += length;
  }
  return out;
}

class SaveAreaTest : public ::testing::Test {
 protected:
  SaveAreaTest() {
    textwin::pc::TheMachine().PowerOn(3);
    ResetLibrary();
  }
  // Covers the page with cells from a few characters and attributes, so that it packs into
  // a mix of runs and literals.
  static void ScatterPage(uint32_t seed) {
    std::mt19937 random(seed);
    for (int row = 1; row <= textwin::pc::kRows; ++row) {
      for (int col = 1; col <= textwin::pc::kColumns; ++col) {
        static constexpr uint8_t kChars[] = {'A', 'B', 0x1A, ' ', 0x08};
        static constexpr uint8_t kAttrs[] = {0x07, 0x08, 0x1E};
        const int16_t character = kChars[random() % 5];
        const int16_t attr = kAttrs[random() % 3];
        ScreenFill(static_cast<int16_t>(row), static_cast<int16_t>(col), 1,
                   static_cast<int16_t>(1 + random() % 3), attr, character, 0);
      }
    }
  }
  textwin::pc::RecordingHost host;
};

TEST_F(SaveAreaTest, SavedRectangleGrowsTowardsTheShadowAndIsCutToThePage) {
  struct RectCase {
    int row, col, height, width, shadow;
    Rect saved;
  };
  const RectCase cases[] = {
      {10, 10, 5, 20, 3, {9, 9, 6, 21}},
      {10, 10, 5, 20, 2, {10, 10, 6, 21}},
      {10, 10, 5, 20, 1, {10, 9, 6, 21}},
      {10, 10, 5, 20, 4, {9, 10, 6, 21}},
      {10, 10, 5, 20, 0, {10, 10, 5, 20}},
      {10, 10, 5, 20, 5, {10, 10, 5, 20}},
      {10, 10, 5, 20, -1, {10, 10, 5, 20}},
      {1, 1, 25, 80, 3, {1, 1, 25, 80}},
      {1, 61, 4, 20, 4, {1, 61, 4, 20}},
      {25, 1, 1, 80, 1, {25, 1, 1, 80}},
      {-3, -3, 6, 6, 0, {1, 1, 2, 2}},
      {10, 10, 0, 20, 1, {}},
      {10, 10, 5, -1, 2, {}},
      {26, 10, 5, 5, 3, {25, 9, 1, 6}},  // the shadow above reaches the page
      {-32768, -32768, 32767, 32767, 2, {}},
      {32767, 32767, 32767, 32767, 4, {}},
      {-32768, -32768, -32768, -32768, 1, {}},
  };
  for (const RectCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col) + " " +
                 std::to_string(c.height) + "x" + std::to_string(c.width) + " shadow " +
                 std::to_string(c.shadow));
    EXPECT_EQ(SavedRect(c.row, c.col, c.height, c.width, c.shadow), c.saved);
  }
}

TEST_F(SaveAreaTest, PackExampleLaysOutBothStreams) {
  const std::vector<Cell> cells = CellsOf("AAAAAB");
  const PackResult packed = PackBlock(cells, 6, 10);
  EXPECT_EQ(packed.attr_bytes, 4);
  EXPECT_EQ(packed.char_bytes, 5);
  EXPECT_EQ(PackedSize(cells, 6), 9);
  EXPECT_EQ(Hex(BufferBytes(10, 9)), Hex({0x08, 0x07, 0x06, 0x00, 0x1A, 0x41, 0x05, 0x00, 0x42}));
  // Word i holds bytes 2i (low) and 2i + 1 (high).
  EXPECT_EQ(Library().SaveBuffer[5], 0x0708);
  EXPECT_EQ(Library().SaveBuffer[9], 0x0042);

  std::vector<Cell> back(7, 0);
  UnpackBlock(10, back, packed.attr_bytes, packed.char_bytes);
  EXPECT_EQ(std::vector<Cell>(back.begin(), back.begin() + 6), cells);
  EXPECT_EQ(back[6], 0);
}

struct StreamCase {
  std::string name;
  std::vector<Cell> cells;
  Bytes attr, chars;
};

TEST_F(SaveAreaTest, RunsOfFourOrMoreAndMarkerBytesBecomeRunItems) {
  const std::vector<Cell> mixed_attrs = {0x0841, 0x0841, 0x0742, 0x0743, 0x0844, 0x0745};
  const StreamCase cases[] = {
      {"one cell", CellsOf("A"), {0x07}, {0x41}},
      {"three equal", CellsOf("AAA"), {0x07, 0x07, 0x07}, {0x41, 0x41, 0x41}},
      {"four equal", CellsOf("AAAA"), {0x08, 0x07, 4, 0}, {0x1A, 0x41, 4, 0}},
      {"alternating", CellsOf("ABAB"), {0x08, 0x07, 4, 0}, {0x41, 0x42, 0x41, 0x42}},
      {"run then literal", CellsOf("BAAAAC"), {0x08, 0x07, 6, 0}, {0x42, 0x1A, 0x41, 4, 0, 0x43}},
      {"single marker char",
       CellsOf("A\x1A"
               "B"),
       {0x07, 0x07, 0x07},
       {0x41, 0x1A, 0x1A, 1, 0, 0x42}},
      {"long marker run", CellsOf("\x1A\x1A\x1A\x1A\x1A"), {0x08, 0x07, 5, 0}, {0x1A, 0x1A, 5, 0}},
      {"marker attributes",
       mixed_attrs,
       {0x08, 0x08, 2, 0, 0x07, 0x07, 0x08, 0x08, 1, 0, 0x07},
       {0x41, 0x41, 0x42, 0x43, 0x44, 0x45}},
      {"uniform 300",
       std::vector<Cell>(300, 0x1E20),
       {0x08, 0x1E, 0x2C, 0x01},
       {0x1A, 0x20, 0x2C, 0x01}},
  };
  for (const StreamCase& c : cases) {
    SCOPED_TRACE(c.name);
    Library().SaveBuffer.fill(0xEEEE);
    const int count = static_cast<int>(c.cells.size());
    const PackResult packed = PackBlock(c.cells, count, 1);  // odd start: byte-exact layout
    ASSERT_EQ(packed.attr_bytes, static_cast<int>(c.attr.size()));
    ASSERT_EQ(packed.char_bytes, static_cast<int>(c.chars.size()));
    EXPECT_EQ(PackedSize(c.cells, count), packed.attr_bytes + packed.char_bytes);
    EXPECT_EQ(Hex(BufferBytes(1, packed.attr_bytes)), Hex(c.attr));
    EXPECT_EQ(Hex(BufferBytes(1 + packed.attr_bytes, packed.char_bytes)), Hex(c.chars));
    EXPECT_EQ(SaveBufferByte(0), 0xEE);
    EXPECT_EQ(SaveBufferByte(1 + packed.attr_bytes + packed.char_bytes), 0xEE);

    std::vector<Cell> back(c.cells.size() + 1, 0);
    UnpackBlock(1, back, packed.attr_bytes, packed.char_bytes);
    back.pop_back();
    EXPECT_EQ(back, c.cells);
  }
}

// A run ends at the first cell whose byte of its own stream differs, wherever that falls,
// whatever the other stream's byte does.
TEST_F(SaveAreaTest, RunEndsAtTheFirstDifferentByteOfItsStream) {
  for (const bool attr_run : {true, false}) {
    for (int length = 1; length <= 13; ++length) {
      SCOPED_TRACE(testing::Message()
                   << (attr_run ? "attribute" : "character") << " run of " << length);
      std::vector<Cell> cells;
      for (int i = 0; i <= length; ++i) {
        const auto varying = static_cast<uint8_t>(0x41 + i);
        const uint8_t steady = i < length ? 0x1E : 0x1F;
        cells.push_back(attr_run ? static_cast<Cell>(steady << 8 | varying)
                                 : static_cast<Cell>(varying << 8 | steady));
      }
      const int count = length + 1;
      const PackResult packed = PackBlock(cells, count, 0);
      const int run_bytes = length >= 4 ? 4 : length;
      EXPECT_EQ(attr_run ? packed.attr_bytes : packed.char_bytes, run_bytes + 1);
      EXPECT_EQ(attr_run ? packed.char_bytes : packed.attr_bytes, count);
      const int at = attr_run ? 0 : packed.attr_bytes;
      if (length >= 4) {
        EXPECT_EQ(Hex(BufferBytes(at, 5)), Hex({attr_run ? uint8_t{0x08} : uint8_t{0x1A}, 0x1E,
                                                static_cast<uint8_t>(length), 0, 0x1F}));
      }
      std::vector<Cell> back(cells.size(), 0);
      UnpackBlock(0, back, packed.attr_bytes, packed.char_bytes);
      EXPECT_EQ(back, cells);
    }
  }
}

// Random regions pack exactly as the format defines and come back exactly.
TEST_F(SaveAreaTest, RandomRegionsComeBackExactly) {
  std::mt19937 random(20240611);
  const uint8_t alphabet[] = {0x08, 0x1A, 0x07, 0x20, 0x41, 0x00, 0xFF};
  for (int trial = 0; trial < 300; ++trial) {
    const int count = static_cast<int>(random() % kRegionBufferCells);
    const int runny = static_cast<int>(random() % 4);  // how often a cell repeats the last
    std::vector<Cell> cells;
    Cell last = 0;
    for (int i = 0; i < count; ++i) {
      if (i == 0 || static_cast<int>(random() % 4) >= runny) {
        last = static_cast<Cell>(alphabet[random() % 7] << 8 | alphabet[random() % 7]);
      }
      cells.push_back(last);
    }
    const int size = PackedSize(cells, count);
    const int destination = static_cast<int>(random() % (2 * kSaveBufferWords - size + 1));
    SCOPED_TRACE("trial " + std::to_string(trial) + ": " + std::to_string(count) + " cells at " +
                 std::to_string(destination));
    const PackResult packed = PackBlock(cells, count, destination);
    ASSERT_EQ(packed.attr_bytes + packed.char_bytes, size);
    Bytes expected = ReferenceStream(cells, 8, 0x08);
    const Bytes chars = ReferenceStream(cells, 0, 0x1A);
    expected.insert(expected.end(), chars.begin(), chars.end());
    ASSERT_EQ(packed.attr_bytes, static_cast<int>(expected.size() - chars.size()));
    ASSERT_EQ(Hex(BufferBytes(destination, size)), Hex(expected));
    std::vector<Cell> back(cells.size() + 3, 0x5A5A);
    std::fill_n(back.begin(), cells.size(), 0);
    UnpackBlock(destination, back, packed.attr_bytes, packed.char_bytes);
    ASSERT_EQ(std::vector<Cell>(back.begin(), back.begin() + count), cells);
    EXPECT_EQ(back[static_cast<std::size_t>(count)], 0x5A5A);
  }
}

TEST_F(SaveAreaTest, RunsLongerThanALengthFieldAreSplit) {
  const std::vector<Cell> cells(70000, 0x0720);
  const PackResult packed = PackBlock(cells, 70000, 0);
  EXPECT_EQ(packed.attr_bytes, 8);
  EXPECT_EQ(packed.char_bytes, 8);
  EXPECT_EQ(Hex(BufferBytes(0, 8)), Hex({0x08, 0x07, 0xFF, 0xFF, 0x08, 0x07, 0x71, 0x11}));
  std::vector<Cell> back(70000, 0);
  UnpackBlock(0, back, packed.attr_bytes, packed.char_bytes);
  EXPECT_EQ(back, cells);
}

TEST_F(SaveAreaTest, PackingStaysInsideTheBuffer) {
  const FrameCharTable frames = Library().FrameChars;
  const std::vector<Cell> cells = CellsOf("ABABABAB");
  struct BoundCase {
    int destination, count;
    int attr_bytes, char_bytes;
  };
  const BoundCase cases[] = {
      {2 * kSaveBufferWords - 12, 8, 4, 8},  // fits exactly
      {2 * kSaveBufferWords - 10, 8, 4, 6},  // whole items only: the character stream stops
      {2 * kSaveBufferWords - 3, 8, 0, 3},   // no room for the attribute run item
      {2 * kSaveBufferWords, 8, 0, 0},
      {40000, 8, 0, 0},
      {-1, 8, 0, 0},
      {-2147483647, 8, 0, 0},
      {2147483647, 8, 0, 0},  // the end of an item must not overflow past the int limit
      {0, -5, 0, 0},
      {0, 100, 4, 8},  // count beyond the cells: only the cells there are
  };
  for (const BoundCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.destination) + ", count " + std::to_string(c.count));
    const PackResult packed = PackBlock(cells, c.count, c.destination);
    EXPECT_EQ(packed.attr_bytes, c.attr_bytes);
    EXPECT_EQ(packed.char_bytes, c.char_bytes);
  }
  EXPECT_EQ(PackedSize(cells, 100), 12);
  EXPECT_EQ(PackedSize(cells, -1), 0);
  EXPECT_EQ(Library().FrameChars, frames);
}

TEST_F(SaveAreaTest, UnpackingStopsAtEveryEnd) {
  LibraryState& lib = Library();
  const FrameCharTable frames = lib.FrameChars;
  // Attribute stream: a run item of length 0, a run of 5, a literal; then a run item of
  // the character stream cut short by its length.
  PutBytes(0, {0x08, 0x33, 0x00, 0x00, 0x08, 0x1E, 0x05, 0x00, 0x4F, 0x41, 0x1A, 0x42, 0x09});
  std::vector<Cell> cells(8, 0);
  UnpackBlock(0, cells, 9, 4);
  EXPECT_EQ(cells, (std::vector<Cell>{0x1E41, 0x1E00, 0x1E00, 0x1E00, 0x1E00, 0x4F00, 0, 0}));

  // A span shorter than the streams: filled to its end and no further.
  std::vector<Cell> storage(6, 0x5A5A);
  std::fill_n(storage.begin(), 3, 0);
  UnpackBlock(0, std::span<Cell>(storage).first(3), 9, 0);
  EXPECT_EQ(storage, (std::vector<Cell>{0x1E00, 0x1E00, 0x1E00, 0x5A5A, 0x5A5A, 0x5A5A}));

  // Lengths and positions beyond the buffer read nothing outside it.
  lib.SaveBuffer.fill(0x0808);  // every byte a marker: run items of length 0x808
  std::vector<Cell> big(kRegionBufferCells, 0);
  struct ReadCase {
    int source;
    int16_t length;
    Cell first;
  };
  const ReadCase reads[] = {
      {2 * kSaveBufferWords - 3, 32767, 0},  // a run item cut short by the buffer's end
      {2 * kSaveBufferWords, 32767, 0},
      {-2147483647, 32767, 0},
      {0, -1, 0},
      {0, -32768, 0},
      // The attribute stream lies before the buffer; the character stream inside it
      // (literal 0x08 bytes there).
      {-4, 100, 0x0008},
  };
  for (const ReadCase& c : reads) {
    SCOPED_TRACE(std::to_string(c.source) + ", " + std::to_string(c.length));
    std::fill(big.begin(), big.end(), Cell{0});
    UnpackBlock(c.source, big, c.length, c.length);
    EXPECT_EQ(big[0], c.first);
  }
  std::fill(big.begin(), big.end(), Cell{0});
  UnpackBlock(2 * kSaveBufferWords - 4, big, 4, 32767);
  EXPECT_EQ(big[0], 0x0800);
  EXPECT_EQ(big[2048], 0x0800);
  EXPECT_EQ(lib.FrameChars, frames);
}

// Run lengths of 256 and more use the length's high byte, and the items after such a run
// go on from the cell after it: in UnpackBlock and in the restore beneath a window alike.
TEST_F(SaveAreaTest, LongRunsAreFollowedByTheItemsAfterThem) {
  const Bytes attrs = {0x08, 0x1E, 0x2C, 0x01, 0x4F, 0x08, 0x70, 0x63, 0x00};        // 300, 1, 99
  const Bytes chars = {0x1A, 0x41, 0x00, 0x01, 0x42, 0x43, 0x1A, 0x20, 0x8E, 0x00};  // 256, 2, 142
  std::vector<Cell> expected;
  for (int i = 0; i < 400; ++i) {
    const int attr = i < 300 ? 0x1E : i == 300 ? 0x4F : 0x70;
    const int character = i < 256    ? 0x41
                          : i == 256 ? 0x42
                          : i == 257 ? 0x43
                                     : 0x20;  // A, B, C, blank
    expected.push_back(static_cast<Cell>(attr << 8 | character));
  }
  for (const int position : {7, 200}) {
    SCOPED_TRACE(testing::Message() << "block at byte " << position);
    PutBytes(position, attrs);
    PutBytes(position + static_cast<int>(attrs.size()), chars);
    std::vector<Cell> cells(401, 0x5A5A);
    std::fill_n(cells.begin(), 400, 0);
    UnpackBlock(position, cells, static_cast<int16_t>(attrs.size()),
                static_cast<int16_t>(chars.size()));
    EXPECT_EQ(std::vector<Cell>(cells.begin(), cells.begin() + 400), expected);
    EXPECT_EQ(cells[400], 0x5A5A);
  }
  // The block at word 100 (byte 200) under a 10 x 40 window at (5, 10).
  WinRestoreUnder(5, 10, 10, 40, 0, 100, static_cast<int16_t>(chars.size()),
                  static_cast<int16_t>(attrs.size()));
  const Page page = CurrentPage();
  for (int i = 0; i < 400; ++i) {
    ASSERT_EQ(page[static_cast<std::size_t>((4 + i / 40) * 80 + 9 + i % 40)],
              expected[static_cast<std::size_t>(i)])
        << "cell " << i;
  }
}

TEST_F(SaveAreaTest, UniformAreaSavesAsTwoRunItems) {
  // 3 x 39 with shadow 1 on the blank page: 4 x 40 = 160 cells.
  const SaveResult saved = WinSaveUnder(20, 21, 3, 39, 1, 100);
  EXPECT_EQ(saved.attr_bytes, 4);
  EXPECT_EQ(saved.char_bytes, 4);
  EXPECT_EQ(saved.next, 106);
  EXPECT_EQ(Hex(BufferBytes(200, 8)), Hex({0x08, 0x07, 0xA0, 0x00, 0x1A, 0x20, 0xA0, 0x00}));
  EXPECT_EQ(Library().SaveBuffer[104], 0);
}

TEST_F(SaveAreaTest, OddBlockLengthRoundsTheNextStartDown) {
  ScreenFill(5, 5, 1, 1, 0x07, 'A', 0);
  ScreenFill(5, 6, 1, 1, 0x07, 'B', 0);
  // 2 cells: attributes as two literals, characters as two literals: 4 bytes.
  SaveResult saved = WinSaveUnder(5, 5, 1, 2, 0, 0);
  EXPECT_EQ(saved.next, 4);
  ScreenFill(5, 7, 1, 1, 0x07, 'C', 0);
  saved = WinSaveUnder(5, 5, 1, 3, 0, 0);  // 6 bytes
  EXPECT_EQ(saved.next, 5);
  ScreenFill(5, 8, 1, 1, 0x07, 'D', 0);
  saved = WinSaveUnder(5, 5, 1, 4, 0, 0);  // run item + 4 literals: 8 bytes
  EXPECT_EQ(saved.next, 6);
  ScreenFill(5, 5, 1, 1, 0x08, 'A', 0);
  saved = WinSaveUnder(5, 5, 1, 4, 0, 0);  // 0x08 run item, 3 literals; 4 literals: 11 bytes
  EXPECT_EQ(saved.attr_bytes, 7);
  EXPECT_EQ(saved.char_bytes, 4);
  EXPECT_EQ(saved.next, 7);
}

struct WindowCase {
  int16_t row, col, height, width, shadow, explode;
};

TEST_F(SaveAreaTest, EveryDrawnCellIsSavedAndRestored) {
  const WindowCase cases[] = {
      {10, 10, 5, 20, 1, 1}, {10, 10, 5, 20, 2, 2},  {10, 10, 5, 20, 3, 9},  {10, 10, 5, 20, 4, 0},
      {10, 10, 5, 20, 0, 5}, {10, 10, 5, 20, 7, 1},  {1, 1, 25, 80, 3, 1},   {1, 75, 5, 6, 4, 2},
      {21, 1, 5, 80, 1, 8},  {20, 70, 10, 20, 2, 9}, {-5, -5, 10, 10, 3, 1}, {10, 10, 0, 5, 1, 1},
      {10, 10, 5, -3, 2, 1}, {1, 1, 1, 1, 3, 0},     {25, 80, 1, 1, 2, 0},
  };
  int start = 0;
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col) + " " +
                 std::to_string(c.height) + "x" + std::to_string(c.width) + " shadow " +
                 std::to_string(c.shadow) + " mode " + std::to_string(c.explode));
    textwin::pc::TheMachine().PowerOn(3);
    ScatterPage(static_cast<uint32_t>(start + 1));
    const Page before = CurrentPage();
    const auto save_start = static_cast<int16_t>(start);
    const SaveResult saved = WinSaveUnder(c.row, c.col, c.height, c.width, c.shadow, save_start);
    int16_t frame = 2;
    DrawWindow(c.row, c.col, c.height, c.width, 0x1E, frame, c.shadow, c.explode, 0);
    const Page drawn = CurrentPage();
    const Rect rect = SavedRect(c.row, c.col, c.height, c.width, c.shadow);
    for (int i = 0; i < textwin::pc::kPageCells; ++i) {
      const int row = i / textwin::pc::kColumns + 1;
      const int col = i % textwin::pc::kColumns + 1;
      if (!rect.contains(row, col)) {
        EXPECT_EQ(drawn[static_cast<std::size_t>(i)], before[static_cast<std::size_t>(i)])
            << "drawn outside the saved area at " << row << "," << col;
      }
    }
    WinRestoreUnder(c.row, c.col, c.height, c.width, c.shadow, save_start, saved.char_bytes,
                    saved.attr_bytes);
    EXPECT_EQ(CurrentPage(), before);
    start = (start + 997) % 9000;
  }
  EXPECT_EQ(textwin::pc::TheMachine().unmasked_video_stores(), 0U);
}

TEST_F(SaveAreaTest, RegionCopiesFollowTheRowsAndStopAtTheSpanEnd) {
  ScatterPage(7);
  const Page page = CurrentPage();
  std::vector<Cell> cells(12, 0x5A5A);
  SaveRegion(3, 79, 2, 5, std::span<Cell>(cells).first(10), 0);
  // Rows are 80 cells apart; nothing is cut at this level, so a row runs on linearly.
  for (int i = 0; i < 10; ++i) {
    const int row = 3 + i / 5;
    const int col = 79 + i % 5;
    EXPECT_EQ(cells[static_cast<std::size_t>(i)],
              page[static_cast<std::size_t>((row - 1) * 80 + col - 1)])
        << i;
  }
  EXPECT_EQ(cells[10], 0x5A5A);

  std::vector<Cell> three(3, 0);
  SaveRegion(1, 1, 5, 5, three, 0);
  EXPECT_EQ(three[2], page[2]);

  const std::vector<Cell> fill(4, 0x4E2A);
  textwin::pc::Machine& machine = textwin::pc::TheMachine();
  const uint64_t stores = machine.video_stores();
  RestoreRegion(10, 10, 3, 3, fill, 0);  // 9 cells asked for, 4 given
  EXPECT_EQ(machine.video_stores() - stores, 8U);
  EXPECT_EQ(machine.PageCell(9 * 80 + 9), 0x4E2A);
  EXPECT_EQ(machine.PageCell(10 * 80 + 9), 0x4E2A);
  EXPECT_EQ(machine.PageCell(10 * 80 + 10), page[10 * 80 + 10]);
}

// A region copy moves a row at a time as one block of words (snow check off) exactly as it
// moves it cell by cell (snow check on): the same memory, the same cells, the same count of
// stores, also where rows run past the page, wrap within the segment or end short.
TEST_F(SaveAreaTest, RowBlocksMatchCellByCellCopies) {
  struct Case {
    const char* name;
    int mode;
    int16_t top, left, rows, cols;
    std::size_t cells;
  };
  const Case cases[] = {
      {"a window on the page", 3, 5, 20, 19, 42, 798},
      {"one column, monochrome", 7, 1, 80, 24, 1, 24},
      {"a short last row", 3, 1, 6, 4, 7, 23},  // 3 rows of 7 and 2 cells
      {"rows past the page", 3, 20, 10, 10, 20, 200},
      {"a row wrapping within the segment", 3, 410, 20, 3, 40, 120},
      {"rows from before the segment's start", 3, -2, 5, 4, 10, 40},
      {"nothing", 3, 5, 5, 3, 3, 0},
  };
  struct Outcome {
    std::vector<uint8_t> memory;
    uint64_t video_stores;
    std::vector<Cell> loaded;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Cell> cells(c.cells);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      cells[i] = static_cast<Cell>(0x1A00 + i * 13);
    }
    auto run = [&](int16_t snow) {
      textwin::pc::Machine& machine = textwin::pc::TheMachine();
      machine.PowerOn(c.mode);
      RestoreRegion(c.top, c.left, c.rows, c.cols, cells, snow);
      const auto memory = machine.Memory();
      Outcome outcome{{memory.begin(), memory.end()}, machine.video_stores(), cells};
      std::fill(outcome.loaded.begin(), outcome.loaded.end(), Cell{0});
      SaveRegion(c.top, c.left, c.rows, c.cols, outcome.loaded, snow);
      return outcome;
    };
    const Outcome by_cells = run(1);
    const Outcome by_rows = run(0);
    EXPECT_EQ(by_rows.video_stores, by_cells.video_stores);
    EXPECT_TRUE(by_rows.memory == by_cells.memory);
    EXPECT_EQ(by_rows.loaded, cells);
    EXPECT_EQ(by_cells.loaded, cells);
  }
}

// Restoring a block whose streams give fewer cells than the window holds: each stream sets
// its byte of the cells it reaches, every other byte of the restored cells is zero.
TEST_F(SaveAreaTest, RestoredCellsNoStreamReachesAreZero) {
  struct ShortCase {
    const char* name;
    std::array<Cell, 3> packed;  // packed at word 0; 3 same attributes pack as literals
    int16_t attr_bytes, char_bytes;
    std::array<Cell, 6> restored;
  };
  constexpr std::array<Cell, 3> kMixed = {0x1141, 0x2242, 0x3343};
  const std::array<ShortCase, 5> cases = {{
      {"both streams short", kMixed, 3, 3, {0x1141, 0x2242, 0x3343, 0, 0, 0}},
      {"attributes shorter", kMixed, 2, 3, {0x1133, 0x2241, 0x0042, 0, 0, 0}},
      {"no attributes", kMixed, 0, 6, {0x0011, 0x0022, 0x0033, 0x0041, 0x0042, 0x0043}},
      {"nothing", kMixed, 0, 0, {0, 0, 0, 0, 0, 0}},
      {"characters only partly", kMixed, 3, 2, {0x1141, 0x2242, 0x3300, 0, 0, 0}},
  }};
  for (const ShortCase& c : cases) {
    SCOPED_TRACE(c.name);
    PackBlock(c.packed, 3, 0);
    WinRestoreUnder(5, 10, 1, 6, 0, 0, c.char_bytes, c.attr_bytes);
    for (std::size_t i = 0; i < c.restored.size(); ++i) {
      EXPECT_EQ(textwin::pc::TheMachine().PageCell(static_cast<int>(4 * 80 + 9 + i)), c.restored[i])
          << "cell " << i;
    }
  }
}

TEST_F(SaveAreaTest, SnowCheckWaitsOneRetracePerSavedCell) {
  textwin::pc::Machine& machine = textwin::pc::TheMachine();
  Library().SnowCheck = 1;
  const SaveResult saved = WinSaveUnder(4, 4, 3, 5, 2, 0);  // 4 x 6 cells
  EXPECT_EQ(machine.retrace_starts(), 24U);
  WinRestoreUnder(4, 4, 3, 5, 2, 0, saved.char_bytes, saved.attr_bytes);
  EXPECT_EQ(machine.retrace_starts(), 48U);
  EXPECT_EQ(host.Count(textwin::pc::HostEvent::kFramePause), 0);
}

// Region copies of no rows or no columns (zero or negative) copy nothing either way, wait
// for no retrace, and leave interrupts enabled.
TEST_F(SaveAreaTest, RegionCopiesOfNoRowsOrColumnsCopyNothing) {
  ScatterPage(5);
  const Page page = CurrentPage();
  textwin::pc::Machine& machine = textwin::pc::TheMachine();
  const std::pair<int16_t, int16_t> sizes[] = {{0, 5},      {5, 0},      {-1, 5},
                                               {5, -1},     {0, 0},      {-1, -1},
                                               {-32768, 5}, {5, -32768}, {-32768, -32768}};
  for (const int16_t snow : {int16_t{0}, int16_t{1}}) {
    for (const auto& [rows, cols] : sizes) {
      SCOPED_TRACE(testing::Message() << rows << " x " << cols << ", snow " << snow);
      std::vector<Cell> cells(30, 0x5A5A);
      const uint64_t stores = machine.video_stores();
      const uint64_t retraces = machine.retrace_starts();
      machine.DisableInterrupts();
      SaveRegion(3, 4, rows, cols, cells, snow);
      EXPECT_TRUE(machine.InterruptsEnabled());
      EXPECT_EQ(cells, std::vector<Cell>(30, 0x5A5A));
      machine.DisableInterrupts();
      RestoreRegion(3, 4, rows, cols, cells, snow);
      EXPECT_TRUE(machine.InterruptsEnabled());
      EXPECT_EQ(CurrentPage(), page);
      EXPECT_EQ(machine.video_stores(), stores);
      EXPECT_EQ(machine.retrace_starts(), retraces);
    }
  }
}

TEST_F(SaveAreaTest, InterruptsComeBackOnAfterEveryCopy) {
  std::vector<Cell> cells(20, 0x0720);
  const std::vector<std::pair<std::string, std::function<void()>>> calls = {
      {"save region", [&] { SaveRegion(2, 2, 4, 5, cells, 0); }},
      {"save region with snow", [&] { SaveRegion(2, 2, 4, 5, cells, 1); }},
      {"empty save region", [&] { SaveRegion(2, 2, 0, 5, cells, 0); }},
      {"restore region", [&] { RestoreRegion(2, 2, 4, 5, cells, 0); }},
      {"empty restore region", [&] { RestoreRegion(2, 2, 4, -1, cells, 0); }},
      {"save under", [] { WinSaveUnder(3, 3, 5, 5, 1, 0); }},
      {"empty save under", [] { WinSaveUnder(3, 3, 0, 5, 1, 0); }},
      {"restore under", [] { WinRestoreUnder(3, 3, 5, 5, 1, 0, 8, 8); }},
      {"empty restore under", [] { WinRestoreUnder(40, 3, 5, 5, 1, 0, 8, 8); }},
  };
  textwin::pc::Machine& machine = textwin::pc::TheMachine();
  for (const auto& [name, call] : calls) {
    SCOPED_TRACE(name);
    machine.DisableInterrupts();
    call();
    EXPECT_TRUE(machine.InterruptsEnabled());
  }
  EXPECT_EQ(machine.unmasked_video_stores(), 0U);
}

TEST_F(SaveAreaTest, BlockThatDoesNotFitStopsBeforeWriting) {
  ScatterPage(3);  // a full-page block of this packs into far more than 8 bytes
  const int scattered = [] {
    RegionBuffer region{};
    SaveRegion(1, 1, 25, 80, region, 0);
    return PackedSize(region, 2000);
  }();
  ASSERT_GT(scattered, 2000);
  struct FitCase {
    int16_t start;
    bool fits;
  };
  const FitCase cases[] = {
      {0, true},
      {static_cast<int16_t>(kSaveBufferWords - (scattered + 1) / 2), true},
      {static_cast<int16_t>(kSaveBufferWords - (scattered + 1) / 2 + 1), false},
      {16000, false},
      {32767, false},
      {-1, false},
      {-32768, false},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE("start " + std::to_string(c.start));
    Library().SaveBuffer.fill(0xC3C3);
    host.Clear();
    const auto buffer = Library().SaveBuffer;
    if (c.fits) {
      const SaveResult saved = WinSaveUnder(1, 1, 25, 80, 0, c.start);
      EXPECT_EQ(saved.attr_bytes + saved.char_bytes, scattered);
      EXPECT_LE(saved.next, kSaveBufferWords + 2);
      continue;
    }
    try {
      WinSaveUnder(1, 1, 25, 80, 0, c.start);
      ADD_FAILURE() << "the block was packed";
    } catch (const textwin::pc::ProgramExit& exit) {
      EXPECT_EQ(exit.status, 1);
    }
    EXPECT_EQ(host.ConsoleText(), "Not enough room to save the screen.\r\n");
    EXPECT_TRUE(Library().SaveBuffer == buffer);
  }
}

TEST_F(SaveAreaTest, SmallBlockNearTheEndFitsThoughTheWorstCaseWouldNot) {
  // A blank full page packs into 8 bytes, though 2,000 cells could take 10,000.
  const auto start = static_cast<int16_t>(kSaveBufferWords - 4);
  const SaveResult saved = WinSaveUnder(1, 1, 25, 80, 0, start);
  EXPECT_EQ(saved.attr_bytes + saved.char_bytes, 8);
  EXPECT_EQ(saved.next, kSaveBufferWords + 2);
  EXPECT_EQ(Hex(BufferBytes(2 * start, 8)), Hex({0x08, 0x07, 0xD0, 0x07, 0x1A, 0x20, 0xD0, 0x07}));
}

TEST_F(SaveAreaTest, WorstCaseBlockOfMarkersFitsToTheLastByte) {
  // Marker bytes alternating with others: a 4-byte run item and a literal per two cells in
  // both streams, 10,000 bytes for the page.
  for (int i = 0; i < textwin::pc::kPageCells; i += 2) {
    const auto row = static_cast<int16_t>(i / 80 + 1);
    const auto col = static_cast<int16_t>(i % 80 + 1);
    ScreenFill(row, col, 1, 1, 0x08, 0x1A, 0);
    ScreenFill(row, static_cast<int16_t>(col + 1), 1, 1, 0x07, 'A', 0);
  }
  const Page before = CurrentPage();
  const auto start = static_cast<int16_t>(kSaveBufferWords - 5000);
  const SaveResult saved = WinSaveUnder(1, 1, 25, 80, 0, start);
  EXPECT_EQ(saved.attr_bytes, 5000);
  EXPECT_EQ(saved.char_bytes, 5000);
  EXPECT_EQ(saved.next, kSaveBufferWords + 2);
  ScreenFill(1, 1, 25, 80, 0x1E, '#', 0);
  WinRestoreUnder(1, 1, 25, 80, 0, start, saved.char_bytes, saved.attr_bytes);
  EXPECT_EQ(CurrentPage(), before);

  EXPECT_THROW(WinSaveUnder(1, 1, 25, 80, 0, static_cast<int16_t>(start + 1)),
               textwin::pc::ProgramExit);
}

// A byte position outside the buffer is refused with its number and the range, and nothing of
// the library's state changes: the frame table after the buffer keeps its glyphs.
TEST(SaveBufferBytes, PositionsOutsideTheBufferAreRefused) {
  ResetLibrary();
  const LibraryState before = Library();
  const int last = 2 * kSaveBufferWords - 1;
  for (const int position : {-1, last + 1, last + 4, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(position);
    try {
      SetSaveBufferByte(position, 0x41);
      ADD_FAILURE() << "written";
    } catch (const std::out_of_range& refused) {
      EXPECT_NE(std::string(refused.what()).find(std::to_string(position)), std::string::npos)
          << refused.what();
      EXPECT_NE(std::string(refused.what()).find("0-" + std::to_string(last)), std::string::npos)
          << refused.what();
    }
    EXPECT_THROW(SaveBufferByte(position), std::out_of_range);
  }
  EXPECT_EQ(Library().FrameChars, before.FrameChars);
  EXPECT_EQ(Library().SaveBuffer, before.SaveBuffer);
  SetSaveBufferByte(last, 0x41);
  EXPECT_EQ(SaveBufferByte(last), 0x41);
  EXPECT_EQ(Library().SaveBuffer[kSaveBufferWords - 1], 0x4100);
}

}  // namespace
}  // namespace textwin
