/*
 * Compares two pages and turns a rectangle of one into console cells, without touching a console.
 * ChangedArea scans the page cells, then the plane entries that lie over them, and grows one
 * bounding rectangle; AreaCells fills a rectangle from the page first and then lets the plane
 * entries replace characters in it. Rows and columns are 1-based here, while a plane entry's index
 * counts cells from 0, row after row.
 */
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
    // Clears bit 7, which the console would show as a bright background: 0x9F becomes 0x1F.
    attr &= 0x7F;
  }
  return ConsoleCell{static_cast<char16_t>(pc::Cp437ToUnicode(code)), attr};
}

std::optional<pc::Rect> ChangedArea(const Page& page, const Page& sent, int rows, int cols,
                                    const PagePlane& plane, const PagePlane& sent_plane) {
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
      // Rows are visited in ascending order, so the first changed row is the top and the latest
      // one the bottom; columns start over on each row and need min and max.
      bottom = row;
      left = left == 0 ? col : std::min(left, col);
      right = std::max(right, col);
    }
  }
  // The cells whose entries differ, and the halves of wide characters at the area's sides.
  const auto note = [&](int index) {
    const int row = index / pc::kColumns + 1;
    const int col = index % pc::kColumns + 1;
    if (row > rows || col > cols) {
      return;
    }
    top = top == 0 ? row : std::min(top, row);
    bottom = std::max(bottom, row);
    left = left == 0 ? col : std::min(left, col);
    right = std::max(right, col);
  };
  if (plane != sent_plane) {
    // An entry counts as unchanged if an equal one is anywhere in the other plane, so order does
    // not matter. Both directions are needed: this loop finds new and altered entries, the next
    // one those that have gone.
    for (const PlaneEntry& entry : plane) {
      if (std::find(sent_plane.begin(), sent_plane.end(), entry) == sent_plane.end()) {
        note(entry.index);
      }
    }
    for (const PlaneEntry& entry : sent_plane) {
      if (std::find(plane.begin(), plane.end(), entry) == plane.end()) {
        note(entry.index);
      }
    }
  }
  if (top == 0) {
    return std::nullopt;
  }
  for (const PlaneEntry& entry : plane) {
    const int row = entry.index / pc::kColumns + 1;
    const int col = entry.index % pc::kColumns + 1;
    if (row < top || row > bottom) {
      continue;
    }
    if (entry.cell.kind == pc::PlaneKind::kWideTail && col == left && col > 1) {
      left = col - 1;
    } else if (entry.cell.kind == pc::PlaneKind::kWideLead && col == right && col < cols) {
      right = col + 1;
    }
  }
  return pc::Rect::Spanning(top, left, bottom + 1, right + 1);
}

std::vector<ConsoleCell> AreaCells(const Page& page, pc::Rect area, BlinkBit blink,
                                   const PagePlane& plane) {
  std::vector<ConsoleCell> cells;
  cells.reserve(static_cast<std::size_t>(area.cells()));
  for (int row = area.top; row < area.bottom(); ++row) {
    for (int col = area.left; col < area.right(); ++col) {
      cells.push_back(pc::kPage.contains(row, col) ? ToConsoleCell(page[Index(row, col)], blink)
                                                   : ConsoleCell{});
    }
  }
  for (const PlaneEntry& entry : plane) {
    const int row = entry.index / pc::kColumns + 1;
    const int col = entry.index % pc::kColumns + 1;
    if (!area.contains(row, col)) {
      continue;
    }
    // The cell's place in the row-by-row vector: in an area from row 3, column 10, 5 columns wide,
    // the cell at row 4, column 12 is at 1 * 5 + 2 = 7.
    const int offset = (row - area.top) * area.cols + (col - area.left);
    ConsoleCell& cell = cells[static_cast<std::size_t>(offset)];
    const pc::PlaneKind kind = entry.cell.kind;
    const bool whole = (kind == pc::PlaneKind::kWideLead && area.contains(row, col + 1)) ||
                       (kind == pc::PlaneKind::kWideTail && area.contains(row, col - 1));
    // A half whose partner lies outside the area becomes a space; it keeps the page cell's
    // attribute and gets no half flag.
    if (kind != pc::PlaneKind::kNarrow && !whole) {
      cell.character = u' ';
      continue;
    }
    // One char16_t holds values up to 0xFFFF, so U+1F600, for example, is shown as U+FFFD.
    cell.character =
        entry.cell.ch <= 0xFFFF ? static_cast<char16_t>(entry.cell.ch) : char16_t{0xFFFD};
    cell.attributes =
        static_cast<uint16_t>(cell.attributes | (kind == pc::PlaneKind::kWideLead   ? kLeadingHalf
                                                 : kind == pc::PlaneKind::kWideTail ? kTrailingHalf
                                                                                    : 0));
  }
  return cells;
}

}  // namespace textwin::host
