// Reads keys on Windows: from the console (blocking in WaitForSingleObject until input events
// arrive, then ReadConsoleInputW; the events mapped by host/console/key_mapping.h), or, without
// a console, from standard input's bytes through the terminal's decoder (host/timed_key_decoder.h),
// read by a thread of their own so that a wait after an Escape can end when the delay is over
// (and stopped before another program takes standard input over).
// Neither spins: every wait sleeps in the system.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "host/clock.h"
#include "host/console/console.h"
#include "host/console/key_mapping.h"
#include "host/timed_key_decoder.h"
#include "pc/machine.h"

namespace host {

class ConsoleKeyReader {
 public:
  ConsoleKeyReader(ConsoleHandle input, int escape_delay_ms);
  // Waits until keys, the end of the input, a change of the buffer's size (kChanged: keys read
  // with it are kept) or deadline (a deadline already past only looks); keys are appended to
  // keys.
  Wake Read(std::vector<pc::Key>& keys, Deadline deadline = std::nullopt);
  bool ended() const { return ended_; }
  // Forgets a half-read sequence.
  void Reset() { mapper_.Reset(); }

 private:
  ConsoleHandle input_;
  bool ended_ = false;
  ConsoleKeyMapper mapper_;
  std::optional<Clock::time_point> last_event_;
};

class StreamKeyReader {
 public:
  explicit StreamKeyReader(int escape_delay_ms);
  // Waits until keys, the end of the input or deadline (a deadline already past only looks);
  // keys are appended to keys.
  Wake Read(std::vector<pc::Key>& keys, Deadline deadline = std::nullopt);
  bool ended() const { return ended_; }
  void Reset();
  // Ends the reading of standard input, which another program takes over (a later Read starts
  // it again).
  void Stop();

  struct Incoming;  // what the reading thread hands over

 private:
  std::shared_ptr<Incoming> incoming_;
  TimedKeyDecoder decoder_;
  bool ended_ = false;
};

}  // namespace host
