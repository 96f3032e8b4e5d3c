#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/posix_status.h"
#include "platform/program_start.h"

namespace platform {

OsResult StartProgram(std::string_view name, textwin::pc::HandOver* display) {
  if (name.empty() || name.find('\0') != std::string_view::npos) {
    return OsResult{OsStatus::kNotFound, ENOENT};
  }
  // Built before the hand-over, so nothing is allocated between the hook and execv.
  const std::string path = "./" + std::string(name);
  std::string argv0(name);
  char* const argv[] = {argv0.data(), nullptr};

  if (display != nullptr) {
    display->BeforeStart();
  }
  execv(path.c_str(), argv);
  const int error = errno;
  if (display != nullptr) {
    display->AfterFailedStart();
  }
  return OsResult{StatusForErrno(error), error};
}

}  // namespace platform
