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

// Installs the handlers, by what each signal's disposition was found to be (each read in the
// same call that sets ours, and put back at once where it is kept):
// - an ending signal at its default action restores the terminal and then ends the program
//   by the same signal; SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT do so whatever handler
//   was found, and a fault re-fires;
// - one found with a handler of the program's own keeps it (the program decided what that
//   signal does);
// - one found ignored stays ignored (as nohup expects); only a fault the processor raises,
//   which no process can ignore, still gives the terminal back first;
// - SIGTSTP (unless found ignored), and SIGTTIN and SIGTTOU at their default action, give
//   the terminal back and stop the process by the same signal; SIGCONT and SIGWINCH are
//   noted for the host.
// The signal mask and the dispositions found are remembered for the calls below.
void InstallSignalHandlers();
// Puts back every disposition and the signal mask found by InstallSignalHandlers (the
// terminal device closed while the program carries on).
void ResetSignalHandlers();
// Before an exec: puts back only what the exec would not restore by itself, so that the next
// program starts with the signals as this one found them. An exec resets a caught signal to
// its default action but keeps one ignored: so the signals found ignored that a handler took
// over (a fault signal, SIGCONT, SIGWINCH) are ignored again, and the signal mask is as found.
// The other handlers stay until the exec (the terminal is given back already, so they only
// end or stop the program as it would have been at start). ResumeSignals puts the handlers
// back after an exec that failed.
void HandOverSignals();
void ResumeSignals();

// The stop a read of the terminal from the background would bring, by SIGTTIN, for a job that
// waits for the foreground without reading: false, with nothing done, where the library's
// handler of SIGTTIN is not in place (found ignored, or the program's own).
bool StopForTerminalInput();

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
