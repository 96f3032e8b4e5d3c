// textwin-demo: a tour of the window library in the terminal (the console on Windows, a web
// page's terminal component in a browser). Space or Enter shows the next page, Escape quits.
// Each page is laid out for the part of the page the display shows, and drawn again when the
// display changes size. Without a terminal each page is written to standard output as text and
// the keys come from standard input (the tour ends at the end of input).
#include <cstdio>

#include "programs/demo/pages.h"
#include "textwin/host/placement.h"
#include "textwin/host/session.h"
#include "textwin/window/window.h"

int main(int argc, char** argv) {
  if (argc > 1) {
    std::fprintf(stderr, "usage: %s (takes no arguments)\n", argv[0]);
    return 2;
  }
  textwin::host::Session session;
  using Kind = textwin::pc::Event::Kind;
  demo::Tour(
      [&session] {
        for (;;) {
          const textwin::pc::Event event = session.WaitEvent();
          if (event.kind == Kind::kEnded || (event.kind == Kind::kKey && event.key.code == 27)) {
            return demo::Step::kQuit;
          }
          if (event.kind == Kind::kResize) {
            return demo::Step::kRedraw;
          }
          if (event.kind == Kind::kKey && (event.key.code == ' ' || event.key.code == 13)) {
            return demo::Step::kNext;
          }
        }
      },
      [&session] { return textwin::host::ShownPart(session.display_size()); });
  textwin::ScreenFill(1, 1, 25, 80, 0x07, ' ', 0);
  session.End(0);
}
