#include "host/pacing.h"

#include "host/tty.h"

namespace host {
namespace {

constexpr long long kNanosPerMs = 1'000'000;
constexpr int kClickHz = 2000;  // what the speaker sounds while port 0x61 holds it on

}  // namespace

Pacing::Pacing(TerminalState& terminal, bool speaker) : terminal_(terminal), speaker_(speaker) {}

void Pacing::Tone(int frequency_hz, int duration_us) {
  if (duration_us <= 0) {
    return;
  }
  const timespec end = AddNanoseconds(MonotonicNow(), static_cast<long long>(duration_us) * 1000);
  const bool sound = speaker_ && frequency_hz > 0;
  if (sound) {
    terminal_.SetSpeakerSounding(true);
    SetSpeaker(terminal_.fd(), frequency_hz);
  }
  SleepUntil(end);
  if (sound) {
    SetSpeaker(terminal_.fd(), 0);
    terminal_.SetSpeakerSounding(false);
  }
}

void Pacing::SpeakerPort(uint8_t value) {
  // Bit 1 drives the cone: each time the program turns it on the speaker sounds until it
  // turns it off again, which is heard as the click of the program's own timing.
  const bool was_on = (port_ & 0x02) != 0;
  const bool on = (value & 0x02) != 0;
  port_ = value;
  if (!speaker_ || was_on == on) {
    return;
  }
  terminal_.SetSpeakerSounding(on);
  SetSpeaker(terminal_.fd(), on ? kClickHz : 0);
}

void Pacing::FramePause() {
  // Frames follow each other at a fixed pace: a frame drawn within the pause of the one
  // before keeps that rhythm; after a longer gap the pause starts now.
  const timespec now = MonotonicNow();
  const long long pause = static_cast<long long>(kFramePauseMs) * kNanosPerMs;
  const long long since = NanosecondsBetween(frame_deadline_, now);
  const timespec start = since >= 0 && since < pause ? frame_deadline_ : now;
  frame_deadline_ = AddNanoseconds(start, pause);
  SleepUntil(frame_deadline_);
}

}  // namespace host
