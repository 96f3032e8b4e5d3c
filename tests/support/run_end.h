// How the end-to-end runs end: the fatal stop's key prompt, typing a key until the program has
// ended, the hand-over to the stand-in main application, death by a signal, and the check that
// the terminal was given back as it was found.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "support/pty_session.h"

namespace e2e {

// The last line of every fatal stop.
inline constexpr std::string_view kHitAnyKey = "Hit any key to return to system";

// The fatal stop pauses and empties the keyboard before its key wait, so a key typed too
// early is dropped: type one a second until the program has ended.
void PressKeyUntilEnded(PtySession& session);

// The terminal's modes are as the program found them, and its cursor and auto-wrap are back.
void ExpectTerminalGivenBack(const PtySession& session);

// A fatal stop on the program's screen: the screen shows message and the key prompt, a key
// ends the program with status 1, and the main application never started.
void ExpectFatalStop(PtySession& session, std::string_view message);

// Waits for the end of a run that hands over to the stand-in main application: the program
// ends with status 0, and the stand-in reported from the program's own process (it took the
// program's place). What it reported; nullopt, with a failure, where it did not report. A
// failure shows the log from log_from on.
std::optional<StandInReport> ExpectHandedOver(PtySession& session, size_t log_from = 0);

// The program, in a key wait (so in raw mode: the restore is not trivially true), is given
// signo, typed at the terminal (Ctrl-C, Ctrl-\) or, where typed is null, sent with kill. It
// must die by that signal and give the terminal back.
void ExpectDeathBySignal(PtySession& session, int signo, const char* typed);

}  // namespace e2e
