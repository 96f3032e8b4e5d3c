/*
 * Standard input and output must both be consoles; GetConsoleMode fails for a file or pipe, so
 * redirecting either gives false.
 */
#include <windows.h>

#include "platform/fatal_stop.h"

namespace platform {
namespace {

bool IsConsole(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  DWORD mode = 0;
  // GetStdHandle gives null when the process has no such handle and INVALID_HANDLE_VALUE when it
  // fails.
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

}  // namespace

bool KeyboardAndScreenAreTerminals() {
  return IsConsole(STD_INPUT_HANDLE) && IsConsole(STD_OUTPUT_HANDLE);
}

}  // namespace platform
