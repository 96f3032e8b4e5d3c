// The screens of examples/confirm as an emulator reads them back, for its tests on a terminal
// (tests/examples) and on the Windows console under wine (tests/wine), which differ in how a
// cell's colours are judged: each passes its own e2e::CellJudge.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "support/screens.h"
#include "support/vterm_emulator.h"

namespace confirm_screens {

constexpr uint8_t kDialog = 0x1F;  // white on blue
constexpr uint8_t kLit = 0x30;     // black on cyan: the chosen button
constexpr uint8_t kNotice = 0x70;  // black on light grey

// Where the screen shows other than glyphs in attr from (row, col) on; empty when it agrees.
inline std::string TextDifferences(const vterm_emulator::Emulator& screen, int row, int col,
                                   std::u32string_view glyphs, uint8_t attr,
                                   const e2e::CellJudge& differs) {
  std::string out;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const int at = col + static_cast<int>(i);
    const std::string difference = differs(screen.Cell(row, at), glyphs[i], attr);
    if (!difference.empty()) {
      out += "(" + std::to_string(row) + ", " + std::to_string(at) + "): " + difference + "\n";
    }
  }
  return out;
}

// Where the screen differs from the dialog, 8 x 44, centred: rows 10-17, columns 19-62, with
// one button chosen; empty when it agrees.
inline std::string DialogDifferences(const vterm_emulator::Emulator& screen, bool yes_chosen,
                                     const e2e::CellJudge& differs) {
  const auto text = [&](int row, int col, std::u32string_view glyphs, uint8_t attr) {
    return TextDifferences(screen, row, col, glyphs, attr, differs);
  };
  return text(10, 19, U"╔════════════════ Confirm ═════════════════╗", kDialog) +
         text(12, 20, U"          Delete «Café menu.txt»?", kDialog) +
         text(13, 20, U"        It cannot be brought back.", kDialog) +
         text(17, 19, U"╚════════ ←→ choose · Enter · Esc ═════════╝", kDialog) +
         text(15, 31, yes_chosen ? U"[ Yes ]" : U"  Yes  ", yes_chosen ? kLit : kDialog) +
         text(15, 44, yes_chosen ? U"  No  " : U"[ No ]", yes_chosen ? kDialog : kLit);
}

inline void ExpectDialog(const vterm_emulator::Emulator& screen, bool yes_chosen,
                         const e2e::CellJudge& differs) {
  EXPECT_EQ(DialogDifferences(screen, yes_chosen, differs), "");
}

}  // namespace confirm_screens
