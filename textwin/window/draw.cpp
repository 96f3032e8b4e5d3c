// Window drawing: the rectangle fill every drawn cell goes through, frames, shadows and the
// opening animation.
#include <algorithm>
#include <cstddef>

#include "textwin/pc/machine.h"
#include "textwin/window/window.h"

namespace textwin {
namespace {

constexpr uint8_t kBlank = 0x20;
constexpr uint16_t kShadowCell = 0x8820;  // a space in attribute 0x88
constexpr int kMaxStep = 4;

uint16_t MakeCell(int attr, int character) {
  return static_cast<uint16_t>((attr & 0xFF) << 8 | (character & 0xFF));
}

// Fills rect, cut to the page, with cell, a row at a time. Interrupts are masked while
// storing and are enabled on return, also when nothing is stored.
void FillRect(Rect rect, uint16_t cell, int snow) {
  InterruptsMasked masked;
  const Rect cut = CutToPage(rect);
  if (cut.empty()) {
    return;
  }
  const uint16_t segment = VideoSegment();
  uint16_t offset = CellOffset(cut.top, cut.left);
  for (int i = 0; i < cut.rows; ++i) {
    if (snow == 0 && cut.cols > 1) {
      pc::TheMachine().FillWords(segment, offset, cell, static_cast<std::size_t>(cut.cols));
    } else {
      // Cell by cell: each waits for a retrace first when the snow check is on. (A frame's
      // sides and a shadow's side strip are single cells a row: one store each.)
      for (int j = 0; j < cut.cols; ++j) {
        if (snow != 0) {
          WaitForRetrace();
        }
        StoreCell(segment, static_cast<uint16_t>(offset + 2 * j), cell);
      }
    }
    offset = static_cast<uint16_t>(offset + pc::kRowBytes);
  }
}

// The FrameChars column for a style: each style of the table its own entry, anything else
// the terminator entry's zero byte.
int FrameEntry(int style) {
  return style >= 0 && style < kFrameStyles ? style : kFrameTerminatorEntry;
}

// The frame of rect in style, which is already past the custom rewrite: the top and bottom
// edges, the sides from the top row down to the row above the bottom one, then the four
// corners. Later pieces overwrite earlier ones where they meet.
void FrameRect(Rect rect, int attr, int style, int snow) {
  const auto& chars = Library().FrameChars;
  const int entry = FrameEntry(style);
  auto part = [&](FramePart p) { return MakeCell(attr, chars[p][entry]); };
  // The bottom edge is the edge part unless the style's row gives it a character of its own.
  const int own_bottom_edge =
      entry == kFrameTerminatorEntry ? kEdgePart : kFrameStyleTable[entry].bottom_edge;
  const uint16_t bottom_edge =
      own_bottom_edge == kEdgePart ? part(kEdge) : MakeCell(attr, own_bottom_edge);
  const int top = rect.top;
  const int left = rect.left;
  const int bottom = rect.bottom() - 1;
  const int right = rect.right() - 1;
  FillRect({top, left + 1, 1, rect.cols - 2}, part(kEdge), snow);
  FillRect({bottom, left + 1, 1, rect.cols - 2}, bottom_edge, snow);
  FillRect({top, left, rect.rows - 1, 1}, part(kSide), snow);
  FillRect({top, right, rect.rows - 1, 1}, part(kSide), snow);
  FillRect({top, left, 1, 1}, part(kTopLeft), snow);
  FillRect({top, right, 1, 1}, part(kTopRight), snow);
  FillRect({bottom, left, 1, 1}, part(kBottomLeft), snow);
  FillRect({bottom, right, 1, 1}, part(kBottomRight), snow);
}

// The two shadow strips beside rect for positions 1-4: a side strip as high as rect and a
// horizontal strip as wide, one row and one column towards the position's corner.
void ShadowRect(Rect rect, int shadow, int snow) {
  if (rect.empty() || shadow < 1 || shadow > 4) {
    pc::TheMachine().EnableInterrupts();
    return;
  }
  const bool below = shadow == 1 || shadow == 2;
  const bool to_left = shadow == 1 || shadow == 3;
  const int side_top = below ? rect.top + 1 : rect.top - 1;
  const int side_col = to_left ? rect.left - 1 : rect.right();
  const int strip_row = below ? rect.bottom() : rect.top - 1;
  const int strip_col = to_left ? rect.left - 1 : rect.left + 1;
  FillRect({side_top, side_col, rect.rows, 1}, kShadowCell, snow);
  FillRect({strip_row, strip_col, 1, rect.cols}, kShadowCell, snow);
}

// Applies a custom frame request: a style of 256 or more puts its low byte into entry 17
// of every row and becomes 17.
void TakeCustomFrame(int16_t& frame) {
  if (frame < 256) {
    return;
  }
  const auto custom = static_cast<uint8_t>(frame & 0xFF);
  for (auto& row : Library().FrameChars) {
    row[kCustomFrameStyle] = custom;
  }
  frame = kCustomFrameStyle;
}

// The animation's first rectangle, before its first growth step: a point, an edge or the
// centre of the window, or the whole window for mode 0.
Rect StartRect(Rect window, int explode) {
  const int t = window.top, b = window.bottom(), l = window.left, r = window.right();
  switch (explode) {
    case 0:
      return window;
    case 2:
      return Rect::Spanning(t, l, t, l);
    case 3:
      return Rect::Spanning(t, l, t, r);
    case 4:
      return Rect::Spanning(t, r, t, r);
    case 5:
      return Rect::Spanning(t, l, b, l);
    case 6:
      return Rect::Spanning(t, r, b, r);
    case 7:
      return Rect::Spanning(b, l, b, l);
    case 8:
      return Rect::Spanning(b, l, b, r);
    case 9:
      return Rect::Spanning(b, r, b, r);
    default:
      return Rect::Spanning(t + window.rows / 2, l + window.cols / 2, b - window.rows / 2,
                            r - window.cols / 2);
  }
}

// One growth step: the top and bottom move out by a row and the sides by step columns, none
// past the window's own.
Rect Grow(Rect now, Rect window, int step) {
  return Rect::Spanning(std::max(now.top - 1, window.top), std::max(now.left - step, window.left),
                        std::min(now.bottom() + 1, window.bottom()),
                        std::min(now.right() + step, window.right()));
}

}  // namespace

void ScreenFill(int16_t row, int16_t col, int16_t height, int16_t width, int16_t attr,
                int16_t character, int16_t snow) {
  FillRect({row, col, height, width}, MakeCell(attr, character), snow);
}

void DrawFrame(int16_t row, int16_t col, int16_t height, int16_t width, int16_t attr,
               int16_t& frame, int16_t snow) {
  TakeCustomFrame(frame);
  const Rect rect{row, col, height, width};
  if (rect.empty()) {
    pc::TheMachine().EnableInterrupts();
    return;
  }
  FrameRect(rect, attr, frame, snow);
}

void DrawShadow(int16_t row, int16_t col, int16_t height, int16_t width, int16_t shadow,
                int16_t snow) {
  ShadowRect({row, col, height, width}, shadow, snow);
}

void DrawWindow(int16_t row, int16_t col, int16_t height, int16_t width, int16_t attr,
                int16_t& frame, int16_t shadow, int16_t explode, int16_t snow) {
  const Rect window{row, col, height, width};
  if (window.empty()) {
    pc::TheMachine().EnableInterrupts();
    return;
  }
  const int step = std::min(window.cols / window.rows + 1, kMaxStep);
  const uint16_t blank = MakeCell(attr, kBlank);
  Rect now = StartRect(window, explode);
  for (;;) {
    // The growth step comes first, so the first frame shown is already one step large.
    now = Grow(now, window, step);
    if (frame != 0) {
      FillRect({now.top + 1, now.left + 1, now.rows - 2, now.cols - 2}, blank, snow);
    } else {
      FillRect(now, blank, snow);
    }
    TakeCustomFrame(frame);
    FrameRect(now, attr, frame, snow);
    if (shadow != 0) {
      ShadowRect(now, shadow, snow);
    }
    if (now == window) {
      return;
    }
    if (snow == 0) {
      pc::TheMachine().FramePause();
    }
  }
}

}  // namespace textwin
