#include "textwin/host/browser/page_terminal.h"

#include <emscripten.h>

#include <chrono>
#include <cstdint>

// The imports, defined by textwin/host/browser/page_terminal.js. textwin_page_wait suspends the
// program (it is one of the link's ASYNCIFY_IMPORTS); the others return at once.
extern "C" {
void textwin_page_write(const char* data, int length);
int textwin_page_rows();
int textwin_page_cols();
// The length of the oldest chunk of input; -1 where none waits.
int textwin_page_input_length();
// Copies the oldest chunk into buffer (input_length bytes) and drops it; returns its arrival
// on the page's clock (performance.now(), milliseconds).
double textwin_page_take_input(char* buffer);
void textwin_page_discard_input();
void textwin_page_wait(int timeout_ms);
}

namespace textwin::host::page {

void Write(std::string_view bytes) {
  if (!bytes.empty()) {
    textwin_page_write(bytes.data(), static_cast<int>(bytes.size()));
  }
}

Size CurrentSize() {
  return Size{textwin_page_rows(), textwin_page_cols()};
}

std::optional<Input> TakeInput() {
  const int length = textwin_page_input_length();
  if (length < 0) {
    return std::nullopt;
  }
  Input input;
  input.bytes.resize(static_cast<std::size_t>(length));
  const double arrival_ms = textwin_page_take_input(input.bytes.data());
  // The monotonic clock of the C++ library is the page's clock too (performance.now()).
  input.arrival = Clock::time_point(std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double, std::milli>(arrival_ms)));
  return input;
}

void DiscardInput() {
  textwin_page_discard_input();
}

void Wait(int timeout_ms) {
  if (textwin_page_input_length() >= 0 || timeout_ms == 0) {
    return;
  }
  textwin_page_wait(timeout_ms);
}

void Sleep(int ms) {
  if (ms > 0) {
    emscripten_sleep(static_cast<unsigned>(ms));
  }
}

}  // namespace textwin::host::page
