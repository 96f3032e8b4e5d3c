// The key decoder: turns the bytes a terminal sends (and the time between them) into the PC
// keyboard's keys (textwin/pc/keys.h). Pure: no clock, no system calls; the reader supplies the
// timing.
//
// What it knows: printable bytes and UTF-8 characters, each a key of its code page code ('?'
// where there is none) carrying the character typed (U+FFFD for bytes that are no character,
// textwin/pc/events.h); Enter, Tab, Backspace and Ctrl with letters as their control codes; ESC and
// a byte as Alt with it (letters and digits have Alt codes of their own, other bytes stay plain);
// the cursor, editing and function keys in the xterm, vt220, rxvt and Linux console forms with the
// modifiers they carry (xterm's CSI 1;m X, CSI n;m ~ and SS3 m X; rxvt's CSI n $ ^ @, CSI a-d and
// SS3 a-d; ESC before a sequence as Alt), kept where the PC keyboard has a code for the combination
// (pc::key::WithModifiers); Shift-Tab (CSI Z). Any other sequence is swallowed whole as
// pc::key::kUnknown.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "textwin/host/settings.h"
#include "textwin/pc/events.h"
#include "textwin/pc/machine.h"

namespace textwin::host {

// A bracketed paste that has had no byte for this long, in ms, has lost its end mark (cut off
// on the way, or the terminal's sender died mid-paste): it ends there, what came of it
// delivered as the paste, and the bytes after it are keys again.
inline constexpr int kPasteSilenceMs = 1000;

class KeyDecoder {
 public:
  explicit KeyDecoder(int escape_delay_ms = kDefaultEscapeDelayMs);

  // One byte that arrived ms_since_previous ms after the byte before it. If a sequence was
  // pending and ms_since_previous > the delay, it is finished first (a lone Escape -> 27); if
  // a paste was going on and ms_since_previous >= kPasteSilenceMs, it is ended first.
  // Complete events are appended to out: keys with the modifiers the terminal reported (and
  // Alt for ESC before a key, Ctrl for a letter's control code), mouse reports (xterm's SGR
  // form, CSI < b;x;y M or m, and the older CSI M b x y) at the terminal's cell, and bracketed
  // pastes (CSI 200 ~ text CSI 201 ~) as one paste event of their text.
  void Feed(uint8_t byte, int ms_since_previous, std::vector<pc::Event>& out);
  // No further byte arrived within the delay: finish what is pending (a lone ESC -> 27). A paste
  // goes on.
  void Timeout(std::vector<pc::Event>& out);
  // No byte has arrived for ms_silent ms: what has waited long enough for its next byte is
  // finished, a pending sequence once the delay is over (as Timeout) and a paste once
  // kPasteSilenceMs have passed (ended, its text so far the paste).
  void Silence(int ms_silent, std::vector<pc::Event>& out);
  // How long, in ms from the last byte, the reader should wait for the next before telling
  // Silence: the delay while a sequence is pending, kPasteSilenceMs within a paste; nullopt
  // when nothing waits.
  std::optional<int> SilenceLimitMs() const;
  // The input ended: finish everything pending, a paste cut short included.
  void Finish(std::vector<pc::Event>& out);
  // The same for the keys alone (other events are left out).
  void Feed(uint8_t byte, int ms_since_previous, std::vector<pc::Key>& keys);
  void Timeout(std::vector<pc::Key>& keys);
  // A sequence is incomplete: the reader should wait at most escape_delay_ms() for more. (A
  // paste is not: it waits for its end mark up to kPasteSilenceMs between bytes.)
  bool Pending() const { return state_ != State::kIdle && state_ != State::kPaste; }
  // Within a bracketed paste: the bytes are its text until the end mark.
  bool InPaste() const { return state_ == State::kPaste; }
  int escape_delay_ms() const { return escape_delay_ms_; }

  // The largest paste event; a longer paste comes as several.
  static constexpr size_t kMaxPasteBytes = size_t{1} << 20;

 private:
  // kEscapeEscape: ESC ESC, which may be Alt before a sequence.
  enum class State {
    kIdle,
    kEscape,
    kEscapeEscape,
    kCsi,
    kSs3,
    kLinuxFunction,
    kUtf8,
    kX10Mouse,
    kPaste
  };
  // What a mouse report says of its button: pressed or moved, released (the SGR form names the
  // button), released without saying which (the older form).
  enum class MouseKind { kPressOrMove, kRelease, kReleaseAny };
  static void AppendKeys(const std::vector<pc::Event>& events, std::vector<pc::Key>& keys);
  void SgrMouse(std::string_view params, bool press, std::vector<pc::Event>& out);
  void InX10Mouse(uint8_t byte, std::vector<pc::Event>& out);
  void MouseReported(int b, int x, int y, MouseKind kind, std::vector<pc::Event>& out);
  void InPaste(uint8_t byte, std::vector<pc::Event>& out);
  void EndPaste(std::vector<pc::Event>& out);
  void Start(uint8_t byte, std::vector<pc::Event>& out);
  void AfterEscape(uint8_t byte, std::vector<pc::Event>& out);
  void AfterTwoEscapes(uint8_t byte, std::vector<pc::Event>& out);
  void InSequence(uint8_t byte, std::vector<pc::Event>& out);
  void InUtf8(uint8_t byte, std::vector<pc::Event>& out);
  // A finished sequence's key, with Alt added when ESC came before the sequence.
  void Emit(pc::Key key, unsigned modifiers, std::vector<pc::Event>& out);

  int escape_delay_ms_;
  State state_ = State::kIdle;
  bool alt_prefix_ = false;  // the pending sequence came after an extra ESC
  std::string params_;       // parameter and intermediate bytes of a CSI or SS3 sequence
  char32_t utf8_value_ = 0;
  int utf8_needed_ = 0;       // continuation bytes still to come
  int utf8_length_ = 0;       // continuation bytes in the whole character
  std::string mouse_bytes_;   // the older mouse report's bytes so far
  uint8_t buttons_down_ = 0;  // the mouse buttons held, as the reports said
  std::string paste_;         // the paste so far
};

}  // namespace textwin::host
