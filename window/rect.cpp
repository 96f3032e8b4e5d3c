/*
 * Computes the overlap of two rectangles, giving Rect{} whenever they share no cell.
 */
#include "window/rect.h"

#include <algorithm>

namespace textwin {

Rect Intersect(Rect a, Rect b) {
  if (a.empty() || b.empty()) {
    return Rect{};
  }
  const Rect shared =
      Rect::Spanning(std::max(a.top, b.top), std::max(a.left, b.left),
                     std::min(a.bottom(), b.bottom()), std::min(a.right(), b.right()));
  // Rectangles that merely touch leave a position in shared, which is dropped here.
  return shared.empty() ? Rect{} : shared;
}

}  // namespace textwin
