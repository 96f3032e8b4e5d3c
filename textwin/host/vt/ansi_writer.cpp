/*
 * Builds the escape sequences for taking, drawing on and releasing a terminal. AnsiWriter gathers
 * one show in out_, between BeginShow and EndShow, and mirrors the pen, cursor and character set
 * its bytes leave behind, so that later calls can send just the difference. The mirror outlives a
 * show, so Forget must be called when something else may have changed the terminal. Cursor
 * positions are kept as page cells; the origin is added when a move is priced or sent.
 */
#include "textwin/host/vt/ansi_writer.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace textwin::host {
namespace {

constexpr std::string_view kBeginShow = "\x1b[?2026h";
constexpr std::string_view kEndShow = "\x1b[?2026l";

// Decimal digits of 0 <= n < 1000 (rows, columns and counts of the page).
int Digits(int n) {
  return n >= 100 ? 3 : n >= 10 ? 2 : 1;
}

void AppendNumber(int n, std::string& out) {
  // Room for any 32-bit int, which takes at most 11 characters with its sign.
  char digits[12];
  const auto result = std::to_chars(digits, digits + sizeof digits, n);
  out.append(digits, result.ptr);
}

// CSI n G (CSI G for the first column).
int MoveInRowCost(int col0) {
  return 3 + (col0 == 0 ? 0 : Digits(col0 + 1));
}

// CSI r;c H, CSI r H in the first column, CSI H at home.
int AbsoluteMoveCost(int row0, int col0) {
  return col0 == 0 ? 3 + (row0 == 0 ? 0 : Digits(row0 + 1))
                   : 4 + Digits(row0 + 1) + Digits(col0 + 1);
}

// CSI B, CSI n B for n rows down.
int DownCost(int rows) {
  return 3 + (rows == 1 ? 0 : Digits(rows));
}

// The ";"-separated fields of one SGR sequence, appended to out as they are added.
class SgrFields {
 public:
  // The caller must end with Close, which adds the final m; until then the sequence in out is
  // incomplete.
  explicit SgrFields(std::string& out) : out_(out) { out_ += "\x1b["; }
  void Add(std::string_view field) {
    Separate();
    out_ += field;
  }
  void AddColor(uint8_t color, bool foreground, ColorMode mode) {
    // The default colour is handled before the palette lookup and goes out as 39 or 49 in both
    // colour modes.
    if (color == kDefaultColor) {
      Add(foreground ? "39" : "49");
      return;
    }
    Separate();
    if (mode == ColorMode::kTrueColor) {
      const Rgb c = kVgaPalette[color];
      out_ += foreground ? "38;2;" : "48;2;";
      AppendNumber(c.r, out_);
      out_ += ';';
      AppendNumber(c.g, out_);
      out_ += ';';
      AppendNumber(c.b, out_);
    } else if (foreground) {
      // The foreground has a bright range for colours from 8 up: colour 12 gives 90 +
      // AnsiIndex(4), colour 4 gives 30 + AnsiIndex(4).
      AppendNumber((color < 8 ? 30 : 90) + AnsiIndex(color & 7), out_);
    } else {
      // Backgrounds use just the eight basic codes, so colours 4 and 12 come out the same.
      AppendNumber(40 + AnsiIndex(color & 7), out_);
    }
  }
  void Close() { out_ += 'm'; }

 private:
  void Separate() {
    if (!first_) {
      out_ += ';';
    }
    first_ = false;
  }
  std::string& out_;
  bool first_ = true;
};

}  // namespace

std::string TakeTerminalSequence(const ScreenModes& modes, std::string_view enable_line_drawing) {
  std::string out;
  if (modes.alternate_screen) {
    out += "\x1b[?1049h";
  }
  // Colours are reset before the clear, because a terminal that erases in the current background
  // would otherwise fill the screen with the old one.
  out += "\x1b[0m\x1b[2J\x1b[H\x1b[?25l\x1b[?7l";
  out += enable_line_drawing;
  if (modes.mouse) {
    out += "\x1b[?1000h\x1b[?1002h\x1b[?1006h";  // presses, drags, in the SGR form
  }
  if (modes.paste) {
    out += "\x1b[?2004h";
  }
  return out;
}

