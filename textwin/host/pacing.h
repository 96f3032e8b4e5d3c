// The pace of sound and animation on every device: tones keep their duration (sounding on the
// device's speaker where it has one), the speaker port's clicks follow the program's own timing,
// and animation frames follow each other kFramePauseMs apart by the monotonic clock.
#pragma once

#include <cstdint>

#include "textwin/host/clock.h"
#include "textwin/host/device.h"

namespace textwin::host {

// The pause of one animation frame.
inline constexpr int kFramePauseMs = 10;

class Pacing {
 public:
  explicit Pacing(Device& device) : device_(device) {}

  // Plays frequency_hz (0: silence) for duration_us, returning when it is over.
  void Tone(int frequency_hz, int duration_us);
  // The program wrote value to port 0x61.
  void SpeakerPort(uint8_t value);
  // Waits until one frame after the frame before (or after now, following a longer gap).
  void FramePause();

 private:
  Device& device_;
  uint8_t port_ = 0;
  Clock::time_point frame_deadline_{};
};

}  // namespace textwin::host
