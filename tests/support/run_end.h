// What the tests of how a run ends share: the fatal stop's key prompt, typing a key until the
// program has ended, and the check that the terminal was given back as it was found.
#pragma once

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

}  // namespace e2e
