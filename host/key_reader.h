// Reads keys from the keyboard's descriptor (the terminal, or standard input without one):
// waits in the kernel (poll, never a busy loop) until bytes arrive or a deadline passes,
// times the bytes for the decoder (an Escape followed by nothing within the delay is the
// Escape key, even across waits), and wakes for the signal events the host must see during
// a wait (host/signals.h).
#pragma once

#include <time.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "host/key_decoder.h"
#include "pc/machine.h"

namespace host {

class KeyReader {
 public:
  KeyReader(int fd, int escape_delay_ms);

  enum class Wake {
    kKeys,     // at least one key was decoded
    kEnded,    // input ended: no key can ever come (what was pending is decoded)
    kSignal,   // a signal event woke the wait (the wake descriptor drained)
    kTimeout,  // the deadline passed with no key decoded
  };
  // Waits until one of the above, at most until deadline on the monotonic clock (nullopt:
  // no limit; a deadline already past only looks); decoded keys are appended to keys.
  Wake Read(std::vector<pc::Key>& keys, std::optional<timespec> deadline = std::nullopt);
  bool ended() const { return ended_; }
  // Forgets a half-read sequence.
  void Reset();

 private:
  void Feed(const uint8_t* bytes, std::size_t count, std::vector<pc::Key>& keys);

  int fd_;
  KeyDecoder decoder_;
  bool ended_ = false;
  bool have_last_byte_ = false;
  timespec last_byte_{};
};

}  // namespace host
