// The program's signals: handlers that give the terminal back on every way out and tell the
// host about continuation and resizes, and broken pipes turned into failing writes. The
// handlers use only async-signal-safe calls (write, tcsetattr, ioctl, signal, raise) on
// state prepared in advance.
#pragma once

#include <vector>

#include "textwin/host/terminal/terminal_state.h"

namespace textwin::host {

// The terminal the handlers give back (nullptr: none). It must stay alive while guarded.
void GuardTerminal(const TerminalState* terminal);

// The signals that end a process by their default action (terminate or dump core) and can be
// caught, in increasing order, the real-time ones included; SIGPIPE aside (see
// IgnoreBrokenPipes). These give the terminal back and then end the program by the same
// signal.
std::vector<int> EndingSignals();

// Installs the handlers, by what each signal's disposition was found to be:
// - an ending signal at its default action restores the terminal and then ends the program
//   by the same signal; SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT do so whatever handler
//   was found, and a fault re-fires;
// - one found with a handler of the program's own keeps it (the program decided what that
//   signal does);
// - one found ignored stays ignored (as nohup expects); only a fault the processor raises,
//   which no process can ignore, still gives the terminal back first;
// - SIGTSTP restores and stops (unless found ignored); SIGCONT and SIGWINCH are noted for the
//   host.
// The signal mask and the dispositions found are remembered for ResetSignalHandlers.
void InstallSignalHandlers();
// Puts back every disposition and the signal mask found by InstallSignalHandlers (before
// exec, so that the next program starts with the signals as this one found them).
void ResetSignalHandlers();

// A screen written to a pipe whose reader has gone must not end the run silently (the error
// number is already read and its file deleted): SIGPIPE is ignored, so such a write fails
// like any other failing write. RestoreBrokenPipes puts back the disposition found (before
// another program starts).
void IgnoreBrokenPipes();
void RestoreBrokenPipes();

// A descriptor that becomes readable when SIGCONT or SIGWINCH arrived (-1 before install),
// so a blocking wait wakes for them.
int SignalWakeFd();

struct SignalEvents {
  bool continued = false;  // the program was continued after a stop: take the terminal back
  bool resized = false;    // the window size changed
};
// The events since the last call; drains the wake descriptor when there were any.
SignalEvents TakeSignalEvents();
// Drains the wake descriptor (a wait that found it readable).
void DrainSignalWake();

}  // namespace textwin::host
