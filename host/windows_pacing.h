// The pace of sound and animation on Windows: tones keep their duration (silent: the console
// has no speaker of its own), the speaker port's clicks are silent, and animation frames follow
// each other kFramePauseMs apart by the monotonic clock, as on the POSIX host. The waits sleep
// on a waitable timer (high resolution where the system has one), never spinning.
#pragma once

#include <cstdint>

namespace host {

// The pause of one animation frame (the POSIX host's too).
inline constexpr int kConsoleFramePauseMs = 10;

// The monotonic clock in microseconds.
int64_t MonotonicMicros();
// Sleeps until the monotonic clock reaches deadline_us.
void SleepUntilMicros(int64_t deadline_us);

class ConsolePacing {
 public:
  // Plays silence for duration_us, returning when it is over.
  void Tone(int frequency_hz, int duration_us);
  // Waits until one frame after the frame before (or after now, following a longer gap).
  void FramePause();

 private:
  int64_t frame_deadline_us_ = 0;
};

}  // namespace host
