// The fatal stop: one line on the console naming the failure and where it happened, a key
// wait when a person is watching, then the end of the program with exit status 1.
#pragma once

#include <string_view>

#include "textwin/pc/hand_over.h"

namespace platform {

// The pause before the key wait of an interactive fatal stop, so a key already on its way
// does not dismiss the message unseen.
inline constexpr int kFatalPauseMs = 500;

// Writes "<message> in module <module> at line <line>" and CR LF on the machine's console.
// When interactive, then writes "Hit any key to return to system", sleeps kFatalPauseMs,
// empties the keyboard (first what the display, if given, still holds, then the machine's
// buffer) and waits for one key (end of input ends the wait too). Ends with the machine's
// Exit(1).
[[noreturn]] void FatalStop(std::string_view message, std::string_view module, int line,
                            bool interactive, textwin::pc::HandOver* display = nullptr);

// True when keyboard and screen are both terminals (standard input and output; on Windows
// both the console), the condition for the key wait of a fatal stop. platform/posix_terminals.cpp,
// platform/windows_terminals.cpp.
bool KeyboardAndScreenAreTerminals();

// A source file's module name: its file name without folders and extension
// ("reporter/run.cpp" -> "run").
std::string_view ModuleName(std::string_view file_name);

}  // namespace platform
