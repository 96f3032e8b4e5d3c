// What the window tests read back from the modelled screen: page 0 of the active video segment.
#pragma once

#include <array>
#include <cstdint>

#include "textwin/pc/machine.h"

namespace window_test {

using Page = std::array<uint16_t, textwin::pc::kPageCells>;

// The whole page as it stands.
inline Page CurrentPage() {
  Page page{};
  textwin::pc::TheMachine().CopyPage(page);
  return page;
}

// The cell at 1-based (row, col).
inline uint16_t CellAt(int row, int col) {
  return textwin::pc::TheMachine().PageCell((row - 1) * textwin::pc::kColumns + (col - 1));
}

}  // namespace window_test
