// textwin-demo: a tour of the window library in the terminal (the console on Windows, a web
// page's terminal component in a browser). Space
// or Enter shows the next page, Escape quits. Without a terminal each page is written to
// standard output as text and the keys come from standard input (the tour ends at the end of
// input).
#include <cstdio>

#include "programs/demo/pages.h"
#include "textwin/host/session.h"
#include "textwin/window/window.h"

int main(int argc, char** argv) {
  if (argc > 1) {
    std::fprintf(stderr, "usage: %s (takes no arguments)\n", argv[0]);
    return 2;
  }
  textwin::host::Session session;
  demo::Tour([&session] {
    for (;;) {
      const auto key = session.WaitKey();
      if (!key || key->code == 27) {
        return false;
      }
      if (key->code == ' ' || key->code == 13) {
        return true;
      }
    }
  });
  textwin::ScreenFill(1, 1, 25, 80, 0x07, ' ', 0);
  session.End(0);
}
