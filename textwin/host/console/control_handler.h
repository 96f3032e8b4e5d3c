// The console's control handler: on Ctrl-C, Ctrl-Break and the closing of the console's window,
// on a crash and on std::abort, it gives the console back before the process ends, as the
// terminal device's signal handlers give the terminal back.
#pragma once

#include "textwin/host/console/console.h"

namespace textwin::host {

// The control handler's charge: it gives the console back (for good) and ends the process with
// the status of a Ctrl-C death. nullptr: no console to give back.
void GuardConsole(ConsoleState* state);
// While another program runs on the console, Ctrl-C and Ctrl-Break are its own: the handler
// lets them pass, and this process goes on waiting for the program's status.
void SetHandedOver(bool handed_over);
// Installs and removes the control handler, the crash filter and the SIGABRT handler (which
// give the console back before the crash or the abort takes its course).
void InstallControlHandler();
void RemoveControlHandler();

}  // namespace textwin::host
