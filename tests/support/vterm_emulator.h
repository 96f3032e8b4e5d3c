// The tests' terminal emulator (libvterm), the one every test reads a terminal back through:
// bytes in, cells out, the screen also as text, and what a test wants to know besides the
// cells: lines scrolled off the top, bells, the cursor's place and visibility, and whatever
// the terminal would have answered to queries. Rows and columns are 1-based. Header-only, so
// that the fuzz targets can use it without the tests' library.
#pragma once

#include <vterm.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "textwin/pc/utf8.h"

namespace vterm_emulator {

// How a terminal cell looks.
struct TermCell {
  char32_t glyph = U' ';  // a cell with no glyph reads as a blank
  VTermColor fg{};
  VTermColor bg{};
  bool bold = false;
  int underline = 0;  // 0 none, 1 single (SGR 4), 2 double, 3 curly
  bool blink = false;
  bool reverse = false;
  bool empty = true;  // holds no glyph: never written, or cleared or erased since
};

// The same glyph, colours and attributes (whether the glyph was written or is a blank left by
// an erase does not count).
inline bool SameLook(const TermCell& a, const TermCell& b) {
  return a.glyph == b.glyph && vterm_color_is_equal(&a.fg, &b.fg) &&
         vterm_color_is_equal(&a.bg, &b.bg) && a.bold == b.bold && a.underline == b.underline &&
         a.blink == b.blink && a.reverse == b.reverse;
}

class Emulator {
 public:
  // allocator: where libvterm takes its memory from (nullptr: malloc), as
  // vterm_new_with_allocator takes it.
  Emulator(int rows, int cols, VTermAllocatorFunctions* allocator = nullptr,
           void* allocdata = nullptr)
      : rows_(rows),
        cols_(cols),
        vt_(allocator != nullptr ? vterm_new_with_allocator(rows, cols, allocator, allocdata)
                                 : vterm_new(rows, cols)) {
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(vt_, &Emulator::OnOutput, this);
    screen_ = vterm_obtain_screen(vt_);
    callbacks_.sb_pushline = &Emulator::OnPushLine;
    callbacks_.bell = &Emulator::OnBell;
    callbacks_.settermprop = &Emulator::OnTermProp;
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_reset(screen_, 1);
  }
  ~Emulator() { vterm_free(vt_); }
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  void Feed(std::string_view bytes) {
    if (!bytes.empty()) {
      vterm_input_write(vt_, bytes.data(), bytes.size());
    }
  }
  // The terminal's window changed size; what was on it stays where it fits.
  void Resize(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
    vterm_set_size(vt_, rows, cols);
  }

  int rows() const { return rows_; }
  int cols() const { return cols_; }

  TermCell Cell(int row, int col) const {
    VTermScreenCell raw{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &raw);
    TermCell cell;
    cell.empty = raw.chars[0] == 0;
    cell.glyph = cell.empty ? U' ' : static_cast<char32_t>(raw.chars[0]);
    cell.fg = raw.fg;
    cell.bg = raw.bg;
    cell.bold = raw.attrs.bold != 0;
    cell.underline = static_cast<int>(raw.attrs.underline);
    cell.blink = raw.attrs.blink != 0;
    cell.reverse = raw.attrs.reverse != 0;
    return cell;
  }
  // The emulator's own record of the cell, unconverted (for readers of many cells).
  void RawCell(int row, int col, VTermScreenCell& raw) const {
    vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &raw);
  }
  // Whether every cell from (row, col) to the end of the row is empty (Cell(...).empty),
  // in one call into the emulator.
  bool EmptyFrom(int row, int col) const {
    return vterm_screen_is_eol(screen_, VTermPos{row - 1, col - 1}) != 0;
  }
  // Every cell, row-major: rows() * cols() cells.
  std::vector<TermCell> Snapshot() const {
    std::vector<TermCell> cells;
    cells.reserve(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_));
    for (int row = 1; row <= rows_; ++row) {
      for (int col = 1; col <= cols_; ++col) {
        cells.push_back(Cell(row, col));
      }
    }
    return cells;
  }

  // A row as UTF-8, trailing blanks dropped.
  std::string RowText(int row) const {
    std::string text;
    for (int col = 1; col <= cols_; ++col) {
      textwin::pc::AppendUtf8(text, Cell(row, col).glyph);
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  // A row as UTF-8 with every character of each cell (combining marks too), the second cell of
  // a wide character adding nothing, an empty cell a blank; trailing blanks dropped.
  std::string RowCharacters(int row) const {
    std::string text;
    for (int col = 1; col <= cols_; ++col) {
      VTermScreenCell raw{};
      RawCell(row, col, raw);
      if (raw.chars[0] == static_cast<uint32_t>(-1)) {
        continue;  // the second cell of a wide character
      }
      if (raw.chars[0] == 0) {
        text += ' ';
        continue;
      }
      for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && raw.chars[i] != 0; ++i) {
        textwin::pc::AppendUtf8(text, static_cast<char32_t>(raw.chars[i]));
      }
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  // The cells the terminal gives the character at (row, col).
  int CellWidth(int row, int col) const {
    VTermScreenCell raw{};
    RawCell(row, col, raw);
    return raw.width;
  }
  // Every row, each ended by '\n'.
  std::string ScreenText() const {
    std::string text;
    for (int row = 1; row <= rows_; ++row) {
      text += RowText(row);
      text += '\n';
    }
    return text;
  }
  bool ShowsText(std::string_view text) const {
    return ScreenText().find(text) != std::string::npos;
  }

  int scrolled_lines() const { return scrolled_lines_; }
  int bells() const { return bells_; }
  bool cursor_visible() const { return cursor_visible_; }
  int CursorRow() const { return CursorPosition().row + 1; }
  int CursorCol() const { return CursorPosition().col + 1; }
  // What the terminal sent back (answers to queries).
  const std::string& replies() const { return replies_; }

 private:
  VTermPos CursorPosition() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return pos;
  }
  static int OnPushLine(int /*cols*/, const VTermScreenCell* /*cells*/, void* user) {
    ++static_cast<Emulator*>(user)->scrolled_lines_;
    return 1;
  }
  static int OnBell(void* user) {
    ++static_cast<Emulator*>(user)->bells_;
    return 1;
  }
  static int OnTermProp(VTermProp prop, VTermValue* value, void* user) {
    if (prop == VTERM_PROP_CURSORVISIBLE) {
      static_cast<Emulator*>(user)->cursor_visible_ = value->boolean != 0;
    }
    return 1;
  }
  static void OnOutput(const char* bytes, std::size_t length, void* user) {
    static_cast<Emulator*>(user)->replies_.append(bytes, length);
  }

  int rows_;
  int cols_;
  VTerm* vt_;
  VTermScreen* screen_ = nullptr;
  VTermScreenCallbacks callbacks_{};
  int scrolled_lines_ = 0;
  int bells_ = 0;
  bool cursor_visible_ = true;
  std::string replies_;
};

}  // namespace vterm_emulator
