// Window drawing: the rectangle fill every drawn cell goes through, frames, shadows and the
// opening animation.
#include <algorithm>
#include <cstddef>

#include "pc/machine.h"
#include "window/window.h"

namespace textwin {
namespace {

constexpr int kRowBytes = 160;  // one screen row of 80 cells, whatever the column count
constexpr uint8_t kBlank = 0x20;
constexpr uint16_t kShadowCell = 0x8820;        // a space in attribute 0x88
constexpr int kTerminatorEntry = kFrameStyles;  // the zero byte after entry 17
constexpr int kMaxStep = 4;

uint16_t MakeCell(int attr, int character) {
  return static_cast<uint16_t>((attr & 0xFF) << 8 | (character & 0xFF));
}

// Fills rect, cut to the page, with cell, a row at a time. Interrupts are masked while
// storing and are enabled on return, also when nothing is stored.
void FillRect(Rect rect, uint16_t cell, int snow) {
  InterruptsMasked masked;
  const Rect cut = CutToPage(rect);
  if (cut.cells() == 0) {
    return;
  }
  const uint16_t segment = VideoSegment();
  uint16_t offset = CellOffset(cut.top, cut.left);
  for (int i = 0; i < cut.rows; ++i) {
    if (snow == 0) {
      pc::TheMachine().FillWords(segment, offset, cell, static_cast<std::size_t>(cut.cols));
    } else {
      for (int j = 0; j < cut.cols; ++j) {
        WaitForRetrace();
        StoreCell(segment, static_cast<uint16_t>(offset + 2 * j), cell);
      }
    }
    offset = static_cast<uint16_t>(offset + kRowBytes);
  }
}

// The FrameChars column for a style: 0-17 index their own entry, anything else the
// terminating zero byte.
int FrameEntry(int style) {
  return style >= 0 && style < kFrameStyles ? style : kTerminatorEntry;
}

// The frame of (top, left, height, width) in style, which is already past the custom
// rewrite: the top and bottom edges, the sides from the top row down to the row above the
// bottom one, then the four corners. Later pieces overwrite earlier ones where they meet.
void FrameRect(int top, int left, int height, int width, int attr, int style, int snow) {
  const auto& chars = Library().FrameChars;
  const int entry = FrameEntry(style);
  auto part = [&](FramePart p) { return MakeCell(attr, chars[p][entry]); };
  int bottom_edge = chars[kEdge][entry];
  if (style == 9) {
    bottom_edge = 0x20;
  }
  if (style == 10) {
    bottom_edge = 0xDC;
  }
  const int bottom = top + height - 1;
  const int right = left + width - 1;

  FillRect({top, left + 1, 1, width - 2}, part(kEdge), snow);
  FillRect({bottom, left + 1, 1, width - 2}, MakeCell(attr, bottom_edge), snow);
  FillRect({top, left, height - 1, 1}, part(kSide), snow);
  FillRect({top, right, height - 1, 1}, part(kSide), snow);
  FillRect({top, left, 1, 1}, part(kTopLeft), snow);
  FillRect({top, right, 1, 1}, part(kTopRight), snow);
  FillRect({bottom, left, 1, 1}, part(kBottomLeft), snow);
  FillRect({bottom, right, 1, 1}, part(kBottomRight), snow);
}

// The two shadow strips beside (top, left, height, width) for positions 1-4.
void ShadowRect(int top, int left, int height, int width, int shadow, int snow) {
  if (height < 1 || width < 1 || shadow < 1 || shadow > 4) {
    pc::TheMachine().EnableInterrupts();
    return;
  }
  const bool below = shadow == 1 || shadow == 2;
  const bool to_left = shadow == 1 || shadow == 3;
  const int side_top = below ? top + 1 : top - 1;
  const int side_col = to_left ? left - 1 : left + width;
  const int strip_row = below ? top + height : top - 1;
  const int strip_col = to_left ? left - 1 : left + 1;
  FillRect({side_top, side_col, height, 1}, kShadowCell, snow);
  FillRect({strip_row, strip_col, 1, width}, kShadowCell, snow);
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

// The current rectangle of the animation as bounds: rows t..b-1, columns l..r-1.
struct Bounds {
  int t, b, l, r;
};

Bounds StartBounds(int R, int C, int H, int W, int explode) {
  switch (explode) {
    case 0:
      return {R, R + H, C, C + W};
    case 2:
      return {R, R, C, C};
    case 3:
      return {R, R, C, C + W};
    case 4:
      return {R, R, C + W, C + W};
    case 5:
      return {R, R + H, C, C};
    case 6:
      return {R, R + H, C + W, C + W};
    case 7:
      return {R + H, R + H, C, C};
    case 8:
      return {R + H, R + H, C, C + W};
    case 9:
      return {R + H, R + H, C + W, C + W};
    default:
      return {R + H / 2, R + H - H / 2, C + W / 2, C + W - W / 2};
  }
}

}  // namespace

void ScreenFill(int16_t row, int16_t col, int16_t height, int16_t width, int16_t attr,
                int16_t character, int16_t snow) {
  FillRect({row, col, height, width}, MakeCell(attr, character), snow);
}

void DrawFrame(int16_t row, int16_t col, int16_t height, int16_t width, int16_t attr,
               int16_t& frame, int16_t snow) {
  TakeCustomFrame(frame);
  if (height < 1 || width < 1) {
    pc::TheMachine().EnableInterrupts();
    return;
  }
  FrameRect(row, col, height, width, attr, frame, snow);
}

void DrawShadow(int16_t row, int16_t col, int16_t height, int16_t width, int16_t shadow,
                int16_t snow) {
  ShadowRect(row, col, height, width, shadow, snow);
}

void DrawWindow(int16_t row, int16_t col, int16_t height, int16_t width, int16_t attr,
                int16_t& frame, int16_t shadow, int16_t explode, int16_t snow) {
  const int R = row, C = col, H = height, W = width;
  if (H < 1 || W < 1) {
    pc::TheMachine().EnableInterrupts();
    return;
  }
  const int step = std::min(W / H + 1, kMaxStep);
  Bounds n = StartBounds(R, C, H, W, explode);
  for (;;) {
    if (n.t > R) {
      --n.t;
    }
    if (n.b < R + H) {
      ++n.b;
    }
    if (n.l > C) {
      n.l = std::max(n.l - step, C);
    }
    if (n.r < C + W) {
      n.r = std::min(n.r + step, C + W);
    }

    const int h = n.b - n.t;
    const int w = n.r - n.l;
    const uint16_t blank = MakeCell(attr, kBlank);
    if (frame != 0) {
      FillRect({n.t + 1, n.l + 1, h - 2, w - 2}, blank, snow);
    } else {
      FillRect({n.t, n.l, h, w}, blank, snow);
    }
    TakeCustomFrame(frame);
    FrameRect(n.t, n.l, h, w, attr, frame, snow);
    if (shadow != 0) {
      ShadowRect(n.t, n.l, h, w, shadow, snow);
    }

    if (n.t == R && n.l == C && n.b == R + H && n.r == C + W) {
      return;
    }
    if (snow == 0) {
      pc::TheMachine().FramePause();
    }
  }
}

}  // namespace textwin
