// The browser tests' page of text beyond the code page (textwin-text.html): Latin, Cyrillic,
// Greek, Chinese and Japanese (wide), emoji and combining marks, written by the typed calls on
// the page, at the page's last column and in a window up to its edges. After each screen it
// writes on standard output (below the page) every cell as typed::ScreenRead gives it, for the
// test to hold the component's buffer against: a line "screen" and 25 rows, each of 80 cells
// separated by tabs, a cell being its width (1, 2 for the first cell of a wide character, 0 for
// its second), its attribute in two hex digits and its character with its marks. O opens a
// window over the text (its edges across wide characters, with a shadow), R removes it,
// Escape ends the program.
#include <array>
#include <cstdio>
#include <exception>
#include <string>

#include "textwin/host/session.h"
#include "textwin/pc/keys.h"
#include "textwin/pc/utf8.h"
#include "textwin/window/typed.h"

namespace {

namespace typed = textwin::typed;

constexpr int16_t kText = 0x0F;    // white on black
constexpr int16_t kWindow = 0x1E;  // yellow on blue
constexpr int16_t kOver = 0x70;    // black on light grey

void DrawPage() {
  typed::ScreenWrite(2, 3, kText, "Łukasz€ Überschrift ✓|");
  typed::ScreenWrite(3, 3, kText, "Привет, мир|");
  typed::ScreenWrite(4, 3, kText, "Καλημέρα κόσμε|");
  typed::ScreenWrite(5, 3, kText, "中文的字|");
  typed::ScreenWrite(6, 3, kText, "日本語のテキスト|");
  typed::ScreenWrite(7, 3, kText, "😀 👍|");
  typed::ScreenWrite(8, 3, kText, "Cafe\u0301 n\u0303|");  // e and n with combining marks
  // The page's last column: a wide character ending there, one cut there (two blanks, the
  // second at the next row's start), narrow ones up to it.
  typed::ScreenWrite(10, 73, kText, "末尾😀中");
  typed::ScreenWrite(12, 78, kText, "ab中x");
  typed::ScreenWrite(14, 79, kText, "Ж€");
  // A window (rows 10-16, columns 26-55; inside, columns 27-54): a wide character ending at
  // its last column inside the frame, one cut there, one at its first column.
  typed::WinOpenCentered(7, 30, kWindow, textwin::Frame::kSingle);
  typed::WinTitle(textwin::TitlePosition::kTopCenter, " 中文 ✓ ");
  typed::WinPrintText(1, 2, "Ωmega Жук 中文|");
  typed::WinPrintText(2, 27, "字");
  typed::WinPrintText(3, 27, "a字");
  typed::WinPrintText(4, 1, "😀Ж");
}

void OpenOver() {
  // Columns 6-13: on row 6 the left edge falls on the second half of 本 and the right edge on
  // the first half of キ.
  typed::WinOpen(4, 6, 5, 8, kOver, textwin::Frame::kDouble, textwin::Shadow::kBelowRight);
  typed::WinPrintText(1, 1, "ñ中");
}

void WriteCells() {
  std::puts("screen");
  for (int row = 1; row <= 25; ++row) {
    std::string line;
    for (int col = 1; col <= 80; ++col) {
      const textwin::ScreenCell cell = typed::ScreenRead(row, col);
      std::array<char, 8> head{};
      std::snprintf(head.data(), head.size(), "%d%02X", cell.cells, cell.attr);
      if (col > 1) {
        line += '\t';
      }
      line += head.data();
      textwin::pc::AppendUtf8(line, cell.glyph);
      for (const char32_t mark : cell.marks) {
        textwin::pc::AppendUtf8(line, mark);
      }
    }
    std::puts(line.c_str());
  }
  std::fflush(stdout);
}

}  // namespace

// What goes wrong besides is written below the screen (standard error), for the test to see.
int main() try {
  textwin::host::Session session(textwin::host::SettingsFromEnvironment());
  DrawPage();
  bool over = false;
  for (;;) {
    WriteCells();
    const textwin::pc::Event event = session.WaitEvent();
    if (event.kind != textwin::pc::Event::Kind::kKey) {
      continue;
    }
    if (event.key == textwin::pc::key::kEscape) {
      break;
    }
    const char32_t ch = event.key.character();
    if ((ch == U'o' || ch == U'O') && !over) {
      OpenOver();
      over = true;
    } else if ((ch == U'r' || ch == U'R') && over) {
      typed::WinRemove();
      over = false;
    }
  }
  session.End(0);
} catch (const std::exception& error) {
  std::fprintf(stderr, "%s\n", error.what());
  return 1;
}
