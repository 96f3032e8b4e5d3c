// textwin-demo: a tour of the window library in the terminal. Space or Enter shows the next
// page, Escape quits. Without a terminal each page is written to standard output as text
// and the keys come from standard input (the tour ends at the end of input). On Windows it
// runs on the console host (host::Session is the terminal's).
#include <cstdio>

#include "demo/pages.h"
#include "window/window.h"
#ifdef _WIN32
#include "host/windows_console_host.h"
#include "pc/machine.h"
#else
#include "host/session.h"
#endif

int main(int argc, char** argv) {
  if (argc > 1) {
    std::fprintf(stderr, "usage: %s (takes no arguments)\n", argv[0]);
    return 2;
  }
#ifdef _WIN32
  pc::TheMachine().PowerOn(3);
  host::ConsoleHost console(host::SettingsFromEnvironment());
  const auto wait_key = [] { return pc::TheMachine().ReadKey(); };
#else
  host::Session session;
  const auto wait_key = [&session] { return session.WaitKey(); };
#endif
  demo::Tour([&wait_key] {
    for (;;) {
      const auto key = wait_key();
      if (!key || key->code == 27) {
        return false;
      }
      if (key->code == ' ' || key->code == 13) {
        return true;
      }
    }
  });
  textwin::ScreenFill(1, 1, 25, 80, 0x07, ' ', 0);
#ifdef _WIN32
  pc::TheMachine().Exit(0);
#else
  session.End(0);
#endif
}
