// What the keyboard and the mouse give the machine: keys as the firmware's keyboard buffer holds
// them, with the modifier keys held; mouse reports; and the other events a wait can come to (the
// display resized, text pasted, no event in time, the end of the input).
#pragma once

#include <cstdint>
#include <string>

#include "textwin/pc/rect.h"

namespace textwin::pc {

// One key as the firmware keyboard buffer holds it, and the character it typed. Extended keys
// (function, cursor and editing keys, Alt+letter) have character code 0 and their scan code.
// A character key has the code page's code of its character, or '?' where the code page has
// none; ch is the Unicode character itself, as the device reported it (U+FFFD for bytes that
// were no character), or 0 where none was said (control codes, extended keys, a key made from
// its code alone). Two keys are equal when their codes and scan codes are, whatever characters
// they carry: to the PC every character beyond the code page is the key '?'.
struct Key {
  uint8_t code = 0;
  uint8_t scan = 0;
  char32_t ch = 0;
  bool extended() const { return code == 0; }
  // The character the key types: ch where the device said it; else, for a character key of
  // code 0x20 and above, the code page's glyph for its code; else 0 (it types none).
  char32_t character() const;
  friend constexpr bool operator==(const Key& a, const Key& b) {
    return a.code == b.code && a.scan == b.scan;
  }
};

inline constexpr Key CharKey(uint8_t code, char32_t ch = 0) {
  return Key{code, 0, ch};
}
inline constexpr Key ExtendedKey(uint8_t scan) {
  return Key{0, scan};
}

namespace key {
// Modifier keys held with a key or a mouse action (a set of them: kShift | kCtrl).
enum Modifier : unsigned { kShift = 1, kCtrl = 2, kAlt = 4 };
}  // namespace key

// The firmware's keyboard flags at 0040:0017 for a set of modifiers: Shift as both Shift bits
// (0 right, 1 left: a terminal does not say which), Ctrl bit 2, Alt bit 3.
inline constexpr uint16_t kKeyboardFlags = 0x17;
constexpr uint8_t KeyboardFlagsOf(unsigned modifiers) {
  return static_cast<uint8_t>(((modifiers & key::kShift) != 0 ? 0x03 : 0) |
                              ((modifiers & key::kCtrl) != 0 ? 0x04 : 0) |
                              ((modifiers & key::kAlt) != 0 ? 0x08 : 0));
}

// A key wait's time limit in milliseconds: kWaitForever (no limit), or 0 (only looks).
inline constexpr int kWaitForever = -1;

// What a wait for a key came to: a key (with the modifiers held, where the device reports
// them), no key within the time allowed, or the end of the input (no key can ever come). Two
// waits are equal when they came to the same key: the key names the combination where the PC has
// a code for it (Ctrl+Left), and the modifiers are what the device said besides.
struct KeyWait {
  enum class Outcome : uint8_t { kKey, kTimeout, kEnded };
  Outcome outcome = Outcome::kEnded;
  Key key{};               // the key, when outcome is kKey
  unsigned modifiers = 0;  // key::Modifier bits, when outcome is kKey
  bool has_key() const { return outcome == Outcome::kKey; }
  friend bool operator==(const KeyWait& a, const KeyWait& b) {
    return a.outcome == b.outcome && a.key == b.key;
  }
};

constexpr KeyWait KeyTyped(Key key, unsigned modifiers = 0) {
  return KeyWait{KeyWait::Outcome::kKey, key, modifiers};
}
inline constexpr KeyWait kNoKeyInTime{KeyWait::Outcome::kTimeout};
inline constexpr KeyWait kInputEnded{KeyWait::Outcome::kEnded};

// What the mouse did, at a cell of the page.
struct MouseReport {
  enum class Action : uint8_t { kPress, kRelease, kMove, kWheelUp, kWheelDown };
  // The buttons as the mouse driver numbers them.
  enum Button : uint8_t { kLeft = 0, kRight = 1, kMiddle = 2 };
  Action action = Action::kMove;
  Button button = kLeft;     // the button pressed or released
  Position cell;             // the page cell under the pointer (1-based)
  uint8_t buttons_down = 0;  // after the action: bit 0 left, bit 1 right, bit 2 middle
  unsigned modifiers = 0;    // key::Modifier bits held
  friend bool operator==(const MouseReport&, const MouseReport&) = default;
};

// The display's size in rows and columns, and whether the whole page fits on it.
struct DisplaySize {
  int rows = kRows;
  int cols = kColumns;
  bool page_fits() const { return rows >= kRows && cols >= kColumns; }
  friend bool operator==(const DisplaySize&, const DisplaySize&) = default;
};

// What a wait for an event came to.
struct Event {
  enum class Kind : uint8_t { kKey, kMouse, kResize, kPaste, kTimeout, kEnded };
  Kind kind = Kind::kEnded;
  Key key{};               // kKey
  unsigned modifiers = 0;  // kKey: key::Modifier bits held
  MouseReport mouse{};     // kMouse
  DisplaySize size{};      // kResize: the display's new size
  std::string text;        // kPaste: the pasted text, UTF-8
  friend bool operator==(const Event&, const Event&) = default;
};

inline Event KeyEvent(Key key, unsigned modifiers = 0) {
  Event event;
  event.kind = Event::Kind::kKey;
  event.key = key;
  event.modifiers = modifiers;
  return event;
}
inline Event MouseEvent(const MouseReport& report) {
  Event event;
  event.kind = Event::Kind::kMouse;
  event.mouse = report;
  return event;
}
inline Event ResizeEvent(DisplaySize size) {
  Event event;
  event.kind = Event::Kind::kResize;
  event.size = size;
  return event;
}
inline Event PasteEvent(std::string text) {
  Event event;
  event.kind = Event::Kind::kPaste;
  event.text = std::move(text);
  return event;
}
inline Event TimeoutEvent() {
  Event event;
  event.kind = Event::Kind::kTimeout;
  return event;
}
inline Event EndEvent() {
  return Event{};
}

// The event a key wait's outcome stands for.
inline Event EventOf(const KeyWait& wait) {
  switch (wait.outcome) {
    case KeyWait::Outcome::kKey:
      return KeyEvent(wait.key, wait.modifiers);
    case KeyWait::Outcome::kTimeout:
      return TimeoutEvent();
    case KeyWait::Outcome::kEnded:
      break;
  }
  return EndEvent();
}

}  // namespace textwin::pc
