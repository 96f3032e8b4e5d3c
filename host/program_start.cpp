#include "host/program_start.h"

#include <unistd.h>

#include <cerrno>
#include <string>

namespace host {

OsStatus StatusForStartErrno(int error) {
  switch (error) {
    case 0:
      return OsStatus::kOk;
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
      return OsStatus::kNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ELOOP:
    case ETXTBSY:
      return OsStatus::kAccessDenied;
    case EMFILE:
    case ENFILE:
      return OsStatus::kTooManyFiles;
    case ENOMEM:
      return OsStatus::kNoMemory;
    case ENOEXEC:
    case ELIBBAD:
    case EINVAL:
      return OsStatus::kBadFormat;
    case E2BIG:
      return OsStatus::kBadEnvironment;
    default:
      return OsStatus::kOtherError;
  }
}

OsResult StartProgram(std::string_view name, const StartHooks& hooks) {
  if (name.empty() || name.find('\0') != std::string_view::npos) {
    return OsResult{OsStatus::kNotFound, ENOENT};
  }
  // Built before the hand-over, so nothing is allocated between the hook and execv.
  const std::string path = "./" + std::string(name);
  std::string argv0(name);
  char* const argv[] = {argv0.data(), nullptr};

  if (hooks.before_start) {
    hooks.before_start();
  }
  execv(path.c_str(), argv);
  const int error = errno;
  if (hooks.after_failure) {
    hooks.after_failure();
  }
  return OsResult{StatusForStartErrno(error), error};
}

}  // namespace host
