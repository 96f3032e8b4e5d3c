/*
 * Standard input and output must both be terminals; redirecting either gives false.
 */
#include <unistd.h>

#include "platform/fatal_stop.h"

namespace platform {

bool KeyboardAndScreenAreTerminals() {
  return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1;
}

}  // namespace platform
