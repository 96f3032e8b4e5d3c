// The program's signals: handlers that give the terminal back on every way out and tell the
// host about continuation and resizes, and broken pipes turned into failing writes. The
// handlers use only async-signal-safe calls (write, tcsetattr, ioctl, signal, raise) on
// state prepared in advance.
#pragma once

#include "host/terminal/terminal_state.h"

namespace host {

// The terminal the handlers give back (nullptr: none). It must stay alive while guarded.
void GuardTerminal(const TerminalState* terminal);

// Installs the handlers: SIGINT, SIGTERM, SIGHUP, SIGQUIT restore and then die by the same
// signal; SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT restore and let the fault re-fire;
// SIGTSTP restores and stops; SIGCONT and SIGWINCH are noted for the host. The signal mask
// and the handlers found are remembered for ResetSignalHandlers.
void InstallSignalHandlers();
// Puts back the handlers and the signal mask found by InstallSignalHandlers (before exec).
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

}  // namespace host
