#include "textwin/host/pacing.h"

namespace textwin::host {
namespace {

constexpr int kClickHz = 2000;  // what the speaker sounds while port 0x61 holds it on

}  // namespace

void Pacing::Tone(int frequency_hz, int duration_us) {
  if (duration_us <= 0) {
    return;
  }
  const Clock::time_point end = Clock::now() + std::chrono::microseconds(duration_us);
  const bool sound = device_.has_speaker() && frequency_hz > 0;
  if (sound) {
    device_.SetSpeaker(frequency_hz);
  }
  device_.SleepUntil(end);
  if (sound) {
    device_.SetSpeaker(0);
  }
}

void Pacing::SpeakerPort(uint8_t value) {
  // Bit 1 drives the cone: each time the program turns it on the speaker sounds until it
  // turns it off again, which is heard as the click of the program's own timing.
  const bool was_on = (port_ & 0x02) != 0;
  const bool on = (value & 0x02) != 0;
  port_ = value;
  if (!device_.has_speaker() || was_on == on) {
    return;
  }
  device_.SetSpeaker(on ? kClickHz : 0);
}

void Pacing::FramePause() {
  // Frames follow each other at a fixed pace: a frame drawn within the pause of the one
  // before keeps that rhythm; after a longer gap the pause starts now.
  const Clock::time_point now = Clock::now();
  constexpr auto kPause = std::chrono::milliseconds(kFramePauseMs);
  const auto since = now - frame_deadline_;
  const Clock::time_point start =
      since >= Clock::duration::zero() && since < kPause ? frame_deadline_ : now;
  frame_deadline_ = start + kPause;
  device_.SleepUntil(frame_deadline_);
}

}  // namespace textwin::host
