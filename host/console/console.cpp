/*
 * Finds the console's input and output, then switches it between the state it was found in, a
 * key-reading mode and full-screen use, and puts it back. FindConsole yields a channel that
 * ConsoleState works on and CloseConsole releases. Within ConsoleState, the modes and cursor look
 * are saved before the first change, and the GiveBack methods all restore through GiveBackLocked.
 * Public methods take one recursive lock, because some call others while holding it. After
 * GiveBackForGood, given_up_ turns the methods that touch the console into no-ops.
 */
#include "host/console/console.h"

#include <windows.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace host {
namespace {

// Not in every edition of the system's headers.
constexpr DWORD kVirtualTerminalInput = 0x0200;

HANDLE Handle(ConsoleHandle handle) {
  return static_cast<HANDLE>(handle);
}

// GetConsoleMode fails on files and pipes, so its success is what tells a console from a
// redirected handle. GetStdHandle can give null or INVALID_HANDLE_VALUE, hence both tests first.
bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

// Opens the console by name, which works even when the standard handles are redirected. Returns
// null on failure, never INVALID_HANDLE_VALUE, so callers need one test; a handle that is returned
// is the caller's to close.
HANDLE OpenConsoleFile(const wchar_t* name) {
  HANDLE handle =
      CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return nullptr;
  }
  if (!IsConsole(handle)) {
    CloseHandle(handle);
    return nullptr;
  }
  return handle;
}

}  // namespace

ConsoleChannel FindConsole() {
  ConsoleChannel channel;
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  const bool out_is_console = IsConsole(out);
  const bool in_is_console = IsConsole(in);
  // True only when both standard handles are the console itself; a console reached through CONOUT$
  // or CONIN$ does not count.
  channel.interactive = out_is_console && in_is_console;
  channel.output = out_is_console ? out : OpenConsoleFile(L"CONOUT$");
  // Owned means opened here. The process's standard handles are borrowed and must stay open after
  // CloseConsole.
  channel.owns_output = !out_is_console && channel.output != nullptr;
  channel.input = in_is_console ? in : OpenConsoleFile(L"CONIN$");
  channel.owns_input = !in_is_console && channel.input != nullptr;
  // Half a console is of no use: whichever side was opened here is closed and the channel goes
  // back to its defaults.
  if (!channel.has_console()) {
    CloseConsole(channel);
  }
  return channel;
}

void CloseConsole(ConsoleChannel& channel) {
  if (channel.owns_output && channel.output != nullptr) {
    CloseHandle(Handle(channel.output));
  }
  if (channel.owns_input && channel.input != nullptr) {
    CloseHandle(Handle(channel.input));
  }
  channel = ConsoleChannel{};
}

ConsoleState::ConsoleState(const ConsoleChannel& channel) : channel_(channel) {}

// Runs its body once, so a later Take or EnterKeyMode cannot record modes this class has set
// itself as the found ones. Takes no lock; both callers already hold it.
void ConsoleState::SaveAsFound() {
  if (found_saved_) {
    return;
  }
  DWORD in_mode = 0;
  DWORD out_mode = 0;
  GetConsoleMode(Handle(channel_.input), &in_mode);
  GetConsoleMode(Handle(channel_.output), &out_mode);
  input_mode_ = in_mode;
  output_mode_ = out_mode;
  CONSOLE_CURSOR_INFO cursor{};
  if (GetConsoleCursorInfo(Handle(channel_.output), &cursor) != 0) {
    cursor_visible_ = cursor.bVisible != 0;
    cursor_size_ = cursor.dwSize;
  }
  found_saved_ = true;
}

void ConsoleState::EnterKeyMode() {
  const std::lock_guard<std::recursive_mutex> hold(lock_);
  if (given_up_ || key_mode_) {
    return;
  }
  SaveAsFound();
  // Quick edit and insert mode are the user's: they stay as found.
  const DWORD kept =
      input_mode_ & (ENABLE_EXTENDED_FLAGS | ENABLE_QUICK_EDIT_MODE | ENABLE_INSERT_MODE);
  // The mode is replaced, not added to, so line input, echo and mouse input go off. Processed
  // input leaves Ctrl+C to the system, and window input makes buffer size changes arrive as
  // events.
  SetConsoleMode(Handle(channel_.input),
                 (kept & ~kVirtualTerminalInput) | ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT);
  key_mode_ = true;
}

// Does nothing while the screen is taken, since full-screen use needs key mode. Entries are not
// counted: one call undoes several EnterKeyMode calls.
void ConsoleState::LeaveKeyMode() {
  const std::lock_guard<std::recursive_mutex> hold(lock_);
  if (given_up_ || !key_mode_ || taken_) {
    return;
  }
  SetConsoleMode(Handle(channel_.input), input_mode_);
  key_mode_ = false;
}

