// The page's terminal component as the browser device reaches it: the functions the program
// imports from the page (textwin/host/browser/page_terminal.js defines them over the object the
// page hands the program, web/textwin-page.js). Bytes go to the component as a terminal's output;
// what the component sends (keys, mouse reports, pastes) waits in the page in chunks, each
// with the time it came. A wait suspends the program and gives the browser its event loop
// until something comes (emscripten's Asyncify), so nothing spins.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "textwin/host/clock.h"

namespace textwin::host::page {

// Writes bytes to the component, as a terminal's output (UTF-8 and escape sequences).
void Write(std::string_view bytes);

// The component's size in rows and columns.
struct Size {
  int rows = 0;
  int cols = 0;
};
Size CurrentSize();

// What the component sent, a chunk at a time in the order it came, and when.
struct Input {
  std::string bytes;
  Clock::time_point arrival;
};
std::optional<Input> TakeInput();
// Drops what waits unread.
void DiscardInput();

// Suspends the program until the component sends something, is resized, or timeout_ms have
// passed (a negative timeout: no limit). Returns at once where input already waits.
void Wait(int timeout_ms);
// Suspends the program for ms milliseconds, the browser running meanwhile.
void Sleep(int ms);

}  // namespace textwin::host::page
