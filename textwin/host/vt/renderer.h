// The terminal renderer: turns the modelled text page into the bytes that make a terminal
// show it, sending only what changed since the last time. Pure: no system calls. The looks of
// attributes come from textwin/host/vt/attribute_look.h, the glyphs from textwin/host/vt/glyphs.h,
// the control sequences from textwin/host/vt/ansi_writer.h, what the terminal can be relied on for
// from textwin/host/vt/terminal_capabilities.h (as a plain value); this part finds what changed and
// chooses how to send it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "textwin/host/page.h"
#include "textwin/host/vt/ansi_writer.h"
#include "textwin/host/vt/attribute_look.h"
#include "textwin/host/vt/glyphs.h"
#include "textwin/host/vt/terminal_capabilities.h"
#include "textwin/pc/machine.h"

namespace textwin::host {

class Renderer {
 public:
  // Colours as `mode` says (the host derives it from the environment and caps.colors); erases
  // only as caps allow: CSI n X only with ech, and an erase only where its result is the cell
  // itself, which without bce means only cells in the terminal's own colours; glyphs from the
  // glyph set (the line-drawing set through caps' acsc, smacs and rmacs).
  explicit Renderer(ColorMode mode, const TerminalCapabilities& caps = {},
                    GlyphSet glyphs = GlyphSet::kUtf8);

  // The terminal's size, held here for the device and the writer alike: only cells inside
  // rows x cols are ever sent. A size of 0 (or less) is unknown and taken as the page's (25
  // rows, 80 columns); the default is the page's. A new size repaints.
  void SetTerminalSize(int rows, int cols);
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  // The terminal's contents are unknown (resize, resume): the next Encode clears the screen
  // and repaints every visible cell.
  void Invalidate();
  // The terminal was taken (again): it shows the cleared screen of the take sequence, whatever
  // it was last sent, so the next Encode paints every cell that is not blank.
  void TerminalTaken();

  // Bytes that take the terminal from what it was last sent to `page` (mono_adapter: the
  // machine is in mode 7, use the monochrome adapter's attribute rules). The first call (or
  // the first after Invalidate) paints everything; the first call expects the screen cleared
  // by TakeSequence. Returns "" when nothing changed. Output is framed by CSI ?2026h ...
  // CSI ?2026l when non-empty. Updates last-sent, pen and cursor state.
  // plane: the page's character plane. In the UTF-8 glyph set a cell with an entry is sent as
  // its character (a wide one over its two cells, then an absolute move; one cut by the
  // terminal's last column as a blank), and a changed entry is a change; in the other glyph
  // sets the plane is not looked at (the cell's byte, '?' where the code page lacks the
  // character, is sent as it always was).
  std::string Encode(const Page& page, bool mono_adapter, const PagePlane& plane = {});

  // The modes the terminal is taken with (the alternate screen, the mouse, bracketed paste).
  void SetScreenModes(const ScreenModes& modes) { modes_ = modes; }
  // Where the page's top-left cell lies on the terminal (0-based): (0, 0), or a corner that
  // centres it. A new origin repaints.
  void SetOrigin(int origin_row0, int origin_col0);
  int origin_row0() const { return origin_row0_; }
  int origin_col0() const { return origin_col0_; }

  // Colours reset, clear screen, home, cursor hidden, auto-wrap off, the line-drawing set made
  // ready where it is used and the terminal needs that, and the modes (sent once when the
  // terminal is taken).
  std::string TakeSequence() const {
    return TakeTerminalSequence(modes_, glyphs_.enable_line_drawing());
  }
  // Colours reset, auto-wrap on, cursor visible; then the cursor goes to (row, col) of the
  // terminal, 1-based; then the modes off; last the line-drawing set left, where it is used.
  std::string ReleaseSequence(int row, int col) const {
    return ReleaseTerminalSequence(row, col, modes_, glyphs_.exit_line_drawing());
  }

  // How a cell looks on the terminal: colours (CGA indexes; kDefaultColor for the terminal's
  // own) and the attributes the terminal draws.
  using Pen = host::Pen;
  static constexpr uint8_t kDefaultColor = host::kDefaultColor;

 private:
  // Before a full paint: makes the page area blank cells where the terminal can (a cleared
  // screen already is where blank cells have the terminal's own colours; else an erase where
  // caps_ allow it), so that they need not be sent. False: the whole area must be painted.
  bool EraseToBlankCells(int rows, int cols, const LookTable& looks);
  // Sends the changed cell at (row0, col0), or the run of blanks from it that an erase paints;
  // returns the number of cells sent. cols: the columns of the page area.
  int SendCell(const Page& page, int row0, int col0, int cols, const LookTable& looks,
               bool repaint_all);
  // What the terminal is sent for a cell: its glyph in the glyph set, or a blank where the
  // attribute hides it.
  const Glyph& GlyphOf(uint16_t cell, const Look& look) const {
    return look.blank ? kSpaceGlyph : glyphs_[static_cast<uint8_t>(cell)];
  }
  // Takes the cursor to (row0, col0): by re-sending the unchanged cells before it where that is
  // shorter, else by the shortest move.
  void GoTo(int row0, int col0, const LookTable& looks);
  // The resend rule: the cursor is on `row0` before `col0`, the cells from it up to `col0` (all
  // unchanged) are drawn with the current pen and in the character set in force (so no switch
  // is sent among them), and their glyphs take fewer bytes than a move of move_cost bytes.
  bool ResendIsShorter(int row0, int col0, int move_cost, const LookTable& looks) const;
  // At the cursor, (row0, col0), in the pen of the blank there: erases the run of changed cells
  // from there that look like spaces in that pen, where the terminal erases to that look and
  // that is shorter than sending them. Returns the cells erased (0: none).
  int EraseRun(const Page& page, int row0, int col0, int cols, const LookTable& looks);

  // Whether cell `index` must be sent, with the plane in use: it, its entry or the other half
  // of a wide character it is (or was sent as) changed.
  bool PlaneCellChanged(const Page& page, int index) const;
  bool Dirty(const Page& page, int index) const;
  // Before cell index's sent entry is replaced: where it was the first half of a wide
  // character, the cell after it must be sent again in this show (resend_).
  void NoteOverwrite(int index);
  // Sends the cell at `index`, whose entry is not kNone; returns the cells sent.
  int SendPlaneCell(const Page& page, int row0, int col0, int cols, const Look& look);

  TerminalCapabilities caps_;
  ScreenModes modes_;
  GlyphTable glyphs_;
  int rows_ = pc::kRows;
  int cols_ = pc::kColumns;
  int origin_row0_ = 0;
  int origin_col0_ = 0;
  AnsiWriter writer_;
  Page sent_{};
  bool sent_valid_ = false;   // sent_ holds what the terminal shows
  bool sent_mono_ = false;    // the adapter the last page was rendered for
  bool clear_first_ = false;  // the next paint starts by clearing the screen
  bool cleared_ = true;       // the terminal shows a cleared screen (the take sequence's)
  LookTable colour_looks_;    // every attribute's look on the colour adapter
  LookTable mono_looks_;      // and on the monochrome adapter (mode 7)
  // The character plane: only in the UTF-8 glyph set, only while the page or what was sent has
  // entries (plane_active_ for the Encode under way). The two planes of kPageCells entries are
  // allocated the first time a page has entries: a renderer of code page text never touches
  // their memory.
  bool utf8_ = false;
  bool plane_active_ = false;
  int sent_plane_cells_ = 0;
  int resend_ = -1;
  std::vector<pc::PlaneCell> now_plane_;
  std::vector<pc::PlaneCell> sent_plane_;
};

}  // namespace textwin::host