// Saves the state, enters key mode, records the buffer and window sizes, grows them if the window
// is smaller than the page, then hides the cursor. RestoreSize depends on the sizes being recorded
// before the growth.
void ConsoleState::Take() {
  const std::lock_guard<std::recursive_mutex> hold(lock_);
  if (given_up_ || taken_) {
    return;
  }
  SaveAsFound();
  EnterKeyMode();
  HANDLE out = Handle(channel_.output);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(out, &info);
  buffer_cols_ = info.dwSize.X;
  buffer_rows_ = info.dwSize.Y;
  window_ = BufferWindow{info.srWindow.Top, info.srWindow.Left,
                         info.srWindow.Bottom - info.srWindow.Top + 1,
                         info.srWindow.Right - info.srWindow.Left + 1};
  if (window_.rows < pc::kRows || window_.cols < pc::kColumns) {
    // Grow the window to the page, within what the screen can show.
    const COORD largest = GetLargestConsoleWindowSize(out);
    const int cols = std::clamp<int>(largest.X, window_.cols, pc::kColumns);
    const int rows = std::clamp<int>(largest.Y, window_.rows, pc::kRows);
    const COORD buffer{static_cast<SHORT>(std::max(buffer_cols_, window_.left0 + cols)),
                       static_cast<SHORT>(std::max(buffer_rows_, window_.top0 + rows))};
    // Set before the first resize, so that RestoreSize also undoes a growth that succeeded only in
    // part.
    size_changed_ = true;
    // A window cannot reach outside its buffer, so the buffer grows first. A window at top0 100
    // growing to 25 rows needs 125 buffer rows; a buffer of 120 becomes 125, one of 300 stays.
    if (buffer.X != buffer_cols_ || buffer.Y != buffer_rows_) {
      SetConsoleScreenBufferSize(out, buffer);
    }
    const SMALL_RECT grown{static_cast<SHORT>(window_.left0), static_cast<SHORT>(window_.top0),
                           static_cast<SHORT>(window_.left0 + cols - 1),
                           static_cast<SHORT>(window_.top0 + rows - 1)};
    SetConsoleWindowInfo(out, TRUE, &grown);
  }
  taken_ = true;
  // Records where the window stands after the growth; Write and the final cursor placement count
  // from this origin.
  FollowWindow();
  CONSOLE_CURSOR_INFO hidden{cursor_size_, FALSE};
  SetConsoleCursorInfo(out, &hidden);
}

// Returns true when the window has moved or changed size since the last call. If the query fails,
// it returns false and keeps the old origin. Write does not query the window itself, so after a
// scroll it draws at the old place until this is called.
bool ConsoleState::FollowWindow() {
  const std::lock_guard<std::recursive_mutex> hold(lock_);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (given_up_ || GetConsoleScreenBufferInfo(Handle(channel_.output), &info) == 0) {
    return false;
  }
  const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  const int cols = info.srWindow.Right - info.srWindow.Left + 1;
  const bool changed = info.srWindow.Top != origin_row0_ || info.srWindow.Left != origin_col0_ ||
                       rows != visible_rows_ || cols != visible_cols_;
  origin_row0_ = info.srWindow.Top;
  origin_col0_ = info.srWindow.Left;
  visible_rows_ = rows;
  visible_cols_ = cols;
  return changed;
}

void ConsoleState::Write(std::span<const ConsoleCell> cells, pc::Rect area) {
  const std::lock_guard<std::recursive_mutex> hold(lock_);
  // The API reads area.cols by area.rows cells from the array, so a count that differs would make
  // it read past the end or misplace rows.
  if (given_up_ || area.empty() || cells.size() != static_cast<std::size_t>(area.cells())) {
    return;
  }
  std::vector<CHAR_INFO> infos(cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i) {
    infos[i].Char.UnicodeChar = static_cast<WCHAR>(cells[i].character);
    infos[i].Attributes = cells[i].attributes;
  }
  // The page's cell (1, 1) is the buffer's (origin_row0_, origin_col0_).
  const int top0 = origin_row0_ + area.top - 1;
  const int left0 = origin_col0_ + area.left - 1;
  // SMALL_RECT edges are inclusive: with origin_row0_ 100, an area at top 1 with 25 rows covers
  // buffer rows 100 to 124.
  SMALL_RECT rect{static_cast<SHORT>(left0), static_cast<SHORT>(top0),
                  static_cast<SHORT>(left0 + area.cols - 1),
                  static_cast<SHORT>(top0 + area.rows - 1)};
  WriteConsoleOutputW(Handle(channel_.output), infos.data(),
                      COORD{static_cast<SHORT>(area.cols), static_cast<SHORT>(area.rows)},
                      COORD{0, 0}, &rect);
}

void ConsoleState::Bell() {
  const std::lock_guard<std::recursive_mutex> hold(lock_);
  if (given_up_) {
    return;
  }
  // The console's own bell: processed output rings it as the user has it set.
  DWORD mode = 0;
  GetConsoleMode(Handle(channel_.output), &mode);
  // Without processed output the bell character would be written as a glyph. The flag is set just
  // for this write and the mode put back after it.
  if ((mode & ENABLE_PROCESSED_OUTPUT) == 0) {
    SetConsoleMode(Handle(channel_.output), mode | ENABLE_PROCESSED_OUTPUT);
  }
  DWORD written = 0;
  WriteConsoleW(Handle(channel_.output), L"\a", 1, &written, nullptr);
  if ((mode & ENABLE_PROCESSED_OUTPUT) == 0) {
    SetConsoleMode(Handle(channel_.output), mode);
  }
}

