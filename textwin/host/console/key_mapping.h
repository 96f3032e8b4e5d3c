// The Windows console's key events as PC keys. Pure: the events arrive as plain values (the
// fields of the console's KEY_EVENT_RECORD), so the mapping builds and is tested anywhere.
//
// The console reports each key with the PC's own scan code (set 1), its virtual key, the
// character it typed (UTF-16) and the modifiers held. Character keys give their code page 437
// code ('?' where it has none) and carry the character typed (textwin/pc/events.h); the named
// keys of textwin/pc/keys.h come from their scan codes (or, for events that carry none, their
// virtual keys), and the modifiers go through pc::key::WithModifiers, the same table the
// terminal's decoder uses. Each key event carries the modifiers held as the terminal's do
// (Shift+Up is pc::key::kUp with kShift). A console in virtual-terminal input mode delivers
// keys as the characters of escape sequences instead; those go through the terminal's decoder.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "textwin/host/vt/key_decoder.h"
#include "textwin/pc/events.h"
#include "textwin/pc/machine.h"

namespace textwin::host {

// The console's control-key state bits (dwControlKeyState).
namespace console_state {
inline constexpr uint32_t kRightAlt = 0x0001;
inline constexpr uint32_t kLeftAlt = 0x0002;
inline constexpr uint32_t kRightCtrl = 0x0004;
inline constexpr uint32_t kLeftCtrl = 0x0008;
inline constexpr uint32_t kShift = 0x0010;
inline constexpr uint32_t kNumLock = 0x0020;
inline constexpr uint32_t kScrollLock = 0x0040;
inline constexpr uint32_t kCapsLock = 0x0080;
inline constexpr uint32_t kEnhancedKey = 0x0100;  // a grey key of the enhanced keyboard
}  // namespace console_state

// The console's virtual-key codes that the mapping looks at.
namespace virtual_key {
inline constexpr uint16_t kBack = 0x08;
inline constexpr uint16_t kTab = 0x09;
inline constexpr uint16_t kReturn = 0x0D;
inline constexpr uint16_t kShift = 0x10;
inline constexpr uint16_t kControl = 0x11;
inline constexpr uint16_t kMenu = 0x12;  // Alt
inline constexpr uint16_t kCapital = 0x14;
inline constexpr uint16_t kEscape = 0x1B;
inline constexpr uint16_t kPrior = 0x21;
inline constexpr uint16_t kNext = 0x22;
inline constexpr uint16_t kEnd = 0x23;
inline constexpr uint16_t kHome = 0x24;
inline constexpr uint16_t kLeft = 0x25;
inline constexpr uint16_t kUp = 0x26;
inline constexpr uint16_t kRight = 0x27;
inline constexpr uint16_t kDown = 0x28;
inline constexpr uint16_t kInsert = 0x2D;
inline constexpr uint16_t kDelete = 0x2E;
inline constexpr uint16_t kDigit2 = 0x32;
inline constexpr uint16_t kLeftWindows = 0x5B;
inline constexpr uint16_t kRightWindows = 0x5C;
inline constexpr uint16_t kF1 = 0x70;  // F1-F12 are 0x70-0x7B
inline constexpr uint16_t kNumLock = 0x90;
inline constexpr uint16_t kScroll = 0x91;
inline constexpr uint16_t kLeftShift = 0xA0;  // 0xA0-0xA5: left and right Shift, Ctrl, Alt
inline constexpr uint16_t kRightMenu = 0xA5;
}  // namespace virtual_key

// One key event as the console reports it.
struct ConsoleKeyEvent {
  bool key_down = true;
  uint16_t virtual_key = 0;
  uint16_t scan_code = 0;
  char16_t character = 0;  // UTF-16 code unit; 0: none
  uint32_t control_state = 0;
};

// The modifiers a control-key state holds: Shift, either Ctrl, either Alt (pc::key::Modifier
// bits).
unsigned ModifiersOf(uint32_t control_state);

// The key event of one event in the console's ordinary form: the PC key, with the modifiers
// held; nullopt for events that type no key (releases, modifier keys alone, Alt with the keypad
// digits of an Alt+number entry). Escape is told by its virtual key or scan code, whichever
// character it carries (0 under some consoles, 27 under others). Ctrl with Alt and a character
// is AltGr: the character alone, with Shift the only modifier kept (as a terminal sends it). The
// character of an Alt+number entry comes with no modifiers. A character without a code page
// 437 code is '?' carrying it. Surrogates are not handled here (ConsoleKeyMapper pairs them).
std::optional<pc::Event> ConsoleKey(const ConsoleKeyEvent& event);

// Whether an event is in the virtual-terminal input form: a character with neither virtual
// key nor scan code.
bool IsTerminalForm(const ConsoleKeyEvent& event);

// The mapping of a stream of events: ordinary events through ConsoleKey, a character outside
// the basic plane (two surrogate events, releases between them aside) as one key '?' carrying
// it, a surrogate the next key does not pair as '?' carrying U+FFFD, and events in the
// virtual-terminal form through the terminal's decoder, whose escape delay applies.
class ConsoleKeyMapper {
 public:
  explicit ConsoleKeyMapper(int escape_delay_ms = kDefaultEscapeDelayMs);

  // One event, ms_since_previous ms after the one before it; its key events are appended to
  // out.
  void Map(const ConsoleKeyEvent& event, int ms_since_previous, std::vector<pc::Event>& out);
  // An escape sequence of the terminal form is incomplete: wait at most escape_delay_ms().
  bool Pending() const { return terminal_form_.Pending(); }
  // Nothing followed within the delay: what is pending is finished (a lone Escape: 27).
  void Timeout(std::vector<pc::Event>& out) { terminal_form_.Timeout(out); }
  int escape_delay_ms() const { return terminal_form_.escape_delay_ms(); }
  // Forgets a half-read sequence.
  void Reset();

 private:
  void FeedTerminalForm(char32_t ch, int ms_since_previous, std::vector<pc::Event>& out);
  // A whole character that event typed (a surrogate pair's, or U+FFFD), in the event's form.
  void Character(char32_t ch, const ConsoleKeyEvent& event, int ms_since_previous,
                 std::vector<pc::Event>& out);

  KeyDecoder terminal_form_;
  char16_t high_surrogate_ = 0;   // the first half of a pair, until the second comes
  ConsoleKeyEvent high_event_{};  // the event that brought it
};

}  // namespace textwin::host
