// The ANSI writer: the control sequences the renderer sends, and the state they leave the
// terminal in (the pen, the cursor, the character set), so that only what changes is sent. It
// appends to the bytes of one show; pure, no system calls.
#pragma once

#include <string>
#include <string_view>

#include "textwin/host/vt/attribute_look.h"
#include "textwin/host/vt/glyphs.h"

namespace textwin::host {

// The terminal's modes a program may set while its screen is shown.
struct ScreenModes {
  bool alternate_screen = false;  // the screen of its own (CSI ?1049h), the shell's back after
  bool mouse = false;             // mouse reports: presses, releases, drags, the wheel (SGR form)
  bool paste = false;             // bracketed paste (CSI ?2004h)
  friend bool operator==(const ScreenModes&, const ScreenModes&) = default;
};

// Takes the terminal for the program: the alternate screen where asked, colours reset, screen
// cleared, cursor home, cursor hidden, auto-wrap off; then enable_line_drawing (terminfo's
// enacs, where the line-drawing set is used), then the mouse and paste modes asked for.
std::string TakeTerminalSequence(const ScreenModes& modes = {},
                                 std::string_view enable_line_drawing = {});
// Gives it back: colours reset, auto-wrap on, cursor visible; then the cursor goes to
// (row, col), 1-based (values below 1 count as 1); then the modes set are turned off, the
// alternate screen last of them; last of all exit_line_drawing (terminfo's rmacs, where the
// line-drawing set is used), so that the terminal is never left in that set.
std::string ReleaseTerminalSequence(int row, int col, const ScreenModes& modes = {},
                                    std::string_view exit_line_drawing = {});

// Erasing (ED, EL, ECH) gives cells none of the pen's attributes, and its colours only where the
// terminal erases in the current background colour (back_color_erase: bce); elsewhere the
// terminal's own colours. True where an erased cell looks like a blank drawn with this pen.
bool EraseDrawsAs(const Pen& pen, bool back_color_erase);

class AnsiWriter {
 public:
  // enter_line_drawing and exit_line_drawing: what puts the terminal's line-drawing set in
  // force and what leaves it (terminfo's smacs and rmacs); empty where no glyph uses the set.
  explicit AnsiWriter(ColorMode mode, std::string enter_line_drawing = {},
                      std::string exit_line_drawing = {});

  // The terminal may show anything: pen, cursor and character set unknown.
  void Forget();
  // Where the page's corner lies on the terminal: every move below is to a page cell (row0,
  // col0), sent as the terminal's cell (row0 + origin_row0, col0 + origin_col0). The cursor is
  // then unknown.
  void SetOrigin(int origin_row0, int origin_col0);

  // A show's bytes start with the synchronized-output mark CSI ?2026h. EndShow returns them
  // closed by CSI ?2026l, or "" when nothing was written in between.
  void BeginShow();
  std::string EndShow();

  // Colours reset and the screen cleared (CSI 0m CSI 2J); the cursor does not move.
  void ClearScreen();
  // One SGR with only the fields that change from the current pen (from the terminal's
  // defaults after SGR 0 when the pen is unknown); nothing when the pen is already this one.
  void SetPen(const Pen& pen) {
    if (!pen_known_ || pen != pen_) {
      SendPen(pen);
    }
  }
  // The writer counts the terminal's cells from 0, as its sequences number them from 1: row0
  // and col0 are a page cell's row and column less one.
  // Bytes of the shortest move to (row0, col0): CSI n G on the cursor's row, CSI n B
  // straight down from it (where an erase left it), else CSI r;c H (CSI r H in the first
  // column, CSI H at home).
  int MoveCost(int row0, int col0) const;
  // That move. It is sent even where the cursor already is: where no move is needed, the
  // caller sends none.
  void MoveTo(int row0, int col0);
  // One row down (CSI B).
  void Down();
  // Erases `count` cells from the cursor (CSI n X); the cursor stays.
  void Erase(int count);
  static int EraseCost(int count);
  // A glyph at the cursor, which moves one cell right; before it the switch to the character
  // set it needs (the line-drawing set, or the normal one) where another is in force or the set
  // is unknown. Auto-wrap is off, so a glyph in the terminal's last column leaves the cursor
  // there; the writer then treats the cursor as unknown.
  void Put(const Glyph& glyph, bool in_last_column) {
    if (!InForce(glyph.line_drawing)) {
      SwitchCharacterSet(glyph.line_drawing);
    }
    out_ += glyph.text();
    if (in_last_column) {
      ForgetCursor();
    } else if (cursor_row0_ >= 0) {
      ++cursor_col0_;
    }
  }

  // Text beyond the code page (UTF-8, in the normal character set) that takes `cells` cells at
  // the cursor. After a character of more than one cell the cursor is taken as unknown, so the
  // next cell is reached by an absolute move: a terminal that gives the character another
  // width cannot shift the rest of the row.
  void PutText(std::string_view utf8, int cells, bool in_last_column) {
    if (!InForce(false)) {
      SwitchCharacterSet(false);
    }
    out_ += utf8;
    if (in_last_column || cells != 1) {
      ForgetCursor();
    } else if (cursor_row0_ >= 0) {
      ++cursor_col0_;
    }
  }

  bool pen_known() const { return pen_known_; }
  const Pen& pen() const { return pen_; }
  bool CursorAt(int row0, int col0) const { return cursor_row0_ == row0 && cursor_col0_ == col0; }
  bool CursorOnRow(int row0) const { return cursor_row0_ == row0 && cursor_col0_ >= 0; }
  int cursor_col0() const { return cursor_col0_; }
  // The character set a glyph needs (line_drawing: the line-drawing set) is known to be in
  // force: a Put of it sends no switch.
  bool InForce(bool line_drawing) const {
    return charset_ == (line_drawing ? CharacterSet::kLineDrawing : CharacterSet::kNormal);
  }

 private:
  enum class CharacterSet : uint8_t { kNormal, kLineDrawing, kUnknown };

  void SendPen(const Pen& pen);
  void SwitchCharacterSet(bool line_drawing);
  void ForgetCursor() { cursor_row0_ = cursor_col0_ = -1; }
  // The cursor is known, in column col0 of a row above row0.
  bool CursorAbove(int row0, int col0) const;

  std::string out_;
  ColorMode mode_;
  bool pen_known_ = false;
  Pen pen_{};
  int cursor_row0_ = -1;  // a page cell; -1: unknown
  int cursor_col0_ = -1;
  int origin_row0_ = 0;
  int origin_col0_ = 0;
  std::string enter_line_drawing_;
  std::string exit_line_drawing_;
  // Without the line-drawing set the normal set is never left: always in force.
  CharacterSet charset_;
};

}  // namespace textwin::host
