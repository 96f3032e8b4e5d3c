// Characters beyond the code page on the console, for the wine tests
// (tests/wine/console_plane_test.cpp). The program writes through the typed calls, on a
// screen buffer of its own with the page at its corner, in yellow on blue (0x1E):
//   row 2, column 3: "Łukasz€" (Latin beyond the code page, and the euro sign);
//   row 3, column 3: "中文x" (two wide characters, then ASCII);
//   row 4, column 3: "😀x" (a wide character outside the basic plane, then ASCII);
//   row 5, column 79: "a中b" (the wide character would be cut by the page's last column);
//   in a window at row 8, column 1 (frame single, 0x1F), its row 1, column 1: "日本x";
// shows the page, reads the console's cells back (ReadConsoleOutputW) and writes them to
// cells.txt, one line a written row: "row R col C:" and for each cell from column C on its
// UTF-16 unit and attribute word in hex ("4E2D/011E"). Status 0 when the cells were read, 1
// otherwise.
#include <windows.h>

#include <cstdio>
#include <vector>

#include "textwin/host/session.h"
#include "textwin/window/typed.h"

namespace {

struct Span {
  int row;  // page row, 1-25
  int col;  // page column, 1-80
  int cells;
};

}  // namespace

int main() {
  textwin::host::Settings settings = textwin::host::SettingsFromEnvironment();
  settings.alternate_screen = true;
  textwin::host::Session session(settings);
  namespace typed = textwin::typed;
  const int16_t attr = typed::ColorAttr(textwin::Color::kYellow, textwin::Color::kBlue);
  typed::ScreenWrite(2, 3, attr, "\u0141ukasz\u20AC");
  typed::ScreenWrite(3, 3, attr, "\u4E2D\u6587x");
  typed::ScreenWrite(4, 3, attr, "\U0001F600x");
  typed::ScreenWrite(5, 79, attr, "a\u4E2Db");
  typed::WinOpen(8, 1, 3, 12, typed::ColorAttr(textwin::Color::kWhite, textwin::Color::kBlue),
                 textwin::Frame::kSingle);
  typed::WinPrintText(1, 1, "\u65E5\u672Cx");
  session.Show();

  HANDLE out = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (out == INVALID_HANDLE_VALUE || GetConsoleScreenBufferInfo(out, &info) == 0) {
    return 1;
  }
  FILE* log = std::fopen("cells.txt", "wb");
  if (log == nullptr) {
    return 1;
  }
  const Span spans[] = {{2, 3, 8}, {3, 3, 6}, {4, 3, 4}, {5, 78, 3}, {6, 1, 3}, {9, 2, 6}};
  int status = 0;
  for (const Span& span : spans) {
    std::vector<CHAR_INFO> cells(static_cast<size_t>(span.cells));
    const SHORT top = static_cast<SHORT>(info.srWindow.Top + span.row - 1);
    const SHORT left = static_cast<SHORT>(info.srWindow.Left + span.col - 1);
    SMALL_RECT area{left, top, static_cast<SHORT>(left + span.cells - 1), top};
    if (ReadConsoleOutputW(out, cells.data(), COORD{static_cast<SHORT>(span.cells), 1}, COORD{0, 0},
                           &area) == 0) {
      status = 1;
    }
    std::fprintf(log, "row %d col %d:", span.row, span.col);
    for (const CHAR_INFO& cell : cells) {
      std::fprintf(log, " %04X/%04X", static_cast<unsigned>(cell.Char.UnicodeChar),
                   static_cast<unsigned>(cell.Attributes));
    }
    std::fprintf(log, "\n");
  }
  std::fclose(log);
  CloseHandle(out);
  typed::WinRemove();
  return status;
}
