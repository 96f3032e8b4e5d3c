#include "textwin/host/console/cell_mapping.h"

#include <algorithm>

#include "textwin/pc/cp437.h"

namespace textwin::host {
namespace {

// The page cell at row and column, 1-based.
std::size_t Index(int row, int col) {
  return static_cast<std::size_t>(row - 1) * pc::kColumns + static_cast<std::size_t>(col - 1);
}

}  // namespace

ConsoleCell ToConsoleCell(uint16_t page_cell, BlinkBit blink) {
  const auto code = static_cast<uint8_t>(page_cell);
  auto attr = static_cast<uint8_t>(page_cell >> 8);
  if (blink == BlinkBit::kDropped) {
    attr &= 0x7F;
  }
  return ConsoleCell{static_cast<char16_t>(pc::Cp437ToUnicode(code)), attr};
}

std::optional<pc::Rect> ChangedArea(const Page& page, const Page& sent, int rows, int cols) {
  rows = std::clamp(rows, 0, pc::kRows);
  cols = std::clamp(cols, 0, pc::kColumns);
  int top = 0;  // rows and columns of the changed cells, 1-based; 0: none yet
  int bottom = 0;
  int left = 0;
  int right = 0;
  for (int row = 1; row <= rows; ++row) {
    const std::size_t begin = Index(row, 1);
    for (int col = 1; col <= cols; ++col) {
      if (page[begin + col - 1] == sent[begin + col - 1]) {
        continue;
      }
      top = top == 0 ? row : top;
      bottom = row;
      left = left == 0 ? col : std::min(left, col);
      right = std::max(right, col);
    }
  }
  if (top == 0) {
    return std::nullopt;
  }
  return pc::Rect::Spanning(top, left, bottom + 1, right + 1);
}

std::vector<ConsoleCell> AreaCells(const Page& page, pc::Rect area, BlinkBit blink) {
  std::vector<ConsoleCell> cells;
  cells.reserve(static_cast<std::size_t>(area.cells()));
  for (int row = area.top; row < area.bottom(); ++row) {
    for (int col = area.left; col < area.right(); ++col) {
      cells.push_back(pc::kPage.contains(row, col) ? ToConsoleCell(page[Index(row, col)], blink)
                                                   : ConsoleCell{});
    }
  }
  return cells;
}

}  // namespace textwin::host
