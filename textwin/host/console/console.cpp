/*
 * Borrows a Windows console for the page and puts it back as it was found. FindConsole supplies
 * the handles; ConsoleState then saves the modes and cursor once, before its first change, and a
 * give-back restores from those saved values. Key mode can be entered alone for a key wait, or
 * comes with Take, which also picks the buffer, grows the window and hides the cursor.
 * FollowWindow keeps the page's origin in buffer coordinates, on which writes and the final cursor
 * position rest. One recursive mutex guards this state, and after GiveBackForGood it stays locked.
 */
#include "textwin/host/console/console.h"

#include <windows.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "textwin/host/placement.h"

namespace textwin::host {
namespace {

// Not in every edition of the system's headers.
constexpr DWORD kVirtualTerminalInput = 0x0200;

HANDLE Handle(ConsoleHandle handle) {
  return static_cast<HANDLE>(handle);
}

// GetConsoleMode fails on a file or a pipe, which is how a redirected standard stream is told from
// a console.
bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

// Each failure comes back as nullptr, never INVALID_HANDLE_VALUE, so callers have one value to
// test.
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

// A redirected stream is replaced by the console opened by name, so the page can still be shown;
// interactive records whether both standard handles were consoles themselves. Ownership is noted
// just for handles opened here, since the standard ones belong to the process.
ConsoleChannel FindConsole() {
  ConsoleChannel channel;
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  const bool out_is_console = IsConsole(out);
  const bool in_is_console = IsConsole(in);
  channel.interactive = out_is_console && in_is_console;
  channel.output = out_is_console ? out : OpenConsoleFile(L"CONOUT$");
  channel.owns_output = !out_is_console && channel.output != nullptr;
  channel.input = in_is_console ? in : OpenConsoleFile(L"CONIN$");
  channel.owns_input = !in_is_console && channel.input != nullptr;
  if (!channel.has_console()) {
    CloseConsole(channel);
  }
  return channel;
}

// Closes what FindConsole opened and leaves the standard handles alone. Resetting the channel
// clears the ownership flags too, so a second call closes nothing twice.
void CloseConsole(ConsoleChannel& channel) {
  if (channel.owns_output && channel.output != nullptr) {
    CloseHandle(Handle(channel.output));
  }
  if (channel.owns_input && channel.input != nullptr) {
    CloseHandle(Handle(channel.input));
  }
  channel = ConsoleChannel{};
}

ConsoleState::ConsoleState(const ConsoleChannel& channel, ConsoleModes modes)
    : channel_(channel), modes_(modes), screen_(channel.output) {}

// Closes buffer handles and nothing more: modes, window size and cursor come back through one of
// the GiveBack methods, which has to run earlier. The channel's handles are left to CloseConsole.
ConsoleState::~ConsoleState() {
  const std::lock_guard<std::recursive_mutex> hold(lock_);
  if (given_up_) {
    return;
  }
  if (found_buffer_ != nullptr) {
    CloseHandle(Handle(found_buffer_));
  }
  if (own_buffer_ != nullptr) {
    CloseHandle(Handle(own_buffer_));
  }
}

void ConsoleState::SaveAsFound() {
  // The first reading serves for the object's whole life. Reading again during key mode would
  // record the program's own mode as the one to restore.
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

void ConsoleState::ApplyKeyMode() {
  // Quick edit and insert mode are the user's: they stay as found, but for quick edit while the
  // mouse is the program's (a click would start a selection instead).
  const DWORD extended = ENABLE_EXTENDED_FLAGS | ENABLE_QUICK_EDIT_MODE | ENABLE_INSERT_MODE;
  // Built up from the user's bits rather than from the whole found mode, so line input and echo
  // drop out and keys arrive one by one. Processed input leaves Ctrl+C to the system; window input
  // adds records of buffer size changes.
  DWORD mode = (input_mode_ & extended) | ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT;
  if (modes_.mouse && taken_) {
    // Clearing quick edit takes effect only when ENABLE_EXTENDED_FLAGS is set in the same call.
    // The flag noted below tells FoundInputMode that the user's bits were overridden.
    mode = (mode & ~ENABLE_QUICK_EDIT_MODE) | ENABLE_EXTENDED_FLAGS | ENABLE_MOUSE_INPUT;
    extended_flags_set_ = true;
  }
  SetConsoleMode(Handle(channel_.input), mode & ~kVirtualTerminalInput);
}

uint32_t ConsoleState::FoundInputMode() const {
  if (!extended_flags_set_) {
    return input_mode_;
  }
  // Quick edit and insert mode come back only with ENABLE_EXTENDED_FLAGS. A console that has
  // never had them set reports neither, whatever the user's properties say: then they come
  // back as a console window starts, both on.
  const DWORD extended = ENABLE_EXTENDED_FLAGS | ENABLE_QUICK_EDIT_MODE | ENABLE_INSERT_MODE;
  // With the flags' values 0x80, 0x40 and 0x20, a found mode of 0x47 has quick edit and comes back
  // as 0xC7, while 0x07 has none of the three and comes back as 0xE7.
  return (input_mode_ & extended) != 0 ? input_mode_ | ENABLE_EXTENDED_FLAGS
                                       : input_mode_ | extended;
}

void ConsoleState::EnterKeyMode() {
  const std::lock_guard<std::recursive_mutex> hold(lock_);
  // Take sets key_mode_ as well, so a key wait on a taken screen changes nothing here.
  if (given_up_ || key_mode_) {
    return;
  }
  SaveAsFound();
  ApplyKeyMode();
  key_mode_ = true;
}

void ConsoleState::LeaveKeyMode() {
  const std::lock_guard<std::recursive_mutex> hold(lock_);
  // While the screen is taken, key mode outlasts the single key wait and ends with the give-back.
  if (given_up_ || !key_mode_ || taken_) {
    return;
  }
  SetConsoleMode(Handle(channel_.input), FoundInputMode());
  key_mode_ = false;
}

bool ConsoleState::ActivateOwnBuffer() {
  // The buffer active now, by a handle of its own: the standard output's handle may stand for
  // whichever buffer is active (it does under wine), which would not bring this one back.
  HANDLE found =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (found == INVALID_HANDLE_VALUE) {
    return false;
  }
  // Created on the first take that wants it and kept for later ones; the destructor closes it.
  if (own_buffer_ == nullptr) {
    HANDLE own =
        CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
    own_buffer_ = own != INVALID_HANDLE_VALUE ? own : nullptr;
  }
  if (own_buffer_ == nullptr || SetConsoleActiveScreenBuffer(Handle(own_buffer_)) == 0) {
    CloseHandle(found);
    return false;
  }
  // Members change only after the switch has succeeded. On failure screen_ still names the
  // channel's output, and Take goes on with that buffer.
  found_buffer_ = found;
  screen_ = own_buffer_;
  return true;
}

void ConsoleState::Take() {
  const std::lock_guard<std::recursive_mutex> hold(lock_);
  if (given_up_ || taken_) {
    return;
  }
  SaveAsFound();
  screen_ = channel_.output;
  if (modes_.alternate_screen) {
    ActivateOwnBuffer();
  }
  HANDLE out = Handle(screen_);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(out, &info);
  // The sizes before any growth, which RestoreSize needs. The window's edges are inclusive, hence
  // the + 1: top 0 and bottom 24 are 25 rows.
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
    // The buffer has to contain the grown window. A window at row 10 of a 30-row buffer that grows
    // to 25 rows needs max(30, 10 + 25) = 35 buffer rows.
    const COORD buffer{static_cast<SHORT>(std::max(buffer_cols_, window_.left0 + cols)),
                       static_cast<SHORT>(std::max(buffer_rows_, window_.top0 + rows))};
    // Set before the calls, so that growth that succeeds only in part is undone too.
    size_changed_ = true;
    if (buffer.X != buffer_cols_ || buffer.Y != buffer_rows_) {
      // Buffer before window, because a window cannot reach beyond its buffer.
      SetConsoleScreenBufferSize(out, buffer);
    }
    const SMALL_RECT grown{static_cast<SHORT>(window_.left0), static_cast<SHORT>(window_.top0),
                           static_cast<SHORT>(window_.left0 + cols - 1),
                           static_cast<SHORT>(window_.top0 + rows - 1)};
    SetConsoleWindowInfo(out, TRUE, &grown);
  }
  // Set ahead of ApplyKeyMode, which turns the mouse on only for a taken screen.
  taken_ = true;
  FollowWindow();
  // Key mode as the taken screen has it (the mouse on, if chosen), whether or not a key wait
  // had it already.
  ApplyKeyMode();
  key_mode_ = true;
  CONSOLE_CURSOR_INFO hidden{cursor_size_, FALSE};
  SetConsoleCursorInfo(out, &hidden);
}

// While taken, this is the size FollowWindow last saw, in step with the origin that writes use,
// and a resize shows up only after the next FollowWindow. Otherwise the console is asked, and a
// failure gives a default DisplaySize.
pc::DisplaySize ConsoleState::WindowSize() const {
  const std::lock_guard<std::recursive_mutex> hold(lock_);
  if (taken_) {
    return pc::DisplaySize{shown_.rows, shown_.cols};
  }
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (given_up_ || GetConsoleScreenBufferInfo(Handle(channel_.output), &info) == 0) {
    return pc::DisplaySize{};
  }
  return pc::DisplaySize{info.srWindow.Bottom - info.srWindow.Top + 1,
                         info.srWindow.Right - info.srWindow.Left + 1};
}

// The window in the page's 1-based coordinates, which may start before row 1. With the window's
// top at buffer row 100 and the page's at 102, the area starts at 100 - 102 + 1 = -1: rows -1 and
// 0 are the margin above the page.
pc::Rect ConsoleState::WindowArea() const {
  return pc::Rect{shown_.top0 - origin_row0_ + 1, shown_.left0 - origin_col0_ + 1, shown_.rows,
                  shown_.cols};
}

// Returns whether the window or the page's place changed since the last call, and false when the
// console cannot be asked, which leaves the old values standing.
bool ConsoleState::FollowWindow() {
  const std::lock_guard<std::recursive_mutex> hold(lock_);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (given_up_ || GetConsoleScreenBufferInfo(Handle(screen_), &info) == 0) {
    return false;
  }
  const BufferWindow window{info.srWindow.Top, info.srWindow.Left,
                            info.srWindow.Bottom - info.srWindow.Top + 1,
                            info.srWindow.Right - info.srWindow.Left + 1};
  // Centred, the page leaves the odd row or column below and to the right of it.
  const Origin origin = PageOrigin(modes_.placement, window.rows, window.cols);
  const int row0 = window.top0 + origin.row0;
  const int col0 = window.left0 + origin.col0;
  const bool changed = window.top0 != shown_.top0 || window.left0 != shown_.left0 ||
                       window.rows != shown_.rows || window.cols != shown_.cols ||
                       row0 != origin_row0_ || col0 != origin_col0_;
  shown_ = window;
  origin_row0_ = row0;
  origin_col0_ = col0;
  // Rows from the page's first one to the window's bottom, margin included: a 30-row window at 100
  // with the page at 102 gives 28. The count can therefore exceed the page's own rows.
  visible_rows_ = window.top0 + window.rows - row0;
  visible_cols_ = window.left0 + window.cols - col0;
  return changed;
}

// The cells must be row by row and exactly as many as the area holds; otherwise nothing is
// written. They go out in a single call, and area may reach outside the page, as WindowArea's can.
void ConsoleState::Write(std::span<const ConsoleCell> cells, pc::Rect area) {
  const std::lock_guard<std::recursive_mutex> hold(lock_);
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
  SMALL_RECT rect{static_cast<SHORT>(left0), static_cast<SHORT>(top0),
                  static_cast<SHORT>(left0 + area.cols - 1),
                  static_cast<SHORT>(top0 + area.rows - 1)};
  WriteConsoleOutputW(Handle(screen_), infos.data(),
                      COORD{static_cast<SHORT>(area.cols), static_cast<SHORT>(area.rows)},
                      COORD{0, 0}, &rect);
}

void ConsoleState::Bell() {
  const std::lock_guard<std::recursive_mutex> hold(lock_);
  if (given_up_) {
    return;
  }
  // The console's own bell: processed output rings it as the user has it set.
  HANDLE out = Handle(taken_ ? screen_ : channel_.output);
  DWORD mode = 0;
  GetConsoleMode(out, &mode);
  // Without processed output the bell character would be written as a cell instead of sounding.
  // The mode is switched on just for this write and then put back.
  if ((mode & ENABLE_PROCESSED_OUTPUT) == 0) {
    SetConsoleMode(out, mode | ENABLE_PROCESSED_OUTPUT);
  }
  DWORD written = 0;
  WriteConsoleW(out, L"\a", 1, &written, nullptr);
  if ((mode & ENABLE_PROCESSED_OUTPUT) == 0) {
    SetConsoleMode(out, mode);
  }
}

// Goes to the channel's output handle even while a buffer of the program's own is on screen.
void ConsoleState::WriteText(std::u16string_view text) {
  const std::lock_guard<std::recursive_mutex> hold(lock_);
  if (given_up_ || text.empty()) {
    return;
  }
  DWORD written = 0;
  WriteConsoleW(Handle(channel_.output), text.data(), static_cast<DWORD>(text.size()), &written,
                nullptr);
}

void ConsoleState::SetEndRow(int row) {
  const std::lock_guard<std::recursive_mutex> hold(lock_);
  // Kept as a 0-based offset from the page's first row. Row 26 is stored as 25, and with the page
  // at buffer row 102 the cursor ends on row 127.
  end_row0_ = row - 1;
}

// Works on screen_, so it has to run before GiveBackLocked points that back at the channel's
// output.
void ConsoleState::RestoreSize() {
  if (!size_changed_) {
    return;
  }
  HANDLE out = Handle(screen_);
  // The window first, so that the buffer may shrink around it.
  SMALL_RECT window{static_cast<SHORT>(window_.left0), static_cast<SHORT>(window_.top0),
                    static_cast<SHORT>(window_.left0 + window_.cols - 1),
                    static_cast<SHORT>(window_.top0 + window_.rows - 1)};
  SetConsoleWindowInfo(out, TRUE, &window);
  SetConsoleScreenBufferSize(
      out, COORD{static_cast<SHORT>(buffer_cols_), static_cast<SHORT>(buffer_rows_)});
  // Set once more now that the buffer has its old size, so the found window is what is applied
  // last.
  SetConsoleWindowInfo(out, TRUE, &window);
  size_changed_ = false;
}

// The caller holds the lock. row0 and col0 are offsets within the page and are used for
// Cursor::kAt alone.
void ConsoleState::GiveBackLocked(Cursor cursor, int row0, int col0) {
  if (given_up_) {
    return;
  }
  if (taken_) {
    HANDLE out = Handle(screen_);
    // On a buffer of the program's own the cursor stays: the buffer as found comes back as it
    // was, cursor and all.
    const bool own = screen_ == own_buffer_ && own_buffer_ != nullptr;
    if (cursor != Cursor::kLeave && !own) {
      CONSOLE_SCREEN_BUFFER_INFO info{};
      GetConsoleScreenBufferInfo(out, &info);
      const int target_row = origin_row0_ + (cursor == Cursor::kEndRow ? end_row0_ : row0);
      // The end row starts at the window's left edge, wherever the page lies in it.
      const int target_col = cursor == Cursor::kEndRow ? shown_.left0 : origin_col0_ + col0;
      if (target_row < info.dwSize.Y) {
        SetConsoleCursorPosition(
            out, COORD{static_cast<SHORT>(std::min<int>(target_col, info.dwSize.X - 1)),
                       static_cast<SHORT>(target_row)});
      } else {
        // Below the buffer's last line: a line feed there scrolls once.
        SetConsoleCursorPosition(out, COORD{0, static_cast<SHORT>(info.dwSize.Y - 1)});
        // A line feed moves the cursor only under processed output. The found output mode is put
        // back further down.
        SetConsoleMode(out, output_mode_ | ENABLE_PROCESSED_OUTPUT);
        DWORD written = 0;
        WriteConsoleW(out, L"\n", 1, &written, nullptr);
      }
    }
    RestoreSize();
    if (own) {
      // The found buffer is made active before its handle is closed. The program's own buffer
      // stays open for the next take.
      SetConsoleActiveScreenBuffer(Handle(found_buffer_));
      CloseHandle(Handle(found_buffer_));
      found_buffer_ = nullptr;
    } else {
      CONSOLE_CURSOR_INFO look{cursor_size_, cursor_visible_ ? TRUE : FALSE};
      SetConsoleCursorInfo(out, &look);
    }
    screen_ = channel_.output;
    taken_ = false;
  }
  // Outside the taken branch, so that a give-back during a plain key wait restores the modes as
  // well.
  if (found_saved_) {
    SetConsoleMode(Handle(channel_.input), FoundInputMode());
    SetConsoleMode(Handle(channel_.output), output_mode_);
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

void ConsoleState::GiveBackForGood() {
  // Another thread that calls in now blocks for good and cannot disturb the restored console. This
  // thread can still enter, the mutex being recursive, and is turned away by given_up_.
  lock_.lock();  // never released: the process ends with the lock held
  GiveBackLocked(Cursor::kEndRow, 0, 0);
  // Set last, since GiveBackLocked returns without restoring anything once it is true.
  given_up_ = true;
}

void ConsoleState::FlushInput() {
  const std::lock_guard<std::recursive_mutex> hold(lock_);
  if (!given_up_) {
    // Drops all unread records, mouse and window ones as well as keys.
    FlushConsoleInputBuffer(Handle(channel_.input));
  }
}

}  // namespace textwin::host
