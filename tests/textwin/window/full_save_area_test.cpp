// A stack of windows opened over screens that pack poorly, until the save area is full: the
// open that does not fit stops with its line before it writes anything, past the buffer or
// anywhere else.
#include <gtest/gtest.h>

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
using textwin::LibraryState;
using window_test::CurrentPage;
using window_test::Page;

// Cells that differ from their neighbours in both bytes, markers included, so a page packs
// into several thousand bytes; `seed` makes each page different.
void PaintPoorlyPackingPage(int seed) {
  textwin::pc::Machine& machine = textwin::pc::TheMachine();
  for (int i = 0; i < textwin::pc::kPageCells; ++i) {
    const int n = i + 7 * seed;
    const auto character = static_cast<uint8_t>(n % 13 == 0 ? 0x1A : 'A' + (n * 7) % 26);
    const auto attr = static_cast<uint8_t>(n % 17 == 0 ? 0x08 : 0x10 + (n * 3) % 0x60);
    machine.WriteWord(textwin::pc::kColorSegment, static_cast<uint16_t>(2 * i),
                      static_cast<uint16_t>(attr << 8 | character));
  }
}

// The modelled memory outside the firmware data (the console moves its cursor there) and
// outside the video segment (the console writes its line there).
std::vector<uint8_t> MemoryBesidesScreenAndFirmware() {
  const auto memory = textwin::pc::TheMachine().Memory();
  std::vector<uint8_t> kept(memory.begin(), memory.begin() + 0x400);
  kept.insert(kept.end(), memory.begin() + 0x500, memory.begin() + 0xB0000);
  kept.insert(kept.end(), memory.begin() + 0xC0000, memory.end());
  return kept;
}

TEST(FullSaveArea, TheOpenThatDoesNotFitStopsBeforeWritingAnything) {
  struct Case {
    const char* name;
    int row, col, height, width, shadow, explode;
  };
  const Case cases[] = {
      {"whole-page windows", 1, 1, 25, 80, 0, 0},
      {"shadowed, exploding windows", 3, 5, 20, 70, 3, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    textwin::pc::TheMachine().PowerOn(3);
    textwin::ResetLibrary();
    textwin::pc::RecordingHost host;
    Library().SaveBuffer.fill(0xA5C3);  // what must stay where no block goes

    int opened = 0;
    int status = -1;
    LibraryState before{};
    Page page_before{};
    std::vector<uint8_t> memory_before;
    while (opened < textwin::kMaxOpenWindows) {
      PaintPoorlyPackingPage(opened);
      before = Library();
      page_before = CurrentPage();
      memory_before = MemoryBesidesScreenAndFirmware();
      host.Clear();
      try {
        int16_t frame = 1;
        textwin::WinOpen(static_cast<int16_t>(c.row), static_cast<int16_t>(c.col),
                         static_cast<int16_t>(c.height), static_cast<int16_t>(c.width), 0x1F, frame,
                         static_cast<int16_t>(c.shadow), static_cast<int16_t>(c.explode));
      } catch (const textwin::pc::ProgramExit& exit) {
        status = exit.status;
        break;
      }
      ++opened;
    }
    ASSERT_LT(opened, textwin::kMaxOpenWindows) << "the save area never filled";
    ASSERT_GE(opened, 2) << "a stack, not a single window";
    EXPECT_EQ(status, 1);
    EXPECT_EQ(host.ConsoleText(), "Not enough room to save the screen.\r\n");

    // Nothing packed, nothing past the buffer (the frame table follows it), no other block
    // touched, and the earlier windows' records as they were.
    const LibraryState& after = Library();
    EXPECT_TRUE(after.SaveBuffer == before.SaveBuffer);
    EXPECT_EQ(after.FrameChars, before.FrameChars);
    for (int i = 0; i <= opened; ++i) {
      EXPECT_EQ(after.WindowTable[static_cast<size_t>(i)],
                before.WindowTable[static_cast<size_t>(i)])
          << "window " << i;
    }
    for (size_t i = static_cast<size_t>(opened) + 2; i < after.WindowTable.size(); ++i) {
      EXPECT_EQ(after.WindowTable[i], before.WindowTable[i]) << "entry " << i;
    }
    EXPECT_EQ(MemoryBesidesScreenAndFirmware(), memory_before);

    // Nothing drawn: the screen is as it was but for the line the console wrote at its cursor
    // (home: no window moves it).
    Page want = page_before;
    const std::string message = "Not enough room to save the screen.";
    for (size_t i = 0; i < message.size(); ++i) {
      want[i] = static_cast<uint16_t>((page_before[i] & 0xFF00) | static_cast<uint8_t>(message[i]));
    }
    EXPECT_EQ(CurrentPage(), want);
  }
}

}  // namespace
