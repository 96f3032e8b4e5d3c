// Starting another program in this process's place.
#pragma once

#include <functional>
#include <string_view>

#include "host/posix_files.h"

namespace host {

struct StartHooks {
  // Runs just before the program is started: the last chance to give the terminal back.
  std::function<void()> before_start;
  // Runs when the start failed and this process carries on.
  std::function<void()> after_failure;
};

// Starts ./name (never searched for on PATH) with argv {name} and the inherited
// environment, replacing this process. Returns only when that failed.
OsResult StartProgram(std::string_view name, const StartHooks& hooks = {});

// The status an errno from execv stands for:
//   ENOENT, ENOTDIR, ENAMETOOLONG      -> kNotFound
//   EACCES, EPERM, EISDIR, ELOOP,
//   ETXTBSY (open for writing)         -> kAccessDenied
//   EMFILE, ENFILE                     -> kTooManyFiles
//   ENOMEM                             -> kNoMemory
//   ENOEXEC, ELIBBAD, EINVAL           -> kBadFormat (not a program this system runs)
//   E2BIG                              -> kBadEnvironment
//   anything else (EIO, ...)           -> kOtherError
OsStatus StatusForStartErrno(int error);

}  // namespace host
