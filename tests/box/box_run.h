// textwin-box and its peers run as a shell script runs them: a command line given to /bin/sh
// in a pseudo-terminal of 80 x 25, the program named by $BOX, keys typed once the screen has
// settled, what it wrote to standard error and its exit status kept.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/pty_session.h"

namespace box {

// The program's path where PATH has it (the test's own PATH); nullopt where it is missing.
std::optional<std::string> FindOnPath(std::string_view name);

// Keys as a script of them: plain text is typed as it is; {Enter}, {Esc}, {Tab}, {BackTab},
// {Space}, {BS}, {Del}, {Up}, {Down}, {Left}, {Right}, {Home}, {End}, {PgUp}, {PgDn} are the
// bytes xterm sends for them (its cursor keys in application mode, as the peers ask for). Each
// piece is typed on its own, after the screen has settled from the one before.
std::vector<std::string> KeyPieces(std::string_view keys);

struct BoxRun {
  std::optional<int> status;  // nullopt: still running at the end, or killed by a signal
  std::string error;          // standard error: where the answer goes
  std::string log;            // what reached the terminal
  std::string screen;         // the terminal's screen at the end, row by row
};

// Runs `/bin/sh -c command` with BOX=program (and LANG=C.UTF-8, ESCDELAY=25) and types keys.
BoxRun RunBox(const std::string& program, const std::string& command, std::string_view keys);

}  // namespace box
