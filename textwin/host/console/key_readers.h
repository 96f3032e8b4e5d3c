// Reads keys on Windows: from the console (blocking in WaitForSingleObject until input events
// arrive, then ReadConsoleInputW; the key events mapped by textwin/host/console/key_mapping.h, the
// mouse events by textwin/host/console/mouse_mapping.h), or, without
// a console, from standard input's bytes through the terminal's decoder
// (textwin/host/vt/timed_key_decoder.h), read by a thread of their own so that a wait after an
// Escape can end when the delay is over (and stopped before another program takes standard input
// over). Neither spins: every wait sleeps in the system.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "textwin/host/clock.h"
#include "textwin/host/console/console.h"
#include "textwin/host/console/key_mapping.h"
#include "textwin/host/console/mouse_mapping.h"
#include "textwin/host/vt/timed_key_decoder.h"
#include "textwin/pc/machine.h"

namespace textwin::host {

class ConsoleKeyReader {
 public:
  ConsoleKeyReader(ConsoleHandle input, int escape_delay_ms);
  // Waits until events, the end of the input, a change of the buffer's size (kChanged: events
  // read with it are kept) or deadline (a deadline already past only looks); the events are
  // appended to events. Mouse events are taken where page says where the page lies in the
  // buffer (reports outside it are dropped, and the wait goes on), and ignored without it.
  Wake Read(std::vector<pc::Event>& events, Deadline deadline = std::nullopt,
            std::optional<PageCorner> page = std::nullopt);
  bool ended() const { return ended_; }
  // Forgets a half-read sequence and the mouse buttons held.
  void Reset();

 private:
  ConsoleHandle input_;
  bool ended_ = false;
  ConsoleKeyMapper mapper_;
  ConsoleMouseMapper mouse_;
  std::optional<Clock::time_point> last_event_;
};

class StreamKeyReader {
 public:
  explicit StreamKeyReader(int escape_delay_ms);
  // Waits until keys, the end of the input or deadline (a deadline already past only looks);
  // keys are appended to keys.
  Wake Read(std::vector<pc::Event>& events, Deadline deadline = std::nullopt);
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

}  // namespace textwin::host
