// Places and rectangles on the page as plain values, in the one convention of every layer:
// 1-based rows and columns as on the PC's screen (row 1, column 1 is the top-left cell), and a
// rectangle as its top-left cell and its size, with half-open helpers. 0-based numbers appear
// only at a device's edge (a console's rectangles, the escape sequences' numbering), named
// row0 and col0 there.
#pragma once

#include <algorithm>

namespace textwin::pc {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;

// One cell of the page: row 1-25, column 1-80 when on it.
struct Position {
  int row = 1;
  int col = 1;
  friend constexpr bool operator==(const Position&, const Position&) = default;
};

// Rows top to top + rows - 1 and columns left to left + cols - 1; bottom() and right() are one
// past the last row and column. A rectangle without rows or columns is empty. Coordinates are
// the library's 16-bit numbers worked on in int, so the sums here cannot overflow.
struct Rect {
  int top = 0;
  int left = 0;
  int rows = 0;
  int cols = 0;

  // Rows [top, bottom) and columns [left, right).
  static constexpr Rect Spanning(int top, int left, int bottom, int right) {
    return {top, left, bottom - top, right - left};
  }
  constexpr int bottom() const { return top + rows; }
  constexpr int right() const { return left + cols; }
  constexpr bool empty() const { return rows < 1 || cols < 1; }
  constexpr int cells() const { return empty() ? 0 : rows * cols; }
  constexpr bool contains(int row, int col) const {
    return !empty() && row >= top && row < bottom() && col >= left && col < right();
  }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// The cells a and b share; Rect{} when they share none.
constexpr Rect Intersect(Rect a, Rect b) {
  const Rect shared =
      Rect::Spanning(std::max(a.top, b.top), std::max(a.left, b.left),
                     std::min(a.bottom(), b.bottom()), std::min(a.right(), b.right()));
  return a.empty() || b.empty() || shared.empty() ? Rect{} : shared;
}

// The page: rows 1-25, columns 1-80.
inline constexpr Rect kPage{1, 1, kRows, kColumns};

// rect cut to the page (Rect{} when nothing is left). The saved area, the drawing and the
// restore all cut here, so they agree on which cells exist.
constexpr Rect CutToPage(Rect rect) {
  return Intersect(rect, kPage);
}

}  // namespace textwin::pc