void ConsoleState::WriteText(std::u16string_view text) {
  const std::lock_guard<std::recursive_mutex> hold(lock_);
  if (given_up_ || text.empty()) {
    return;
  }
  DWORD written = 0;
  WriteConsoleW(Handle(channel_.output), text.data(), static_cast<DWORD>(text.size()), &written,
                nullptr);
}

// Takes a row counted from 1 and keeps it counted from 0, as an offset from the window's origin.
void ConsoleState::SetEndRow(int row) {
  const std::lock_guard<std::recursive_mutex> hold(lock_);
  end_row0_ = row - 1;
}

void ConsoleState::RestoreSize() {
  if (!size_changed_) {
    return;
  }
  HANDLE out = Handle(channel_.output);
  // The window first, so that the buffer may shrink around it.
  SMALL_RECT window{static_cast<SHORT>(window_.left0), static_cast<SHORT>(window_.top0),
                    static_cast<SHORT>(window_.left0 + window_.cols - 1),
                    static_cast<SHORT>(window_.top0 + window_.rows - 1)};
  SetConsoleWindowInfo(out, TRUE, &window);
  SetConsoleScreenBufferSize(
      out, COORD{static_cast<SHORT>(buffer_cols_), static_cast<SHORT>(buffer_rows_)});
  // Repeated because the first call fails if the saved window lies outside a buffer that has since
  // become smaller; now the buffer has its old size again.
  SetConsoleWindowInfo(out, TRUE, &window);
  size_changed_ = false;
}

// The caller holds the lock. The order matters: the cursor is placed while the origin still
// matches the grown window, then size, cursor look and modes are restored.
void ConsoleState::GiveBackLocked(Cursor cursor, int row0, int col0) {
  if (given_up_) {
    return;
  }
  HANDLE out = Handle(channel_.output);
  if (taken_) {
    if (cursor != Cursor::kLeave) {
      CONSOLE_SCREEN_BUFFER_INFO info{};
      GetConsoleScreenBufferInfo(out, &info);
      const int target_row = origin_row0_ + (cursor == Cursor::kEndRow ? end_row0_ : row0);
      const int target_col = origin_col0_ + (cursor == Cursor::kEndRow ? 0 : col0);
      // With origin 100 and end row 25 the target is row 125. A buffer of 300 rows holds it; one
      // of 125 ends at row 124, so the other branch makes room by scrolling.
      if (target_row < info.dwSize.Y) {
        SetConsoleCursorPosition(
            out, COORD{static_cast<SHORT>(std::min<int>(target_col, info.dwSize.X - 1)),
                       static_cast<SHORT>(target_row)});
      } else {
        // Below the buffer's last line: a line feed there scrolls once.
        SetConsoleCursorPosition(out, COORD{0, static_cast<SHORT>(info.dwSize.Y - 1)});
        // A line feed moves the cursor only under processed output; the found mode is set again
        // below.
        SetConsoleMode(out, output_mode_ | ENABLE_PROCESSED_OUTPUT);
        DWORD written = 0;
        WriteConsoleW(out, L"\n", 1, &written, nullptr);
      }
    }
    RestoreSize();
    CONSOLE_CURSOR_INFO look{cursor_size_, cursor_visible_ ? TRUE : FALSE};
    SetConsoleCursorInfo(out, &look);
    taken_ = false;
  }
  // Outside the taken_ block, so key mode entered without Take is undone too. If nothing was
  // saved, there are no found modes to write.
  if (found_saved_) {
    SetConsoleMode(Handle(channel_.input), input_mode_);
    SetConsoleMode(out, output_mode_);
  }
  key_mode_ = false;
}

void ConsoleState::GiveBackAtEnd() {
  const std::lock_guard<std::recursive_mutex> hold(lock_);
  GiveBackLocked(Cursor::kEndRow, 0, 0);
}

void ConsoleState::GiveBackWithCursorAt(pc::Position cursor) {
  const std::lock_guard<std::recursive_mutex> hold(lock_);
  GiveBackLocked(Cursor::kAt, cursor.row - 1, cursor.col - 1);
}

// Other threads then block at the lock, so none can change the console after it is restored. The
// calling thread can still enter, as the lock is recursive, and given_up_ stops it there.
void ConsoleState::GiveBackForGood() {
  lock_.lock();  // never released: the process ends with the lock held
  GiveBackLocked(Cursor::kEndRow, 0, 0);
  given_up_ = true;
}

void ConsoleState::FlushInput() {
  const std::lock_guard<std::recursive_mutex> hold(lock_);
  if (!given_up_) {
    FlushConsoleInputBuffer(Handle(channel_.input));
  }
}

}  // namespace host
