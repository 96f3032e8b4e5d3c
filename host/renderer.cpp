#include "host/renderer.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "host/cp437.h"

namespace host {
namespace {

constexpr std::string_view kBeginFrame = "\x1b[?2026h";
constexpr std::string_view kEndFrame = "\x1b[?2026l";

struct Rgb {
  uint8_t r, g, b;
};

// The VGA palette of the sixteen text colours, by CGA index.
constexpr std::array<Rgb, 16> kPalette = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// CGA numbers its colours blue-green-red from bit 0, ANSI red-green-blue: swap bits 0 and 2.
constexpr int AnsiIndex(int cga) {
  return (cga & 0x0A) | ((cga & 1) << 2) | ((cga & 4) >> 2);
}

// Perceived brightness of a colour, for the monochrome rendering's reverse rule.
constexpr int Luma(int cga) {
  const Rgb c = kPalette[cga];
  return 299 * c.r + 587 * c.g + 114 * c.b;
}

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
  void AddColor(uint8_t color, bool foreground, ColorMode mode) {
    if (color == Renderer::kDefaultColor) {
      Add(foreground ? "39" : "49");
    } else if (mode == ColorMode::kTrueColor) {
      const Rgb c = kPalette[color];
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

ColorMode ColorModeFromEnvironment(const char* colorterm, const char* no_color) {
  if (no_color != nullptr && no_color[0] != '\0') {
    return ColorMode::kMonochrome;
  }
  if (colorterm != nullptr) {
    const std::string_view value = colorterm;
    if (value == "truecolor" || value == "24bit") {
      return ColorMode::kTrueColor;
    }
  }
  return ColorMode::kAnsi16;
}

Renderer::Renderer(ColorMode mode) : mode_(mode) {}

void Renderer::SetTerminalSize(int rows, int cols) {
  rows = std::max(rows, 0);
  cols = std::max(cols, 0);
  if (rows != rows_ || cols != cols_) {
    rows_ = rows;
    cols_ = cols;
    Invalidate();
  }
}

void Renderer::Invalidate() {
  sent_valid_ = false;
  clear_first_ = true;
  pen_known_ = false;
  cursor_row_ = -1;
  cursor_col_ = -1;
}

// How an attribute looks. The monochrome adapter: 0x00, 0x08, 0x80 and 0x88 invisible, 0x70
// reverse, foreground 1 on background 0 underlined, bit 3 bold, bit 7 blink. Colours without
// colour (NO_COLOR): reverse where the background is lighter than the foreground, bold for
// the bright foregrounds 9-15, blink for bit 7, and nothing shown where both are one colour.
Renderer::Look Renderer::LookOf(uint8_t attr, bool mono_adapter) const {
  Look look;
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  look.pen.blink = (attr & 0x80) != 0;
  if (mono_adapter) {
    look.pen.fg = look.pen.bg = kDefaultColor;
    if ((attr & 0x77) == 0) {
      look.blank = true;
      look.pen.blink = false;
      return look;
    }
    look.pen.bold = (attr & 0x08) != 0;
    look.pen.reverse = (attr & 0x77) == 0x70;
    look.pen.underline = (attr & 0x77) == 0x01;
    return look;
  }
  if (mode_ == ColorMode::kMonochrome) {
    look.pen.fg = look.pen.bg = kDefaultColor;
    if (fg == bg) {
      look.blank = true;
      look.pen.blink = false;
      look.pen.reverse = bg != 0;
      return look;
    }
    look.pen.bold = fg >= 9;
    look.pen.reverse = Luma(bg) > Luma(fg);
    return look;
  }
  look.pen.fg = static_cast<uint8_t>(fg);
  look.pen.bg = static_cast<uint8_t>(bg);
  return look;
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
    std::memcpy(&wa, a + from, sizeof wa);
    std::memcpy(&wb, b + from, sizeof wb);
    if (wa != wb) {
      break;
    }
    from += kStep;
  }
  while (from < end && a[from] == b[from]) {
    ++from;
  }
  return from;
}

}  // namespace

bool Renderer::EraseToBlankCells(int rows, int cols, bool mono_adapter, std::string& out) {
  if (clear_first_) {
    out += "\x1b[0m\x1b[2J";
    pen_ = Pen{kDefaultColor, kDefaultColor};
    pen_known_ = true;
  }
  const Look blank = LookOf(pc::kBlankAttr, mono_adapter);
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
  cursor_row_ = rows - 1;
  cursor_col_ = 0;
  sent_.fill(kBlankCell);
  return true;
}

int Renderer::EraseRun(const Page& page, int row, int col, int cols,
                       const std::array<Look, 256>& looks, std::string& out) {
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

const std::array<Renderer::Look, 256>& Renderer::Looks(bool mono_adapter) {
  LookTable& table = mono_adapter ? mono_looks_ : colour_looks_;
  if (!table.ready) {
    for (int attr = 0; attr < 256; ++attr) {
      table.looks[static_cast<std::size_t>(attr)] =
          LookOf(static_cast<uint8_t>(attr), mono_adapter);
    }
    table.ready = true;
  }
  return table.looks;
}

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
  const int absolute =
      col == 0 ? 3 + (row == 0 ? 0 : Digits(row + 1)) : 4 + Digits(row + 1) + Digits(col + 1);
  if (row == cursor_row_ && cursor_col_ >= 0) {
    return std::min(absolute, 3 + (col == 0 ? 0 : Digits(col + 1)));
  }
  return absolute;
}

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
  const std::array<Look, 256>& looks = Looks(mono_adapter);
  // The frame marks go around the body; a body that stays empty sends nothing.
  std::string body;
  body.reserve(4096);
  body += kBeginFrame;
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
      if (!pen_known_ || look.pen != pen_) {
        AppendPen(look.pen, body);
      }
      const std::string_view glyph = look.blank ? " " : Cp437ToUtf8(static_cast<uint8_t>(cell));
      if (const int erased =
              everything || glyph != " " ? 0 : EraseRun(page, row, col, cols, looks, body);
          erased > 0) {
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
  sent_valid_ = true;
  sent_mono_ = mono_adapter;
  clear_first_ = false;
  if (body.size() == kBeginFrame.size()) {
    return {};
  }
  body += kEndFrame;
  return body;
}

std::string Renderer::TakeSequence() const {
  return "\x1b[0m\x1b[2J\x1b[H\x1b[?25l\x1b[?7l";
}

std::string Renderer::ReleaseSequence(int row, int col) const {
  std::string out = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[";
  AppendNumber(std::max(row, 1), out);
  out += ';';
  AppendNumber(std::max(col, 1), out);
  out += 'H';
  return out;
}

}  // namespace host
