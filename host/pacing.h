// The pace of sound and animation: tones keep their duration (and sound on the PC speaker
// where the terminal is a Linux virtual console that allows it), the speaker port's clicks
// follow the program's own timing, and animation frames follow each other kFramePauseMs
// apart, by the monotonic clock.
#pragma once

#include <time.h>

#include <cstdint>

#include "host/terminal_state.h"

namespace host {

// The pause of one animation frame.
inline constexpr int kFramePauseMs = 10;

class Pacing {
 public:
  // speaker: terminal's descriptor drives the PC speaker (SpeakerAvailable). While the
  // speaker sounds, terminal notes it, so that every way out silences it.
  Pacing(TerminalState& terminal, bool speaker);

  // Plays frequency_hz (0: silence) for duration_us, returning when it is over.
  void Tone(int frequency_hz, int duration_us);
  // The program wrote value to port 0x61.
  void SpeakerPort(uint8_t value);
  // Waits until one frame after the frame before (or after now, following a longer gap).
  void FramePause();

 private:
  TerminalState& terminal_;
  bool speaker_;
  uint8_t port_ = 0;
  timespec frame_deadline_{};
};

}  // namespace host
