// The Windows console as a device, and its state while the program uses it: which handles show
// the screen and give the keys, the console's settings as found (input and output modes, quick
// edit, cursor, window and buffer size, the active screen buffer) and how they come back, the
// page's place in the console's buffer (at the window's corner or centred in it), cell writes
// and the bell; the control handler gives it back on Ctrl-C, Ctrl-Break and the closing of its
// window (textwin/host/console/control_handler.h). No system header leaks from here: the handles
// are plain pointers.
#pragma once

#include <cstdint>
#include <mutex>
#include <span>
#include <string_view>

#include "textwin/host/console/cell_mapping.h"
#include "textwin/host/console/mouse_mapping.h"
#include "textwin/host/settings.h"
#include "textwin/pc/events.h"
#include "textwin/pc/rect.h"

namespace textwin::host {

using ConsoleHandle = void*;

// Where the screen is drawn and where keys come from.
struct ConsoleChannel {
  ConsoleHandle output = nullptr;  // a console screen buffer, or nullptr: no console
  ConsoleHandle input = nullptr;   // the console's input
  bool owns_output = false;        // opened here (CONOUT$, CONIN$) and closed at the end
  bool owns_input = false;
  // Standard input and standard output are the console themselves (not redirected).
  bool interactive = false;
  bool has_console() const { return output != nullptr && input != nullptr; }
};

// Standard output if it is a console, else the process's console (CONOUT$) if it has one;
// keys from standard input if it is a console, else CONIN$. Both or neither: a console
// without its input (or the other way round) counts as none.
ConsoleChannel FindConsole();
void CloseConsole(ConsoleChannel& channel);

// What the program chose of how the console shows its screen and reads its mouse.
struct ConsoleModes {
  bool mouse = false;             // mouse events while the screen is taken (quick edit off)
  bool alternate_screen = false;  // a screen buffer of the program's own while it is taken
  Placement placement = Placement::kTopLeft;
};

// The console's state while the program uses it. Every call holds one lock, which the control
// handler takes too, so the handler never gives the console back in the middle of a write, and
// nothing is written once it has.
class ConsoleState {
 public:
  ConsoleState(const ConsoleChannel& channel, ConsoleModes modes);
  // Closes the program's own screen buffer (the console is given back already).
  ~ConsoleState();
  ConsoleState(const ConsoleState&) = delete;
  ConsoleState& operator=(const ConsoleState&) = delete;

  bool taken() const { return taken_; }

  // The input mode for reading keys: Ctrl-C and Ctrl-Break as control events (not keys),
  // buffer size events, no line editing, echo or terminal-form input; while the screen is
  // taken with the mouse on, mouse events and quick edit off (else no mouse input, quick edit
  // as found). The modes as found are saved the first time.
  void EnterKeyMode();
  // The modes as found again (keys read while the screen is not taken).
  void LeaveKeyMode();

  // Takes the console for the program's screen: with the alternate screen a screen buffer of
  // its own made active, key mode, the cursor hidden, and where the console's window is smaller
  // than 80 x 25, the window (and the buffer, if need be) grown to 80 x 25 as far as the
  // console allows. The page then lies at the window's top-left corner, or centred in a larger
  // window.
  void Take();
  // The rows and columns from the page's corner to the window's far edges (the page shows
  // the part of them within 25 x 80).
  int visible_rows() const { return visible_rows_; }
  int visible_cols() const { return visible_cols_; }
  // The console window's rows and columns: followed while the screen is taken, read from the
  // console otherwise.
  pc::DisplaySize WindowSize() const;
  // The whole window in page coordinates (rows and columns before the page's corner where it
  // is centred).
  pc::Rect WindowArea() const;
  // The buffer cell of the page's corner, for the mouse events' cells.
  PageCorner page_corner() const { return PageCorner{origin_row0_, origin_col0_}; }
  // Reads the window's place and size again (after a buffer size event); true when either
  // changed, so the screen is to be painted anew.
  bool FollowWindow();

  // Writes cells (row by row) into area, a rectangle of the page, with one call.
  void Write(std::span<const ConsoleCell> cells, pc::Rect area);
  // The console bell.
  void Bell();
  // Text at the console's cursor, while the screen is not taken (lines end in CR LF).
  void WriteText(std::u16string_view text);

  // Where the cursor goes when the console is given back at the end: the start of page row
  // `row` (rows beyond 25 lie below the page). Kept ready for the control handler.
  void SetEndRow(int row);
  // Gives the console back: the cursor at the start of the end row (scrolling once where that
  // lies below the buffer) or at a position of the page, the cursor's look, the modes, quick
  // edit and the window and buffer size as found; with the alternate screen the buffer active
  // as found again instead, its cursor untouched. Afterwards nothing is marked in force.
  void GiveBackAtEnd();
  void GiveBackWithCursorAt(pc::Position cursor);
  // The same from the control handler or a crash: the lock is taken and never released, so
  // nothing is drawn after it.
  void GiveBackForGood();

  // Drops keys the console holds that nobody has read.
  void FlushInput();

 private:
  enum class Cursor { kEndRow, kAt, kLeave };
  void SaveAsFound();
  // The input mode of key mode, as the screen is taken or not.
  void ApplyKeyMode();
  // The input mode to give back: as found, quick edit and insert mode included.
  uint32_t FoundInputMode() const;
  // Makes the program's own screen buffer active (made the first time); false where the
  // console has none to give, and the screen goes on the buffer as found.
  bool ActivateOwnBuffer();
  // row0, col0: the cursor's page cell, counted from 0, for kAt.
  void GiveBackLocked(Cursor cursor, int row0, int col0);
  void RestoreSize();

  ConsoleChannel channel_;
  ConsoleModes modes_;
  mutable std::recursive_mutex lock_;
  bool found_saved_ = false;
  bool key_mode_ = false;
  bool taken_ = false;
  bool size_changed_ = false;
  bool extended_flags_set_ = false;  // quick edit and insert mode were set (off for the mouse)
  bool given_up_ = false;            // given back for good: nothing more is done
  // The buffer the screen is drawn on while taken: the console's output, or the program's own.
  ConsoleHandle screen_ = nullptr;
  ConsoleHandle own_buffer_ = nullptr;    // the alternate screen, once made
  ConsoleHandle found_buffer_ = nullptr;  // the buffer active at the take, while it is not
  // As found.
  uint32_t input_mode_ = 0;
  uint32_t output_mode_ = 0;
  bool cursor_visible_ = true;
  uint32_t cursor_size_ = 25;
  int buffer_cols_ = 0;
  int buffer_rows_ = 0;
  // The window as found, in the buffer's coordinates (counted from 0, as the console's).
  struct BufferWindow {
    int top0 = 0;
    int left0 = 0;
    int rows = 0;
    int cols = 0;
  };
  BufferWindow window_{};
  // While taken.
  BufferWindow shown_{0, 0, pc::kRows, pc::kColumns};  // the window now
  int origin_row0_ = 0;  // the page's corner in the buffer's coordinates
  int origin_col0_ = 0;
  int visible_rows_ = pc::kRows;
  int visible_cols_ = pc::kColumns;
  int end_row0_ = 0;
};

}  // namespace textwin::host