std::string ReleaseTerminalSequence(int row, int col, const ScreenModes& modes,
                                    std::string_view exit_line_drawing) {
  std::string out = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[";
  AppendNumber(std::max(row, 1), out);
  out += ';';
  AppendNumber(std::max(col, 1), out);
  out += 'H';
  if (modes.mouse) {
    out += "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
  }
  if (modes.paste) {
    out += "\x1b[?2004l";
  }
  if (modes.alternate_screen) {
    out += "\x1b[?1049l";
  }
  out += exit_line_drawing;
  return out;
}

bool EraseDrawsAs(const Pen& pen, bool back_color_erase) {
  return !pen.bold && !pen.underline && !pen.blink && !pen.reverse &&
         (back_color_erase || (pen.fg == kDefaultColor && pen.bg == kDefaultColor));
}

// charset_ is set from the member enter_line_drawing_, not the moved-from parameter, so it has to
// stay declared after that member. Where the set is used, it starts unknown and the first glyph
// sends a switch.
AnsiWriter::AnsiWriter(ColorMode mode, std::string enter_line_drawing,
                       std::string exit_line_drawing)
    : mode_(mode),
      enter_line_drawing_(std::move(enter_line_drawing)),
      exit_line_drawing_(std::move(exit_line_drawing)),
      charset_(enter_line_drawing_.empty() ? CharacterSet::kNormal : CharacterSet::kUnknown) {}

void AnsiWriter::Forget() {
  pen_known_ = false;
  ForgetCursor();
  if (!enter_line_drawing_.empty()) {
    charset_ = CharacterSet::kUnknown;
  }
}

void AnsiWriter::SwitchCharacterSet(bool line_drawing) {
  out_ += line_drawing ? enter_line_drawing_ : exit_line_drawing_;
  charset_ = line_drawing ? CharacterSet::kLineDrawing : CharacterSet::kNormal;
}

void AnsiWriter::SetOrigin(int origin_row0, int origin_col0) {
  origin_row0_ = origin_row0;
  origin_col0_ = origin_col0;
  // The stored position was relative to the old origin, so the next move must be an absolute one.
  ForgetCursor();
}

void AnsiWriter::BeginShow() {
  out_.clear();
  out_.reserve(4096);
  out_ += kBeginShow;
}

std::string AnsiWriter::EndShow() {
  // Only the opening mark is there, so nothing was drawn and the terminal gets no empty show.
  if (out_.size() == kBeginShow.size()) {
    out_.clear();
    return {};
  }
  out_ += kEndShow;
  // The move leaves out_ with unspecified contents; the clear in BeginShow makes it usable again.
  return std::move(out_);
}

void AnsiWriter::ClearScreen() {
  out_ += "\x1b[0m\x1b[2J";
  pen_ = Pen{kDefaultColor, kDefaultColor};
  pen_known_ = true;
}

// Sends the difference between two pens. An unknown pen starts with field 0, so a bold, otherwise
// default pen becomes CSI 0;1m. SetPen filters out an unchanged pen, for which this would send a
// bare CSI m, and that resets everything.
void AnsiWriter::SendPen(const Pen& pen) {
  // After SGR 0 the terminal draws with its own colours and no attributes.
  const Pen from = pen_known_ ? pen_ : Pen{kDefaultColor, kDefaultColor};
  SgrFields fields(out_);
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
  fields.Close();
  pen_ = pen;
  pen_known_ = true;
}

bool AnsiWriter::CursorAbove(int row0, int col0) const {
  return cursor_row0_ >= 0 && cursor_row0_ < row0 && cursor_col0_ == col0;
}

// Must price moves exactly as MoveTo sends them. With origin 0, from (3, 10) to (4, 10) the
// absolute CSI 5;11H costs 7 bytes and CSI B costs 3, so the result is 3.
int AnsiWriter::MoveCost(int row0, int col0) const {
  int cost = AbsoluteMoveCost(row0 + origin_row0_, col0 + origin_col0_);
  if (CursorOnRow(row0)) {
    cost = std::min(cost, MoveInRowCost(col0 + origin_col0_));
  }
  if (CursorAbove(row0, col0)) {
    cost = std::min(cost, DownCost(row0 - cursor_row0_));
  }
  return cost;
}

void AnsiWriter::MoveTo(int row0, int col0) {
  out_ += "\x1b[";
  // The terminal's cell of the page cell.
  const int row = row0 + origin_row0_;
  const int col = col0 + origin_col0_;
  // A tie goes to the move within the row: in the terminal's top left cell CSI G and CSI H both
  // take 3 bytes.
  if (CursorOnRow(row0) && MoveInRowCost(col) <= AbsoluteMoveCost(row, col)) {
    if (col != 0) {
      AppendNumber(col + 1, out_);
    }
    out_ += 'G';
  } else if (CursorAbove(row0, col0) &&
             DownCost(row0 - cursor_row0_) < AbsoluteMoveCost(row, col)) {
    // A missing count means 1, which DownCost also relies on.
    if (row0 - cursor_row0_ > 1) {
      AppendNumber(row0 - cursor_row0_, out_);
    }
    out_ += 'B';
  } else {
    // Missing numbers also mean 1: row 5, column 0 is sent as CSI 6H. The row cannot be left out
    // when a column follows, so row 0, column 5 is CSI 1;6H.
    if (row != 0 || col != 0) {
      AppendNumber(row + 1, out_);
      if (col != 0) {
        out_ += ';';
        AppendNumber(col + 1, out_);
      }
    }
    out_ += 'H';
  }
  // Stored without the origin, as the comparisons with row0 and col0 expect.
  cursor_row0_ = row0;
  cursor_col0_ = col0;
}

// The terminal stops at its last row while the count here goes on, so the caller must have a row
// below. An unknown cursor stays unknown.
void AnsiWriter::Down() {
  out_ += "\x1b[B";
  if (cursor_row0_ >= 0) {
    ++cursor_row0_;
  }
}

void AnsiWriter::Erase(int count) {
  out_ += "\x1b[";
  // The count is written even when it is 1, in step with EraseCost: erasing 12 cells takes 5
  // bytes.
  AppendNumber(count, out_);
  out_ += 'X';
}

int AnsiWriter::EraseCost(int count) {
  return 3 + Digits(count);
}

}  // namespace textwin::host
