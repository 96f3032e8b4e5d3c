// Opens two windows on the terminal, prints into them, waits for a key after each and ends.
// Without a terminal each screen that waits is written to standard output as text and the
// keys come from standard input. The exact routines: the library's numbers as they come.
#include <textwin/textwin.h>

#include <cstdint>

int main() {
  textwin::Session session;  // the machine in colour text mode, mirrored onto the terminal

  int16_t fg = 14;    // yellow
  int16_t bg = 1;     // on blue
  int16_t frame = 2;  // double line
  textwin::WinOpen(6, 20, 9, 40, textwin::ColorAttr(fg, bg), frame, /*shadow=*/1, /*explode=*/1);
  textwin::WinTitle(2, " Hello ");
  textwin::WinCenter(3, "A window from the installed library.");
  textwin::WinCenter(5, "Press any key");
  session.WaitKey();

  fg = 15;
  bg = 4;
  frame = 1;
  textwin::WinOpen(12, 30, 5, 30, textwin::ColorAttr(fg, bg), frame, 2, 0);
  textwin::WinPrintText(2, 3, "A second one on top.");
  session.WaitKey();

  textwin::WinRemove();  // the first window shows again, as it was
  textwin::WinRemove();
  session.End(0);
}
