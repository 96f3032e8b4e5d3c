/*
 * Works out which part of the page a display shows and where the cursor is left, keeping results
 * within the display.
 */
#include "textwin/host/placement.h"

#include <algorithm>

namespace textwin::host {

Origin PageOrigin(Placement placement, int rows, int cols) {
  if (placement != Placement::kCentered) {
    return {};
  }
  // A 30 x 100 display gives (2, 10); on a smaller one the difference is negative and the origin
  // stays 0.
  return {std::max(0, (rows - pc::kRows) / 2), std::max(0, (cols - pc::kColumns) / 2)};
}

pc::Rect ShownPart(Origin origin, int rows, int cols) {
  const int shown_rows = std::clamp(rows - origin.row0, 0, pc::kRows);
  const int shown_cols = std::clamp(cols - origin.col0, 0, pc::kColumns);
  return {1, 1, shown_rows, shown_cols};
}

pc::Rect ShownPart(pc::DisplaySize size) {
  return ShownPart(PageOrigin(Placement::kTopLeft, size.rows, size.cols), size.rows, size.cols);
}

CursorAtGiveBack CursorAfterGiveBack(const Page& page, Origin origin, int rows, int cols,
                                     std::optional<pc::Position> cursor) {
  if (cursor) {
    return {std::clamp(origin.row0 + cursor->row, 1, rows),
            std::clamp(origin.col0 + cursor->col, 1, cols), false};
  }
  // With origin row 2, 25 rows in use and 30 display rows, last is 27 and the cursor goes to row
  // 28; a full page on 25 rows needs the line feed.
  const int last = std::min(origin.row0 + LastRowInUse(page), rows);
  return last < rows ? CursorAtGiveBack{last + 1, 1, false} : CursorAtGiveBack{rows, 1, true};
}

}  // namespace textwin::host
