// Starting another program in this process's place. POSIX: execv
// (platform/posix_program_start.cpp). Windows cannot load a program in another's place, so the
// nearest sound form stands in for it (platform/windows_program_start.cpp): the program runs as a
// child on the same console, with the inherited environment and standard handles, this process
// waits for it to end and then ends with the child's exit status, so the caller sees the child's
// status.
#pragma once

#include <string_view>

#include "platform/status.h"
#include "textwin/pc/hand_over.h"

namespace platform {

// Starts ./name (never searched for on PATH) with argv {name} (on Windows: the command line
// "name") and the inherited environment, in this process's place. display (if any) gives the
// display back just before and takes it back after a failed start. Returns only when the
// start failed, with the status of the system's error (StatusForErrno, StatusForWindowsError).
OsResult StartProgram(std::string_view name, textwin::pc::HandOver* display = nullptr);

}  // namespace platform
