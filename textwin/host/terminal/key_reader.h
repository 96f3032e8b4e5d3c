// Reads keys from the keyboard's descriptor (the terminal, or standard input without one):
// waits in the kernel (poll, never a busy loop) until bytes arrive or a deadline passes,
// times the bytes for the decoder (an Escape followed by nothing within the delay is the
// Escape key, even across waits), and wakes for the signal events the host must see during
// a wait (textwin/host/terminal/signals.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "textwin/host/clock.h"
#include "textwin/host/vt/timed_key_decoder.h"
#include "textwin/pc/machine.h"

namespace textwin::host {

class KeyReader {
 public:
  KeyReader(int fd, int escape_delay_ms);

  // Waits until at least one event is decoded, the input ends (what was pending is decoded), a
  // signal event wakes the wait (kChanged: the wake descriptor drained) or deadline passes (a
  // deadline already past only looks); decoded events are appended to events.
  Wake Read(std::vector<pc::Event>& events, Deadline deadline = std::nullopt);
  // Waits, reading nothing, until a signal event wakes the wait (kChanged, the wake
  // descriptor drained; a signal without one also gives kChanged) or deadline passes
  // (kTimeout): for a job in the background, which must leave the terminal's input to the
  // foreground job.
  static Wake WaitForSignal(Deadline deadline);
  bool ended() const { return ended_; }
  // Forgets a half-read sequence.
  void Reset() { decoder_.Reset(); }

 private:
  int fd_;
  TimedKeyDecoder decoder_;
  bool ended_ = false;
};

}  // namespace textwin::host
