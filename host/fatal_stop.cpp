/*
 * Ends the program on a fatal error: writes the message with its module and line, holds the screen
 * for a key when interactive, then exits with status 1.
 */
#include "host/fatal_stop.h"

#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string>

#include "pc/machine.h"

namespace host {
namespace {

// Sleeps the whole pause, resuming after a signal.
void Pause(int ms) {
  timespec left{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
  // nanosleep writes the time remaining back into left, so an interrupted pause goes on with the
  // rest instead of starting over.
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

}  // namespace

void FatalStop(std::string_view message, std::string_view module, int line, bool interactive,
               TerminalHooks* terminal) {
  pc::Machine& machine = pc::TheMachine();
  std::string text(message);
  text += " in module ";
  text += module;
  text += " at line ";
  text += std::to_string(line);
  text += "\r\n";
  machine.ConsoleWrite(text);
  if (interactive) {
    machine.ConsoleWrite("Hit any key to return to system");
    Pause(kFatalPauseMs);
    // Keys typed up to the end of the pause must not answer the prompt, so both levels are flushed
    // before ReadKey.
    if (terminal != nullptr) {
      terminal->FlushInput();
    }
    machine.FlushKeyboard();
    (void)machine.ReadKey();  // any key, or end of input, ends the wait
  }
  machine.Exit(1);
}

bool KeyboardAndScreenAreTerminals() {
  return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1;
}

std::string_view ModuleName(std::string_view file_name) {
  const std::size_t slash = file_name.find_last_of("/\\");
  if (slash != std::string_view::npos) {
    file_name.remove_prefix(slash + 1);
  }
  // Only the last extension goes: "src/a.b.c" gives "a.b", while ".rc" stays whole.
  const std::size_t dot = file_name.rfind('.');
  if (dot != std::string_view::npos && dot > 0) {
    file_name = file_name.substr(0, dot);
  }
  return file_name;
}

}  // namespace host
