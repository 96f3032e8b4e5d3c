/*
 * Turns a program's terminal output into cells that tests can read, by way of libvterm. Bytes
 * given to Feed are parsed at once, and during that call libvterm runs the static callbacks, which
 * find the object through their user pointer and update its counters, cursor flag and replies.
 * Cells and cursor position are not kept here but read from libvterm on demand, so each query
 * reflects all bytes fed so far.
 */
#include "e2e/emulator.h"

#include "support/screen_fixture.h"

namespace e2e {

bool SameLook(const TermCell& a, const TermCell& b) {
  // Colours are compared in their stored form: a palette index and an RGB value differ even if
  // they look alike.
  return a.glyph == b.glyph && vterm_color_is_equal(&a.fg, &b.fg) &&
         vterm_color_is_equal(&a.bg, &b.bg) && a.bold == b.bold && a.underline == b.underline &&
         a.blink == b.blink && a.reverse == b.reverse;
}

std::string Utf8(char32_t ch) {
  return screen_fixture::Utf8(ch);
}

Emulator::Emulator(int rows, int cols) : rows_(rows), cols_(cols), vt_(vterm_new(rows, cols)) {
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, &Emulator::OnOutput, this);
  screen_ = vterm_obtain_screen(vt_);
  // libvterm keeps the pointer to this table, so it is a member that lives as long as the
  // terminal.
  callbacks_.sb_pushline = &Emulator::OnPushLine;
  callbacks_.bell = &Emulator::OnBell;
  callbacks_.settermprop = &Emulator::OnTermProp;
  vterm_screen_set_callbacks(screen_, &callbacks_, this);
  // The screen needs a reset before its first use.
  vterm_screen_reset(screen_, 1);
}

Emulator::~Emulator() {
  // This frees the screen as well, which belongs to the terminal.
  vterm_free(vt_);
}

void Emulator::Feed(std::string_view bytes) {
  if (!bytes.empty()) {
    vterm_input_write(vt_, bytes.data(), bytes.size());
  }
}

void Emulator::Resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  vterm_set_size(vt_, rows, cols);
}

TermCell Emulator::Cell(int row, int col) const {
  VTermScreenCell raw{};
  // libvterm counts from 0, so Cell(1, 1) reads position 0, 0.
  vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &raw);
  TermCell cell;
  cell.glyph = raw.chars[0] == 0 ? U' ' : static_cast<char32_t>(raw.chars[0]);
  cell.fg = raw.fg;
  cell.bg = raw.bg;
  cell.bold = raw.attrs.bold != 0;
  cell.underline = raw.attrs.underline != 0;
  cell.blink = raw.attrs.blink != 0;
  cell.reverse = raw.attrs.reverse != 0;
  return cell;
}

std::vector<TermCell> Emulator::Snapshot() const {
  std::vector<TermCell> cells;
  cells.reserve(static_cast<size_t>(rows_) * static_cast<size_t>(cols_));
  for (int row = 1; row <= rows_; ++row) {
    for (int col = 1; col <= cols_; ++col) {
      // Cell (row, col) lands at (row - 1) * cols_ + col - 1; with 80 columns, row 2 starts at
      // index 80.
      cells.push_back(Cell(row, col));
    }
  }
  return cells;
}

std::string Emulator::RowText(int row) const {
  std::string text;
  for (int col = 1; col <= cols_; ++col) {
    text += Utf8(Cell(row, col).glyph);
  }
  // No multi-byte UTF-8 character contains the byte of a blank, so dropping bytes cannot split
  // one.
  while (!text.empty() && text.back() == ' ') {
    text.pop_back();
  }
  return text;
}

std::string Emulator::ScreenText() const {
  std::string text;
  for (int row = 1; row <= rows_; ++row) {
    text += RowText(row);
    text += '\n';
  }
  return text;
}

bool Emulator::ShowsText(std::string_view text) const {
  // Rows are joined by '\n', so text that wraps onto the next row is not found as one piece.
  return ScreenText().find(text) != std::string::npos;
}

int Emulator::CursorRow() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row + 1;
}

int Emulator::CursorCol() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col + 1;
}

int Emulator::OnPushLine(int /*cols*/, const VTermScreenCell* /*cells*/, void* user) {
  ++static_cast<Emulator*>(user)->scrolled_lines_;
  return 1;
}

int Emulator::OnBell(void* user) {
  ++static_cast<Emulator*>(user)->bells_;
  return 1;
}

int Emulator::OnTermProp(VTermProp prop, VTermValue* value, void* user) {
  if (prop == VTERM_PROP_CURSORVISIBLE) {
    static_cast<Emulator*>(user)->cursor_visible_ = value->boolean != 0;
  }
  return 1;
}

void Emulator::OnOutput(const char* bytes, size_t length, void* user) {
  static_cast<Emulator*>(user)->replies_.append(bytes, length);
}

}  // namespace e2e
