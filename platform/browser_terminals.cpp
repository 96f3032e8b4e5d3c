#include "platform/fatal_stop.h"

namespace platform {

// The page's terminal component is the keyboard and the screen.
bool KeyboardAndScreenAreTerminals() {
  return true;
}

}  // namespace platform
