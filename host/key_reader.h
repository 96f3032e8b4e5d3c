// Reads keys from the keyboard's descriptor (the terminal, or standard input without one):
// waits without busy polling until bytes arrive, times them for the decoder (an Escape
// followed by nothing within the delay is the Escape key), and wakes for the signal events
// the host must see during a wait (host/signals.h).
#pragma once

#include <time.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/key_decoder.h"
#include "pc/machine.h"

namespace host {

class KeyReader {
 public:
  KeyReader(int fd, int escape_delay_ms);

  enum class Wake {
    kKeys,   // at least one key was decoded
    kEnded,  // input ended: no key can ever come (what was pending is decoded)
    kSignal  // a signal event woke the wait (the wake descriptor drained)
  };
  // Blocks until one of the above; decoded keys are appended to keys.
  Wake Read(std::vector<pc::Key>& keys);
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
