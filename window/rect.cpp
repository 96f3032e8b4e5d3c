#include <algorithm>

#include "window/window.h"

namespace textwin {
namespace {

constexpr int kPageRows = 25;
constexpr int kPageColumns = 80;

}  // namespace

// The window grown by one row and one column towards its shadow's corner; shadow values
// outside 1-4 save the window alone, and a window without rows or columns saves nothing.
// The result is cut to the page, so the save, the drawing and the restore all agree on
// which cells exist.
Rect SavedRect(int row, int col, int height, int width, int shadow) {
  Rect rect{row, col, height, width};
  if (height < 1 || width < 1) {
    return Rect{};
  }
  if (shadow >= 1 && shadow <= 4) {
    ++rect.rows;
    ++rect.cols;
    if (shadow == 1 || shadow == 3) {
      --rect.left;
    }
    if (shadow == 3 || shadow == 4) {
      --rect.top;
    }
  }
  return CutToPage(rect);
}

// The one place where rectangles meet the page edges. Computed in 64 bits so that any
// int input is safe.
Rect CutToPage(Rect rect) {
  if (rect.rows < 1 || rect.cols < 1) {
    return Rect{};
  }
  const long long top = std::max<long long>(rect.top, 1);
  const long long left = std::max<long long>(rect.left, 1);
  const long long bottom =
      std::min<long long>(static_cast<long long>(rect.top) + rect.rows, kPageRows + 1);
  const long long right =
      std::min<long long>(static_cast<long long>(rect.left) + rect.cols, kPageColumns + 1);
  if (top >= bottom || left >= right) {
    return Rect{};
  }
  return Rect{static_cast<int>(top), static_cast<int>(left), static_cast<int>(bottom - top),
              static_cast<int>(right - left)};
}

}  // namespace textwin
