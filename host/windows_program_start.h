// Starting another program on Windows. The system cannot load a program in this process's
// place, so the nearest sound form stands in for it: the program runs as a child on the same
// console, with the inherited environment and standard handles, this process waits for it to
// end, and then ends with the child's exit status, so the caller sees the child's status.
#pragma once

#include <string_view>

#include "host/os_status.h"
#include "host/terminal_hooks.h"

namespace host {

// Runs name from the current folder (never searched for: the path is the current folder's,
// with the command line "name" and no arguments), waits for it and ends the process with its
// exit status. terminal (if any) gives the console back just before the start and takes it
// back after a failed start. Returns only when the start failed, with the status of the
// system's error (StatusForWindowsError).
OsResult RunProgramInPlace(std::string_view name, TerminalHooks* terminal = nullptr);

}  // namespace host
