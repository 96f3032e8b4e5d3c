#include <algorithm>
#include <climits>
#include <cstdint>

#include "textwin/window/window.h"

namespace textwin {
namespace {

constexpr uint8_t kBlank = 0x20;

// The top window's record; entry 0 (all zero) when no window is open.
const WindowRecord& TopWindow() {
  const LibraryState& lib = Library();
  const int top = lib.WindowCount;
  return lib.WindowTable[top >= 0 && top < kWindowTableEntries ? top : 0];
}

int TextLength(std::string_view text) {
  return static_cast<int>(std::min<size_t>(text.size(), INT_MAX / 4));
}

// Screen positions are computed in int and handed on as the library's 16-bit numbers,
// taken modulo 65,536 like the video offsets they become.
int16_t Narrow(int value) {
  return static_cast<int16_t>(value);
}

void Write(int row, int col, int16_t attr, std::string_view text) {
  ScreenWrite(Narrow(row), Narrow(col), attr, text, Library().SnowCheck);
}

void WriteDown(int row, int col, int16_t attr, std::string_view text) {
  ScreenWriteDown(Narrow(row), Narrow(col), attr, text, Library().SnowCheck);
}

}  // namespace

int CenteredStart(int start, int extent, int length) {
  // Twice the exact start: 2s + e - L. Halfway cases go to the even neighbour.
  const int64_t twice = 2 * int64_t{start} + extent - length;
  const int64_t below = (twice - (twice & 1)) / 2;  // floor(twice / 2)
  const int64_t first = (twice & 1) == 0 || (below & 1) == 0 ? below : below + 1;
  return static_cast<int>(first);
}

void WinPrint(int16_t row, int16_t col, int16_t attr, std::string_view text) {
  const WindowRecord& w = TopWindow();
  Write(w.Row + row, w.Col + col, attr, text);
}

void WinPrintText(int16_t row, int16_t col, std::string_view text) {
  const WindowRecord& w = TopWindow();
  Write(w.Row + row, w.Col + col, w.Attr, text);
}

void WinCenter(int16_t row, std::string_view text) {
  const WindowRecord& w = TopWindow();
  Write(w.Row + row, CenteredStart(w.Col, w.Width, TextLength(text)), w.Attr, text);
}

void WinCenterColor(int16_t row, int16_t attr, std::string_view text) {
  const WindowRecord& w = TopWindow();
  Write(w.Row + row, CenteredStart(w.Col, w.Width, TextLength(text)), attr, text);
}

void WinTitle(int16_t position, std::string_view text) {
  const WindowRecord& w = TopWindow();
  const int length = TextLength(text);
  const int top = w.Row;
  const int bottom = w.Row + w.Height - 1;
  const int left = w.Col + 2;
  const int right = w.Col + w.Width - length - 2;
  const int centred_col = CenteredStart(w.Col, w.Width, length);
  const int centred_row = CenteredStart(w.Row, w.Height, length);
  switch (position) {
    case 1:
      Write(top, left, w.Attr, text);
      break;
    case 2:
      Write(top, centred_col, w.Attr, text);
      break;
    case 3:
      Write(top, right, w.Attr, text);
      break;
    case 4:
      Write(bottom, left, w.Attr, text);
      break;
    case 5:
      Write(bottom, centred_col, w.Attr, text);
      break;
    case 6:
      Write(bottom, right, w.Attr, text);
      break;
    case 7:
      WriteDown(centred_row, w.Col, w.Attr, text);
      break;
    case 8:
      WriteDown(centred_row, w.Col + w.Width - 1, w.Attr, text);
      break;
    default:
      break;
  }
}

// Fills the interior of a framed window, or the whole of an unframed one, with blanks in
// the window's attribute. Sizes below 1 write nothing; they are tested here, in int, so
// that a size near the 16-bit limit cannot come back as a large one.
void WinClear() {
  const WindowRecord& w = TopWindow();
  const int inset = w.Frame != 0 ? 1 : 0;
  const int rows = w.Height - 2 * inset;
  const int cols = w.Width - 2 * inset;
  if (rows < 1 || cols < 1) {
    return;
  }
  ScreenFill(Narrow(w.Row + inset), Narrow(w.Col + inset), Narrow(rows), Narrow(cols), w.Attr,
             kBlank, Library().SnowCheck);
}

}  // namespace textwin
