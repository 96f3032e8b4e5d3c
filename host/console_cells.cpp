/*
 * Turns page cells, a CP437 code in the low byte and an attribute in the high byte, into console
 * cells, and finds the one rectangle that holds the differences between two pages.
 */
#include "host/console_cells.h"

#include <algorithm>

#include "pc/cp437.h"

namespace host {
namespace {

std::size_t Index(int row, int col) {
  return static_cast<std::size_t>(row) * pc::kColumns + static_cast<std::size_t>(col);
}

}  // namespace

ConsoleCell ToConsoleCell(uint16_t page_cell, BlinkBit blink) {
  const auto code = static_cast<uint8_t>(page_cell);
  auto attr = static_cast<uint8_t>(page_cell >> 8);
  // Clears only the top bit: 0x9F becomes 0x1F.
  if (blink == BlinkBit::kDropped) {
    attr &= 0x7F;
  }
  return ConsoleCell{static_cast<char16_t>(pc::Cp437ToUnicode(code)), attr};
}

// Differences outside the clamped rows and cols go unseen; none inside gives an empty result.
std::optional<CellArea> ChangedArea(const Page& page, const Page& sent, int rows, int cols) {
  rows = std::clamp(rows, 0, pc::kRows);
  cols = std::clamp(cols, 0, pc::kColumns);
  std::optional<CellArea> area;
  for (int row = 0; row < rows; ++row) {
    const std::size_t begin = Index(row, 0);
    int first = -1;
    int last = -1;
    for (int col = 0; col < cols; ++col) {
      if (page[begin + col] != sent[begin + col]) {
        first = first < 0 ? col : first;
        last = col;
      }
    }
    if (first < 0) {
      continue;
    }
    if (!area) {
      area = CellArea{row, first, row, last};
    } else {
      // Rows come in ascending order, so top never moves: changes at (2,5) and (4,1) give rows 2
      // to 4, columns 1 to 5.
      area->left = std::min(area->left, first);
      area->right = std::max(area->right, last);
      area->bottom = row;
    }
  }
  return area;
}

std::vector<ConsoleCell> AreaCells(const Page& page, CellArea area, BlinkBit blink) {
  std::vector<ConsoleCell> cells;
  cells.reserve(static_cast<std::size_t>(std::max(0, area.rows() * area.cols())));
  for (int row = area.top; row <= area.bottom; ++row) {
    for (int col = area.left; col <= area.right; ++col) {
      // A cell off the page becomes a default one instead of being skipped, which would shift
      // those after it.
      const bool on_page = row >= 0 && row < pc::kRows && col >= 0 && col < pc::kColumns;
      cells.push_back(on_page ? ToConsoleCell(page[Index(row, col)], blink) : ConsoleCell{});
    }
  }
  return cells;
}

}  // namespace host
