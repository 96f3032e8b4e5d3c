// A terminal emulator for end-to-end tests: bytes in, cells out (libvterm), with counters for
// what a test wants to know besides the cells: lines scrolled off the top, bells, cursor
// visibility and whatever the terminal would have answered to queries.
#pragma once

#include <vterm.h>

#include <string>
#include <string_view>
#include <vector>

namespace e2e {

struct TermCell {
  char32_t glyph = U' ';  // a cell never written reads as a blank
  VTermColor fg{};
  VTermColor bg{};
  bool bold = false;
  bool underline = false;
  bool blink = false;
  bool reverse = false;
};

// The same glyph, colours and attributes.
bool SameLook(const TermCell& a, const TermCell& b);

class Emulator {
 public:
  Emulator(int rows, int cols);
  ~Emulator();
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  void Feed(std::string_view bytes);
  // The terminal's window changed size; what was on it stays where it fits.
  void Resize(int rows, int cols);

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  // row and col are 1-based.
  TermCell Cell(int row, int col) const;
  std::vector<TermCell> Snapshot() const;  // row-major, rows() * cols() cells
  // A row as UTF-8, trailing blanks dropped.
  std::string RowText(int row) const;
  // Every row, each ended by '\n'.
  std::string ScreenText() const;
  bool ShowsText(std::string_view text) const;

  int scrolled_lines() const { return scrolled_lines_; }
  int bells() const { return bells_; }
  bool cursor_visible() const { return cursor_visible_; }
  // The cursor's place, 1-based.
  int CursorRow() const;
  int CursorCol() const;
  const std::string& replies() const { return replies_; }

 private:
  static int OnPushLine(int cols, const VTermScreenCell* cells, void* user);
  static int OnBell(void* user);
  static int OnTermProp(VTermProp prop, VTermValue* value, void* user);
  static void OnOutput(const char* bytes, size_t length, void* user);

  int rows_;
  int cols_;
  VTerm* vt_;
  VTermScreen* screen_;
  VTermScreenCallbacks callbacks_{};
  int scrolled_lines_ = 0;
  int bells_ = 0;
  bool cursor_visible_ = true;
  std::string replies_;
};

// UTF-8 of one character.
std::string Utf8(char32_t ch);

}  // namespace e2e
