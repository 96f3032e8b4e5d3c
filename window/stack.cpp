#include <string>

#include "pc/machine.h"
#include "window/window.h"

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

struct Position {
  int row;
  int col;
};

// Where a window asked for at (row, col) is placed. The tests after the first step look
// at the caller's row and col, not at the values already adjusted.
Position AdjustedPosition(int row, int col, int height, int width, int shadow) {
  Position at{row < 1 ? 1 : row, col < 1 ? 1 : col};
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

}  // namespace

void WinEnsureReady() {
  LibraryState& lib = Library();
  if (lib.Initialised == 0) {
    lib.WindowCount = 0;
    lib.Initialised = 1;
    return;
  }
  const int16_t mode = MemReadByte(0, static_cast<int16_t>(pc::kVideoModeOffset));
  if (mode != 2 && mode != 3 && mode != 7) {
    LibraryFatal("Not a supported video mode.");
  }
}

void WinOpen(int16_t row, int16_t col, int16_t height, int16_t width, int16_t attr, int16_t& frame,
             int16_t shadow, int16_t explode) {
  WinEnsureReady();
  LibraryState& lib = Library();
  if (lib.WindowCount + 1 >= kWindowTableEntries - 1) {
    LibraryFatal("Too many windows.");
  }

  const Position at = AdjustedPosition(row, col, height, width, shadow);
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
    LibraryFatal("No window to remove.");
  }

  const WindowRecord& top = lib.WindowTable[lib.WindowCount];
  WinRestoreUnder(top.Row, top.Col, top.Height, top.Width, top.Shadow, top.SaveStart, top.CharBytes,
                  top.AttrBytes);
  --lib.WindowCount;

  PlayCloseSound();
  ShowStatusLine();
}

}  // namespace textwin
