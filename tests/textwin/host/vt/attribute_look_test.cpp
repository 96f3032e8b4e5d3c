// How every attribute looks on a terminal of eight colours and on one without colour, as the
// terminal shows what the renderer sends, against tables written from the colour rules.
#include "textwin/host/vt/attribute_look.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/vterm_emulator.h"
#include "textwin/host/vt/renderer.h"
#include "textwin/host/vt/terminal_capabilities.h"

namespace textwin::host {
namespace {

using vterm_emulator::Emulator;
using vterm_emulator::TermCell;

// Every attribute on one page: attribute a on row a / 16, from column (a % 16) * 4, as the
// letter A and three blanks.
Page EveryAttribute() {
  Page page;
  page.fill(0x0720);
  for (int attr = 0; attr < 256; ++attr) {
    const int at = (attr / 16) * textwin::pc::kColumns + (attr % 16) * 4;
    for (int k = 0; k < 4; ++k) {
      page[at + k] = static_cast<uint16_t>((attr << 8) | (k == 0 ? 'A' : ' '));
    }
  }
  return page;
}

// The page painted on a terminal with these capabilities (the colour mode as the host derives
// it from them), in the emulator.
void Paint(Emulator& emulator, const TerminalCapabilities& caps) {
  Renderer renderer(ColorModeFromEnvironment(nullptr, nullptr, caps.colors), caps);
  emulator.Feed(renderer.TakeSequence());
  emulator.Feed(renderer.Encode(EveryAttribute(), false));
}

// For each cell of attribute attr: cell k (0: the letter) at row, column 1-based.
template <typename Check>
void ForEachCell(const Emulator& emulator, Check check) {
  for (int attr = 0; attr < 256; ++attr) {
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(testing::Message() << "attribute 0x" << std::hex << attr << std::dec
                                      << (k == 0 ? ", the letter" : ", a blank"));
      check(attr, k, emulator.Cell(attr / 16 + 1, (attr % 16) * 4 + k + 1));
      if (testing::Test::HasFailure()) {
        return;
      }
    }
  }
}

// Eight colours (TERM=linux, xterm): the foreground's low three bits as the ANSI colour (red
// and blue swapped), its bright bit as bold; the background's three bits; blink from bit 7.
TEST(AttributeLook, EveryAttributeInEightColours) {
  // ANSI index by CGA colour 0-7: black, blue, green, cyan, red, magenta, brown, grey.
  constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (const bool bce : {true, false}) {
    SCOPED_TRACE(bce ? "bce" : "no bce");
    Emulator emulator(25, 80);
    Paint(emulator, {.bce = bce, .ech = true, .colors = 8});
    ForEachCell(emulator, [&](int attr, int k, const TermCell& cell) {
      EXPECT_EQ(cell.glyph, k == 0 ? U'A' : U' ');
      ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&cell.fg));
      ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&cell.bg));
      EXPECT_EQ(cell.fg.indexed.idx, kAnsi[attr & 7]) << "foreground";
      EXPECT_EQ(cell.bg.indexed.idx, kAnsi[(attr >> 4) & 7]) << "background";
      EXPECT_EQ(cell.bold, (attr & 0x08) != 0);
      EXPECT_EQ(cell.blink, (attr & 0x80) != 0);
      EXPECT_EQ(cell.underline, 0);
      EXPECT_FALSE(cell.reverse);
    });
  }
}

// No colour (TERM=vt220, vt100, or colors below 8): the terminal's own colours, and per
// attribute, by background (rows, bits 4-6) and foreground (columns, bits 0-3):
//   .  plain        B  bold (bright foregrounds 9-15)
//   R  reverse (the background lighter than the foreground)     X  bold and reverse
//   (blank)  nothing shown (foreground as background)   #  nothing shown, in reverse
// With bit 7 each shown look also blinks.
TEST(AttributeLook, EveryAttributeWithoutColour) {
  constexpr const char* kLooks[8] = {
      // 0123456789ABCDEF   foreground
      " ........BBBBBBB",  // black
      "R#.......BBBBBBB",  // blue
      "RR#.RR..RBBBBBBB",  // green
      "RRR#RRR.RXBBBBBB",  // cyan
      "RR..#....BBBBBBB",  // red
      "RR..R#...BBBBBBB",  // magenta
      "RRR.RR#.RBBBBBBB",  // brown
      "RRRRRRR#RXBBXXBB",  // grey
  };
  for (const TerminalCapabilities& caps :
       {TerminalCapabilities{.bce = false, .ech = true, .colors = 0},
        TerminalCapabilities{.bce = true, .ech = true, .colors = 2}}) {
    SCOPED_TRACE(testing::Message() << caps.colors << " colours");
    Emulator emulator(25, 80);
    Paint(emulator, caps);
    ForEachCell(emulator, [&](int attr, int k, const TermCell& cell) {
      const char look = kLooks[(attr >> 4) & 7][attr & 15];
      const bool shown = look != ' ' && look != '#';
      EXPECT_EQ(cell.glyph, k == 0 && shown ? U'A' : U' ');
      EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_FG(&cell.fg));
      EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_BG(&cell.bg));
      EXPECT_EQ(cell.bold, look == 'B' || look == 'X');
      EXPECT_EQ(cell.reverse, look == 'R' || look == 'X' || look == '#');
      EXPECT_EQ(cell.blink, shown && (attr & 0x80) != 0);
      EXPECT_EQ(cell.underline, 0);
    });
  }
}

}  // namespace
}  // namespace textwin::host
