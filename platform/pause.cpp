/*
 * Blocks the calling thread; zero or a negative count returns without sleeping.
 */
#include "platform/pause.h"

#include <chrono>
#include <thread>

namespace platform {

void Pause(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace platform
