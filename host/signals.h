// The terminal's safety net: signal handlers that give the terminal back on every way out
// and tell the host about continuation and resizes. The handlers use only async-signal-safe
// calls (write, tcsetattr, ioctl, sigaction, raise) on state prepared in advance.
#pragma once

#include <termios.h>

#include <string>
#include <string_view>

namespace host {

// What the handlers restore: the terminal's descriptor, its settings as found, whether they
// are in force now (raw mode is on) and whether the screen is taken (the restore string is
// sent). The restore string is copied into a fixed buffer; up to 255 bytes are kept.
void SetRestoreTerminal(int fd, const termios& as_found);
void SetRawModeActive(bool active);
void SetScreenTaken(bool taken);
void SetRestoreString(std::string_view bytes);
void SetSpeakerInUse(bool in_use);

// Gives the terminal back now, as a handler would: the restore string if the screen is
// taken, the speaker silenced, the settings as found if raw mode is on. Afterwards neither
// is marked active.
// With restore_string_sent the restore string is left out: the caller has sent it already,
// in the same write as the bytes before it (see AppendRestoreString).
void RestoreTerminalNow(bool restore_string_sent = false);
// Appends the restore string to bytes when RestoreTerminalNow would send it now (a terminal
// is set and the screen is taken), and says whether it did.
bool AppendRestoreString(std::string& bytes);

// Installs the handlers: SIGINT, SIGTERM, SIGHUP, SIGQUIT restore and then die by the same
// signal; SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT restore and let the fault re-fire;
// SIGTSTP restores and stops; SIGCONT and SIGWINCH are noted for the host. The signal mask
// and the handlers found are remembered for ResetSignalHandlers.
void InstallSignalHandlers();
// Puts back the handlers and the signal mask found by InstallSignalHandlers (before exec).
void ResetSignalHandlers();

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
