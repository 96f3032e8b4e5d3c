#include <optional>
#include <string>
#include <string_view>

#include "textwin/pc/machine.h"
#include "textwin/pc/rect.h"
#include "textwin/window/window.h"

namespace textwin {
namespace {

constexpr int kStatusRow = pc::kRows;  // the last row
constexpr int kStatusCountColumn = 70;
constexpr int kStatusBytesColumn = 74;

// A number as the status display shows it: a blank before it, or the minus sign in the
// blank's place.
std::string SignedText(int value) {
  std::string text = value < 0 ? "" : " ";
  text += std::to_string(value);
  return text;
}

// The number of open windows and the bytes of the SaveBuffer in use, on row 25. The cells
// are not cleared first, so a shorter number leaves the tail of the longer one before it.
void ShowStatusLine() {
  LibraryState& lib = Library();
  if (lib.ShowStatus == 0) {
    return;
  }
  int16_t fg = 7;
  int16_t bg = 0;
  const int16_t attr = ColorAttr(fg, bg);
  const int fill_mark = lib.WindowTable[lib.WindowCount + 1].SaveStart;
  ScreenWrite(kStatusRow, kStatusCountColumn, attr, SignedText(lib.WindowCount), lib.SnowCheck);
  ScreenWrite(kStatusRow, kStatusBytesColumn, attr, SignedText(2 * fill_mark), lib.SnowCheck);
}

// Where a window asked for at (row, col) is placed. The tests after the first step look
// at the caller's row and col, not at the values already adjusted.
pc::Position AdjustedPosition(int row, int col, int height, int width, int shadow) {
  pc::Position at{row < 1 ? 1 : row, col < 1 ? 1 : col};
  if (row + height > pc::kRows + 1) {
    at.row = pc::kRows - height;
  }
  if (col + width > pc::kColumns + 1) {
    at.col = pc::kColumns - width;
  }
  if (shadow != 0) {
    if (at.col == 1) {
      at.col = 2;
    }
    if (row + height > pc::kRows) {
      at.row = pc::kRows - height;
    }
  }
  return at;
}

// Whether the library, once started, finds a video mode it does not support.
bool UnsupportedVideoMode() {
  if (Library().Initialised == 0) {
    return false;
  }
  const int16_t mode = MemReadByte(0, static_cast<int16_t>(pc::kVideoModeOffset));
  return mode != 2 && mode != 3 && mode != 7;
}

// The number of open windows once WinEnsureReady has run: its first call starts with none.
int WindowsAfterReady() {
  return Library().Initialised == 0 ? 0 : Library().WindowCount;
}

bool TooManyWindows(int open) {
  return open + 1 >= kWindowTableEntries - 1;
}

}  // namespace

void WinEnsureReady() {
  LibraryState& lib = Library();
  if (lib.Initialised == 0) {
    lib.WindowCount = 0;
    lib.Initialised = 1;
    return;
  }
  if (UnsupportedVideoMode()) {
    LibraryFatal(kUnsupportedVideoMode);
  }
}

std::optional<std::string_view> WinOpenFatalStop(int16_t row, int16_t col, int16_t height,
                                                 int16_t width, int16_t shadow) {
  if (UnsupportedVideoMode()) {
    return kUnsupportedVideoMode;
  }
  const int open = WindowsAfterReady();
  if (TooManyWindows(open)) {
    return kTooManyWindows;
  }
  const pc::Position at = AdjustedPosition(row, col, height, width, shadow);
  if (!WinSaveFits(static_cast<int16_t>(at.row), static_cast<int16_t>(at.col), height, width,
                   shadow, Library().WindowTable[open + 1].SaveStart)) {
    return kNoRoomToSave;
  }
  return std::nullopt;
}

std::optional<std::string_view> WinRemoveFatalStop() {
  if (UnsupportedVideoMode()) {
    return kUnsupportedVideoMode;
  }
  if (WindowsAfterReady() <= 0) {
    return kNoWindowToRemove;
  }
  return std::nullopt;
}

void WinOpen(int16_t row, int16_t col, int16_t height, int16_t width, int16_t attr, int16_t& frame,
             int16_t shadow, int16_t explode) {
  WinEnsureReady();
  LibraryState& lib = Library();
  if (TooManyWindows(lib.WindowCount)) {
    LibraryFatal(kTooManyWindows);
  }

  const pc::Position at = AdjustedPosition(row, col, height, width, shadow);
  const auto r = static_cast<int16_t>(at.row);
  const auto c = static_cast<int16_t>(at.col);

  ++lib.WindowCount;
  WindowRecord& entry = lib.WindowTable[lib.WindowCount];
  entry.Row = r;
  entry.Col = c;
  entry.Height = height;
  entry.Width = width;
  entry.Shadow = shadow;
  const SaveResult saved = WinSaveUnder(r, c, height, width, shadow, entry.SaveStart);
  entry.CharBytes = saved.char_bytes;
  entry.AttrBytes = saved.attr_bytes;
  lib.WindowTable[lib.WindowCount + 1].SaveStart = saved.next;
  entry.Attr = attr;
  entry.Frame = frame;

  PlayOpenSound();
  DrawWindow(r, c, height, width, attr, frame, shadow, explode, lib.SnowCheck);
  ShowStatusLine();
}

void WinRemove() {
  WinEnsureReady();
  LibraryState& lib = Library();
  if (lib.WindowCount <= 0) {
    LibraryFatal(kNoWindowToRemove);
  }

  const WindowRecord& top = lib.WindowTable[lib.WindowCount];
  WinRestoreUnder(top.Row, top.Col, top.Height, top.Width, top.Shadow, top.SaveStart, top.CharBytes,
                  top.AttrBytes);
  --lib.WindowCount;

  PlayCloseSound();
  ShowStatusLine();
}

}  // namespace textwin
