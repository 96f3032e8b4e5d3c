// A program that ends its session in the way the environment variable SESSION_END names, for
// the tests of how a session gives the terminal back (tests/e2e/session_exits_test.cpp). It
// draws a window, shows it with a look at the keyboard, then writes "FINAL" into it, which
// only an end that shows the final screen puts on the terminal.
//   return        returns from main
//   remove        removes the window, then returns from main
//   exit          std::exit(0)
//   throw         an exception nobody catches
//   abort         std::abort() (as a failed assert ends), with "FINAL" not shown
//   fatal         a fatal stop of the library (the video mode byte is not a text mode)
//   end           Session::End(3)
//   wait          waits for a key (the test ends it with a signal)
//   poll          ends with status 0 when the look at the keyboard (WaitKey(0ms)) found the
//                 key 'k' already waiting in the input, 4 otherwise
//   mode          a session started in video mode 5: refused before the terminal is touched
// With SESSION_MODES set, the session turns on the mouse, bracketed paste and the alternate
// screen, which every way out must turn off again.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "textwin/host/session.h"
#include "textwin/pc/machine.h"
#include "textwin/window/window.h"

int main() {  // NOLINT(bugprone-exception-escape): one way out is an uncaught exception
  const char* named = std::getenv("SESSION_END");
  const std::string way = named != nullptr ? named : "return";
  if (way == "mode") {
    try {
      textwin::host::Session refused(5);
    } catch (const std::invalid_argument& refusal) {
      std::printf("refused: %s\n", refusal.what());
      return 0;
    }
    return 1;
  }
  textwin::host::Settings settings = textwin::host::SettingsFromEnvironment();
  if (std::getenv("SESSION_MODES") != nullptr) {
    settings.mouse = true;
    settings.paste = true;
    settings.alternate_screen = true;
  }
  textwin::host::Session session(settings);
  int16_t fg = 15;
  int16_t bg = 1;
  int16_t frame = 2;
  textwin::WinOpen(5, 10, 7, 40, textwin::ColorAttr(fg, bg), frame, 0, 0);
  textwin::WinCenter(2, "SHOWN AT THE WAIT");
  const textwin::pc::KeyWait looked = session.WaitKey(std::chrono::milliseconds(0));
  if (way == "poll") {
    return looked.has_key() && looked.key.code == 'k' ? 0 : 4;
  }
  if (way == "wait") {
    session.WaitKey();
    return 2;
  }
  textwin::WinCenter(4, "FINAL");
  if (way == "remove") {
    textwin::WinRemove();
  } else if (way == "exit") {
    std::exit(0);
  } else if (way == "throw") {
    throw std::runtime_error("nobody catches this");
  } else if (way == "abort") {
    std::abort();
  } else if (way == "fatal") {
    textwin::pc::TheMachine().WriteByte(0, 0x449, 5);
    textwin::WinRemove();
  } else if (way == "end") {
    session.End(3);
  }
  return 0;
}
