// The key decoder: turns the bytes a terminal sends (and the time between them) into the PC
// keyboard's keys (pc/keys.h). Pure: no clock, no system calls; the reader supplies the timing.
//
// What it knows: printable bytes and UTF-8 characters; Enter, Tab, Backspace and Ctrl with
// letters as their control codes; ESC and a byte as Alt with it (letters and digits have Alt
// codes of their own, other bytes stay plain); the cursor, editing and function keys in the
// xterm, vt220, rxvt and Linux console forms with the modifiers they carry (xterm's
// CSI 1;m X, CSI n;m ~ and SS3 m X; rxvt's CSI n $ ^ @, CSI a-d and SS3 a-d; ESC before a
// sequence as Alt), kept where the PC keyboard has a code for the combination
// (pc::key::WithModifiers); Shift-Tab (CSI Z). Any other sequence is swallowed whole as
// pc::key::kUnknown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/settings.h"
#include "pc/machine.h"

namespace host {

// The longest Escape delay taken, in ms: a lone Escape must not wait longer to be a key.
inline constexpr int kLongestEscapeDelayMs = 5000;

// The ESCDELAY value in ms: a whole decimal number, at most kLongestEscapeDelayMs (a larger one
// counts as that); nullptr, empty, negative or garbage -> 25.
int EscapeDelayFromEnvironment(const char* escdelay);

class KeyDecoder {
 public:
  explicit KeyDecoder(int escape_delay_ms = kDefaultEscapeDelayMs);

  // One byte that arrived ms_since_previous ms after the byte before it. If a sequence was
  // pending and ms_since_previous > the delay, it is finished first (a lone Escape -> 27).
  // Complete keys are appended to out.
  void Feed(uint8_t byte, int ms_since_previous, std::vector<pc::Key>& out);
  // No further byte arrived within the delay: finish what is pending (a lone ESC -> 27).
  void Timeout(std::vector<pc::Key>& out);
  // A sequence is incomplete: the reader should wait at most escape_delay_ms() for more.
  bool Pending() const { return state_ != State::kIdle; }
  int escape_delay_ms() const { return escape_delay_ms_; }

 private:
  // kEscapeEscape: ESC ESC, which may be Alt before a sequence.
  enum class State { kIdle, kEscape, kEscapeEscape, kCsi, kSs3, kLinuxFunction, kUtf8 };
  void Start(uint8_t byte, std::vector<pc::Key>& out);
  void AfterEscape(uint8_t byte, std::vector<pc::Key>& out);
  void AfterTwoEscapes(uint8_t byte, std::vector<pc::Key>& out);
  void InSequence(uint8_t byte, std::vector<pc::Key>& out);
  void InUtf8(uint8_t byte, std::vector<pc::Key>& out);
  // A finished sequence's key, with Alt added when ESC came before the sequence.
  void Emit(pc::Key key, unsigned modifiers, std::vector<pc::Key>& out);

  int escape_delay_ms_;
  State state_ = State::kIdle;
  bool alt_prefix_ = false;  // the pending sequence came after an extra ESC
  std::string params_;       // parameter and intermediate bytes of a CSI or SS3 sequence
  char32_t utf8_value_ = 0;
  int utf8_needed_ = 0;  // continuation bytes still to come
  int utf8_length_ = 0;  // continuation bytes in the whole character
};

}  // namespace host
