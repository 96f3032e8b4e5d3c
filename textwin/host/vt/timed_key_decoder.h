// The key decoder on the clock, for the devices that read a terminal's bytes: bytes go in with
// the time they arrived, a pending Escape becomes the Escape key once its delay is over and a
// paste whose end mark never comes ends after kPasteSilenceMs without a byte, across waits (a
// reader wakes for them at WakeTime).
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "textwin/host/clock.h"
#include "textwin/host/vt/key_decoder.h"
#include "textwin/pc/machine.h"

namespace textwin::host {

class TimedKeyDecoder {
 public:
  explicit TimedKeyDecoder(int escape_delay_ms) : decoder_(escape_delay_ms) {}

  // Bytes that arrived together at `arrival` (only the first of them waited); complete events
  // (textwin/host/vt/key_decoder.h) are appended to events.
  void Feed(std::string_view bytes, Clock::time_point arrival, std::vector<pc::Event>& events);
  // When a wait until deadline must wake: then, or sooner where a pending Escape's delay ends
  // or a paste's silence reaches its limit.
  Deadline WakeTime(Deadline deadline) const;
  // After a wait that woke at now: finishes a pending sequence whose delay is over or a paste
  // silent for its limit, and says whether it did.
  bool FinishIfDue(Clock::time_point now, std::vector<pc::Event>& events);
  // The input ended: what is pending is finished.
  void Finish(std::vector<pc::Event>& events) { decoder_.Finish(events); }
  // Forgets a half-read sequence.
  void Reset();

 private:
  // When what is pending has waited long enough for its next byte (KeyDecoder::SilenceLimitMs).
  std::optional<Clock::time_point> SilenceEnd() const;

  KeyDecoder decoder_;
  std::optional<Clock::time_point> last_byte_;
};

}  // namespace textwin::host
