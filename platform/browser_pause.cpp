#include <emscripten.h>

#include "platform/pause.h"

namespace platform {

// A sleep of the C library would spin here: the page has one thread. Asyncify suspends the
// program instead.
void Pause(int ms) {
  if (ms > 0) {
    emscripten_sleep(static_cast<unsigned>(ms));
  }
}

}  // namespace platform
