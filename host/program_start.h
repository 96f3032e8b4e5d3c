// Starting another program in this process's place.
#pragma once

#include <functional>
#include <string_view>

#include "host/os_status.h"

namespace host {

struct StartHooks {
  // Runs just before the program is started: the last chance to give the terminal back.
  std::function<void()> before_start;
  // Runs when the start failed and this process carries on.
  std::function<void()> after_failure;
};

// Starts ./name (never searched for on PATH) with argv {name} and the inherited
// environment, replacing this process. Returns only when that failed, with the status of
// execv's errno (StatusForErrno).
OsResult StartProgram(std::string_view name, const StartHooks& hooks = {});

}  // namespace host
