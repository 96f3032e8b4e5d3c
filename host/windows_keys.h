// Reads keys on Windows: from the console (blocking in WaitForSingleObject until input events
// arrive, then ReadConsoleInputW; the events mapped by host/console_keys.h), or, without a
// console, from standard input's bytes through the terminal's decoder (host/key_decoder.h),
// read by a thread of their own so that a wait after an Escape can end when the delay is over
// (and stopped before another program takes standard input over).
// Neither spins: every wait sleeps in the system.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/console_keys.h"
#include "host/key_decoder.h"
#include "host/windows_console.h"
#include "pc/machine.h"

namespace host {

enum class KeyWake {
  kKeys,     // at least one key was read
  kEnded,    // no key can ever come (the input failed or ended)
  kResized,  // the console's buffer changed size (keys read with it are kept)
  kTimeout,  // the deadline passed with no key read
};

// A wait's deadline on the monotonic clock of MonotonicMicros (host/windows_pacing.h);
// kNoDeadline: none.
inline constexpr int64_t kNoDeadline = -1;

class ConsoleKeyReader {
 public:
  ConsoleKeyReader(ConsoleHandle input, int escape_delay_ms);
  // Waits until one of the above, at most until deadline_us (a deadline already past only
  // looks); keys are appended to keys.
  KeyWake Read(std::vector<pc::Key>& keys, int64_t deadline_us = kNoDeadline);
  bool ended() const { return ended_; }
  // Forgets a half-read sequence.
  void Reset() { mapper_.Reset(); }

 private:
  ConsoleHandle input_;
  bool ended_ = false;
  ConsoleKeyMapper mapper_;
  int64_t last_event_us_ = 0;
};

class StreamKeyReader {
 public:
  explicit StreamKeyReader(int escape_delay_ms);
  // Waits until keys, the end of the input or deadline_us (a deadline already past only
  // looks); keys are appended to keys.
  KeyWake Read(std::vector<pc::Key>& keys, int64_t deadline_us = kNoDeadline);
  bool ended() const { return ended_; }
  void Reset();
  // Ends the reading of standard input, which another program takes over (a later Read starts
  // it again).
  void Stop();

  struct Incoming;  // what the reading thread hands over

 private:
  std::shared_ptr<Incoming> incoming_;
  KeyDecoder decoder_;
  bool ended_ = false;
  int64_t last_byte_us_ = 0;
};

}  // namespace host
