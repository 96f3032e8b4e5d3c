#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/program_start.h"

namespace platform {

// A page cannot start another program: the display is given back as for a start, the line
// "NAME would start now." goes to standard output (which the page shows below the screen the
// program leaves), and the program ends with status 0, as a start that succeeded would end it.
OsResult StartProgram(std::string_view name, textwin::pc::HandOver* display) {
  if (name.empty() || name.find('\0') != std::string_view::npos) {
    return OsResult{OsStatus::kNotFound, ENOENT};
  }
  if (display != nullptr) {
    display->BeforeStart();
  }
  std::printf("%.*s would start now.\n", static_cast<int>(name.size()), name.data());
  std::fflush(nullptr);
  _exit(0);
}

}  // namespace platform
