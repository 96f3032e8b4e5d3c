/*
 * Reports a failure through the emulated console and ends the program. In an interactive run the
 * pause comes before both flushes, so keys struck during it are discarded and only a later one
 * ends the wait.
 */
#include "platform/fatal_stop.h"

#include <string>

#include "platform/pause.h"
#include "textwin/pc/machine.h"

namespace platform {

void FatalStop(std::string_view message, std::string_view module, int line, bool interactive,
               textwin::pc::HandOver* display) {
  textwin::pc::Machine& machine = textwin::pc::TheMachine();
  std::string text(message);
  text += " in module ";
  text += module;
  text += " at line ";
  text += std::to_string(line);
  text += "\r\n";
  machine.ConsoleWrite(text);
  if (interactive) {
    machine.ConsoleWrite("Hit any key to return to system");
    // The whole pause, resumed after a signal.
    Pause(kFatalPauseMs);
    if (display != nullptr) {
      display->FlushInput();
    }
    machine.FlushKeyboard();
    (void)machine.ReadKey();  // any key, or end of input, ends the wait
  }
  machine.Exit(1);
}

// The folders go first, so a dot in a folder name is not taken for an extension. Only the last
// extension is cut, and a leading dot stays: ".run" is returned whole.
std::string_view ModuleName(std::string_view file_name) {
  const std::size_t slash = file_name.find_last_of("/\\");
  if (slash != std::string_view::npos) {
    file_name.remove_prefix(slash + 1);
  }
  const std::size_t dot = file_name.rfind('.');
  if (dot != std::string_view::npos && dot > 0) {
    file_name = file_name.substr(0, dot);
  }
  return file_name;
}

}  // namespace platform
