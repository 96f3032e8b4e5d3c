// Starting another program in this process's place.
#pragma once

#include <string_view>

#include "host/os_status.h"
#include "host/terminal_hooks.h"

namespace host {

// Starts ./name (never searched for on PATH) with argv {name} and the inherited
// environment, replacing this process. terminal (if any) gives the terminal back just
// before and takes it back after a failed start. Returns only when the start failed, with
// the status of execv's errno (StatusForErrno).
OsResult StartProgram(std::string_view name, TerminalHooks* terminal = nullptr);

}  // namespace host
