/*
 * Turns a page of character and attribute cells into the escape sequences that bring the terminal
 * from the page sent last to this one. Encode skips cells equal to sent_; for the others it picks
 * the shorter way to reach the cell, sets the pen, then writes a glyph or erases a run. sent_,
 * pen_ and the cursor position mirror what the terminal should hold, so the returned bytes must
 * reach it complete and in order. When the screen may differ from that mirror, Invalidate makes
 * the next Encode clear and redraw.
 */
#include "host/renderer.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "host/cp437.h"

namespace host {
namespace {

// Synchronized output marks: a terminal that knows this mode shows the whole frame at once.
constexpr std::string_view kBeginFrame = "\x1b[?2026h";
constexpr std::string_view kEndFrame = "\x1b[?2026l";

// Right for 0 to 999. The result only feeds cost estimates, so a wrong count could make the output
// longer but not incorrect.
int Digits(int n) {
  return n >= 100 ? 3 : n >= 10 ? 2 : 1;
}

void AppendNumber(int n, std::string& out) {
  out += std::to_string(n);
}

// Appends ";"-separated SGR fields.
class SgrFields {
 public:
  void Add(std::string_view field) {
    if (!text_.empty()) {
      text_ += ';';
    }
    text_ += field;
  }
  // Without true colour a background loses its bright bit: 12 gives 90 + AnsiIndex(4) as
  // foreground but 40 + AnsiIndex(4) as background.
  void AddColor(uint8_t color, bool foreground, ColorMode mode) {
    if (color == Renderer::kDefaultColor) {
      Add(foreground ? "39" : "49");
    } else if (mode == ColorMode::kTrueColor) {
      const Rgb c = kVgaPalette[color];
      Add((foreground ? "38;2;" : "48;2;") + std::to_string(c.r) + ';' + std::to_string(c.g) + ';' +
          std::to_string(c.b));
    } else if (foreground) {
      Add(std::to_string((color < 8 ? 30 : 90) + AnsiIndex(color & 7)));
    } else {
      Add(std::to_string(40 + AnsiIndex(color & 7)));
    }
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace

Renderer::Renderer(ColorMode mode)
    : mode_(mode), colour_looks_(LooksOf(mode, false)), mono_looks_(LooksOf(mode, true)) {}

// An unchanged size keeps the mirror, so calling this repeatedly costs no redraw. With a size of 0
// Encode visits no cells.
void Renderer::SetTerminalSize(int rows, int cols) {
  rows = std::max(rows, 0);
  cols = std::max(cols, 0);
  if (rows != rows_ || cols != cols_) {
    rows_ = rows;
    cols_ = cols;
    Invalidate();
  }
}

// A cursor row of -1 matches no real row, so the next move is absolute.
void Renderer::Invalidate() {
  sent_valid_ = false;
  clear_first_ = true;
  pen_known_ = false;
  cursor_row_ = -1;
  cursor_col_ = -1;
}

namespace {

// Erasing (ED, ECH) gives cells the pen's colours but none of its other attributes.
bool ErasesAs(const Renderer::Pen& pen) {
  return !pen.bold && !pen.underline && !pen.blink && !pen.reverse;
}

constexpr uint16_t kBlankCell = uint16_t{pc::kBlankAttr} << 8 | pc::kBlankChar;

// The first of the cells from..end-1 where a and b differ; end when none does. Four cells
// are compared at a time.
int NextChange(const uint16_t* a, const uint16_t* b, int from, int end) {
  constexpr int kStep = sizeof(uint64_t) / sizeof(uint16_t);
  while (from + kStep <= end) {
    uint64_t wa = 0;
    uint64_t wb = 0;
    // memcpy reads four cells as one word without alignment or aliasing trouble.
    std::memcpy(&wa, a + from, sizeof wa);
    std::memcpy(&wb, b + from, sizeof wb);
    if (wa != wb) {
      break;
    }
    from += kStep;
  }
  // Finds the exact cell within a differing block, and covers the tail: with from 0 and end 10,
  // cells 8 and 9 are compared here.
  while (from < end && a[from] == b[from]) {
    ++from;
  }
  return from;
}

}  // namespace

// Returns true when the page area and sent_ both hold blank cells, so that only the others need
// sending. On false the caller must send every cell, though the clear may already be in out.
bool Renderer::EraseToBlankCells(int rows, int cols, bool mono_adapter, std::string& out) {
  if (clear_first_) {
    out += "\x1b[0m\x1b[2J";
    pen_ = Pen{kDefaultColor, kDefaultColor};
    pen_known_ = true;
  }
  const Look& blank = (mono_adapter ? mono_looks_ : colour_looks_)[pc::kBlankAttr];
  if (rows <= 0 || cols <= 0 || blank.blank || !ErasesAs(blank.pen)) {
    return false;
  }
  if (!pen_known_ || pen_ != blank.pen) {
    AppendPen(blank.pen, out);
  }
  // Row by row (ECH, then one row down): nothing beyond the page area changes, whatever
  // the terminal's real size, and nothing scrolls.
  AppendMove(0, 0, out);
  for (int row = 0; row < rows; ++row) {
    if (row > 0) {
      out += "\x1b[B";
    }
    out += "\x1b[";
    AppendNumber(cols, out);
    out += 'X';
  }
  // ECH does not move the cursor and the step down keeps its column, so it ends at the start of
  // the last row.
  cursor_row_ = rows - 1;
  cursor_col_ = 0;
  sent_.fill(kBlankCell);
  return true;
}

// Tries to replace spaces starting at col with one ECH and returns the cells covered, or 0 when
// writing them is no longer. The caller must have set the pen for the first cell, because the run
// takes its colours from pen_.
int Renderer::EraseRun(const Page& page, int row, int col, int cols, const LookTable& looks,
                       std::string& out) {
  if (!pen_known_ || !ErasesAs(pen_)) {
    return 0;
  }
  const int row_start = row * pc::kColumns;
  int length = 0;
  while (col + length < cols) {
    const uint16_t cell = page[row_start + col + length];
    if (length > 0 && cell == sent_[row_start + col + length]) {
      break;  // the run's alternative is to send its changed cells only
    }
    const Look& look = looks[cell >> 8];
    if (look.pen != pen_ || (!look.blank && Cp437ToUtf8(static_cast<uint8_t>(cell)) != " ")) {
      break;
    }
    ++length;
  }
  // ECH leaves the cursor where it is: what follows in the row needs a move.
  const int end = col + length;
  // In an 80-column area, 10 spaces from column 20 cost 5 bytes to erase and 5 to move on, so they
  // are written; 11 are erased. Five spaces reaching the row's end need no move and cost 4, so
  // they are erased.
  const int cost = 3 + Digits(length) + (end < cols ? 3 + Digits(end + 1) : 0);
  if (cost >= length) {
    return 0;
  }
  out += "\x1b[";
  AppendNumber(length, out);
  out += 'X';
  for (int k = col; k < end; ++k) {
    sent_[row_start + k] = page[row_start + k];
  }
  return length;
}

// Sends only the fields that differ from the current pen. Turning on bold alone gives ESC[1m; from
// an unknown pen it is ESC[0;1m, with the 0 first because it would wipe any field before it.
void Renderer::AppendPen(const Pen& pen, std::string& out) {
  // After SGR 0 the terminal draws with its own colours and no attributes.
  const Pen reset{kDefaultColor, kDefaultColor};
  const Pen from = pen_known_ ? pen_ : reset;
  SgrFields fields;
  if (!pen_known_) {
    fields.Add("0");
  }
  if (pen.bold != from.bold) {
    fields.Add(pen.bold ? "1" : "22");
  }
  if (pen.underline != from.underline) {
    fields.Add(pen.underline ? "4" : "24");
  }
  if (pen.blink != from.blink) {
    fields.Add(pen.blink ? "5" : "25");
  }
  if (pen.reverse != from.reverse) {
    fields.Add(pen.reverse ? "7" : "27");
  }
  if (pen.fg != from.fg) {
    fields.AddColor(pen.fg, true, mode_);
  }
  if (pen.bg != from.bg) {
    fields.AddColor(pen.bg, false, mode_);
  }
  if (!fields.text().empty()) {
    out += "\x1b[";
    out += fields.text();
    out += 'm';
  }
  pen_ = pen;
  pen_known_ = true;
}

// Bytes of the shortest cursor move to (row, col), 0-based.
int Renderer::MoveCost(int row, int col) const {
  // Row 4, column 9 is ESC[5;10H, 7 bytes; within the same row ESC[10G does it in 5. Coordinates
  // equal to 1 are left out where the terminal assumes them.
  const int absolute =
      col == 0 ? 3 + (row == 0 ? 0 : Digits(row + 1)) : 4 + Digits(row + 1) + Digits(col + 1);
  if (row == cursor_row_ && cursor_col_ >= 0) {
    return std::min(absolute, 3 + (col == 0 ? 0 : Digits(col + 1)));
  }
  return absolute;
}

// Leaves cursor_row_ and cursor_col_ alone; callers update them once they have written or erased
// at the target.
void Renderer::AppendMove(int row, int col, std::string& out) const {
  const int within_row = 3 + (col == 0 ? 0 : Digits(col + 1));
  out += "\x1b[";
  if (row == cursor_row_ && cursor_col_ >= 0 && within_row <= MoveCost(row, col)) {
    if (col != 0) {
      AppendNumber(col + 1, out);
    }
    out += 'G';
    return;
  }
  if (row != 0 || col != 0) {
    AppendNumber(row + 1, out);
    if (col != 0) {
      out += ';';
      AppendNumber(col + 1, out);
    }
  }
  out += 'H';
}

std::string Renderer::Encode(const Page& page, bool mono_adapter) {
  if (sent_valid_ && mono_adapter != sent_mono_) {
    sent_valid_ = false;  // every attribute reads differently now
  }
  const int rows = std::min(rows_, pc::kRows);
  const int cols = std::min(cols_, pc::kColumns);
  const LookTable& looks = mono_adapter ? mono_looks_ : colour_looks_;
  // The frame marks go around the body; a body that stays empty sends nothing.
  std::string body;
  body.reserve(4096);
  body += kBeginFrame;
  // After a change of adapter alone clear_first_ is unset, so the area is repainted without
  // clearing the whole screen.
  const bool everything = !sent_valid_ && !EraseToBlankCells(rows, cols, mono_adapter, body);
  for (int row = 0; row < rows; ++row) {
    const int row_start = row * pc::kColumns;
    for (int col = 0; col < cols; ++col) {
      if (!everything) {
        col = NextChange(page.data() + row_start, sent_.data() + row_start, col, cols);
        if (col == cols) {
          break;
        }
      }
      const uint16_t cell = page[row_start + col];
      const auto attr = static_cast<uint8_t>(cell >> 8);
      const Look& look = looks[attr];
      if (row != cursor_row_ || col != cursor_col_) {
        // Re-sending the unchanged cells up to this one can be shorter than a cursor move,
        // where they need no change of pen.
        const int move_cost = MoveCost(row, col);
        int resend_cost = -1;
        if (row == cursor_row_ && cursor_col_ >= 0 && cursor_col_ < col && pen_known_) {
          resend_cost = 0;
          for (int gap = cursor_col_; gap < col && resend_cost >= 0; ++gap) {
            const uint16_t old = sent_[row_start + gap];
            const Look& gap_look = looks[old >> 8];
            const std::string_view glyph =
                gap_look.blank ? " " : Cp437ToUtf8(static_cast<uint8_t>(old));
            resend_cost += static_cast<int>(glyph.size());
            // The glyphs count in UTF-8 bytes: before a 5-byte move, three ASCII cells are worth
            // re-sending, but two 3-byte glyphs are not.
            if (gap_look.pen != pen_ || resend_cost >= move_cost) {
              resend_cost = -1;
            }
          }
        }
        if (resend_cost >= 0) {
          for (int gap = cursor_col_; gap < col; ++gap) {
            const uint16_t old = sent_[row_start + gap];
            body += looks[old >> 8].blank ? " " : Cp437ToUtf8(static_cast<uint8_t>(old));
          }
        } else {
          AppendMove(row, col, body);
        }
      }
      // This must follow the gap cells above, which were re-sent in the old pen.
      if (!pen_known_ || look.pen != pen_) {
        AppendPen(look.pen, body);
      }
      const std::string_view glyph = look.blank ? " " : Cp437ToUtf8(static_cast<uint8_t>(cell));
      // EraseRun compares with sent_, so it is left out while sent_ is not valid.
      if (const int erased =
              everything || glyph != " " ? 0 : EraseRun(page, row, col, cols, looks, body);
          erased > 0) {
        // ECH left the cursor on the run's first cell; col stops on its last one because the loop
        // adds one more.
        cursor_row_ = row;
        cursor_col_ = col;
        col += erased - 1;
        continue;
      }
      body += glyph;
      sent_[row_start + col] = cell;
      // With auto-wrap off the cursor stays in the last column; treat it as unknown there.
      cursor_row_ = col + 1 < cols_ ? row : -1;
      cursor_col_ = col + 1 < cols_ ? col + 1 : -1;
    }
  }
  // From here the frame counts as shown. If its bytes are not written, later frames build on a
  // wrong mirror until Invalidate.
  sent_valid_ = true;
  sent_mono_ = mono_adapter;
  clear_first_ = false;
  if (body.size() == kBeginFrame.size()) {
    return {};
  }
  body += kEndFrame;
  return body;
}

// Turns auto-wrap off, which Encode relies on when it writes the last column. The mirror is not
// touched, so Invalidate must accompany this clear.
std::string Renderer::TakeSequence() const {
  return "\x1b[0m\x1b[2J\x1b[H\x1b[?25l\x1b[?7l";
}

// row and col are 1-based here, unlike in AppendMove; smaller values become 1.
std::string Renderer::ReleaseSequence(int row, int col) const {
  std::string out = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[";
  AppendNumber(std::max(row, 1), out);
  out += ';';
  AppendNumber(std::max(col, 1), out);
  out += 'H';
  return out;
}

}  // namespace host
