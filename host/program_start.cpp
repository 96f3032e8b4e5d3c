#include "host/program_start.h"

#include <unistd.h>

#include <cerrno>
#include <string>

namespace host {

OsResult StartProgram(std::string_view name, TerminalHooks* terminal) {
  if (name.empty() || name.find('\0') != std::string_view::npos) {
    return OsResult{OsStatus::kNotFound, ENOENT};
  }
  // Built before the hand-over, so nothing is allocated between the hook and execv.
  const std::string path = "./" + std::string(name);
  std::string argv0(name);
  char* const argv[] = {argv0.data(), nullptr};

  if (terminal != nullptr) {
    terminal->BeforeStart();
  }
  execv(path.c_str(), argv);
  const int error = errno;
  if (terminal != nullptr) {
    terminal->AfterFailedStart();
  }
  return OsResult{StatusForErrno(error), error};
}

}  // namespace host
