#include "textwin/host/console/key_mapping.h"

#include <array>
#include <string>
#include <utility>

#include "textwin/pc/cp437.h"
#include "textwin/pc/keys.h"
#include "textwin/pc/utf8.h"

namespace textwin::host {
namespace {

namespace vk = virtual_key;
namespace key = pc::key;

// The named keys by the scan code the console reports (the PC keyboard's set 1; the grey
// cursor keys share the keypad's codes) and by virtual key, for events that carry no scan
// code. F11 and F12 report 0x57 and 0x58; the keyboard buffer holds them as 0x85 and 0x86.
struct NamedKey {
  uint16_t scan_code;
  uint16_t virtual_key;
  pc::Key key;
};
// clang-format off
constexpr std::array<NamedKey, 26> kNamedKeys = {{
    {0x01, vk::kEscape, key::kEscape}, {0x0E, vk::kBack, key::kBackspace},
    {0x0F, vk::kTab, key::kTab},       {0x1C, vk::kReturn, key::kEnter},
    {0x3B, vk::kF1, key::kF1},         {0x3C, vk::kF1 + 1, key::kF2},
    {0x3D, vk::kF1 + 2, key::kF3},     {0x3E, vk::kF1 + 3, key::kF4},
    {0x3F, vk::kF1 + 4, key::kF5},     {0x40, vk::kF1 + 5, key::kF6},
    {0x41, vk::kF1 + 6, key::kF7},     {0x42, vk::kF1 + 7, key::kF8},
    {0x43, vk::kF1 + 8, key::kF9},     {0x44, vk::kF1 + 9, key::kF10},
    {0x57, vk::kF1 + 10, key::kF11},   {0x58, vk::kF1 + 11, key::kF12},
    {0x47, vk::kHome, key::kHome},     {0x48, vk::kUp, key::kUp},
    {0x49, vk::kPrior, key::kPgUp},    {0x4B, vk::kLeft, key::kLeft},
    {0x4D, vk::kRight, key::kRight},   {0x4F, vk::kEnd, key::kEnd},
    {0x50, vk::kDown, key::kDown},     {0x51, vk::kNext, key::kPgDn},
    {0x52, vk::kInsert, key::kIns},    {0x53, vk::kDelete, key::kDel},
}};
// clang-format on

constexpr uint16_t kNumpad0 = 0x60;  // the keypad's digits with NumLock on: 0x60-0x69
constexpr uint16_t kNumpad9 = 0x69;

std::optional<pc::Key> Named(uint16_t scan_code, uint16_t virtual_key) {
  if (scan_code != 0) {
    for (const NamedKey& named : kNamedKeys) {
      if (named.scan_code == scan_code) {
        return named.key;
      }
    }
  }
  for (const NamedKey& named : kNamedKeys) {
    if (named.virtual_key == virtual_key) {
      return named.key;
    }
  }
  return std::nullopt;
}

// Shift, Ctrl, Alt, the lock keys and the Windows keys type nothing on their own.
bool IsModifierKey(uint16_t virtual_key) {
  switch (virtual_key) {
    case vk::kShift:
    case vk::kControl:
    case vk::kMenu:
    case vk::kCapital:
    case vk::kNumLock:
    case vk::kScroll:
    case vk::kLeftWindows:
    case vk::kRightWindows:
      return true;
    default:
      return virtual_key >= vk::kLeftShift && virtual_key <= vk::kRightMenu;
  }
}

bool IsPrintable(char16_t ch) {
  return ch >= 0x20 && ch != 0x7F;
}

bool IsHighSurrogate(char16_t ch) {
  return ch >= 0xD800 && ch <= 0xDBFF;
}
bool IsLowSurrogate(char16_t ch) {
  return ch >= 0xDC00 && ch <= 0xDFFF;
}

// The key of a character: its code page code, or '?' carrying it. A control character (Ctrl
// with a letter) carries none.
pc::Key CharacterKey(char32_t ch, bool alt) {
  const std::optional<uint8_t> code = pc::UnicodeToCp437(ch);
  const pc::Key typed =
      pc::CharKey(code.value_or(pc::kCp437Replacement), ch >= 0x20 && ch != 0x7F ? ch : 0);
  return alt && code ? key::WithModifiers(typed, key::kAlt) : typed;
}

}  // namespace

unsigned ModifiersOf(uint32_t control_state) {
  unsigned modifiers = 0;
  if ((control_state & console_state::kShift) != 0) {
    modifiers |= key::kShift;
  }
  if ((control_state & (console_state::kLeftCtrl | console_state::kRightCtrl)) != 0) {
    modifiers |= key::kCtrl;
  }
  if ((control_state & (console_state::kLeftAlt | console_state::kRightAlt)) != 0) {
    modifiers |= key::kAlt;
  }
  return modifiers;
}

std::optional<pc::Event> ConsoleKey(const ConsoleKeyEvent& event) {
  const unsigned modifiers = ModifiersOf(event.control_state);
  const bool alt = (modifiers & key::kAlt) != 0;
  const bool ctrl = (modifiers & key::kCtrl) != 0;
  if (!event.key_down) {
    // Alt+digits on the keypad: the console hands over the character they make when Alt is
    // released.
    if (event.virtual_key == vk::kMenu && event.character != 0) {
      return pc::KeyEvent(CharacterKey(event.character, false));
    }
    return std::nullopt;
  }
  if (IsModifierKey(event.virtual_key)) {
    return std::nullopt;
  }
  if (alt && !ctrl && event.virtual_key >= kNumpad0 && event.virtual_key <= kNumpad9) {
    return std::nullopt;  // part of an Alt+number entry
  }
  // Ctrl with Alt is AltGr where it types a character.
  const bool altgr = alt && ctrl && event.character != 0;
  if (IsPrintable(event.character)) {
    return altgr ? pc::KeyEvent(CharacterKey(event.character, false), modifiers & key::kShift)
                 : pc::KeyEvent(CharacterKey(event.character, alt), modifiers);
  }
  if (const std::optional<pc::Key> named = Named(event.scan_code, event.virtual_key)) {
    return pc::KeyEvent(key::WithModifiers(*named, modifiers), modifiers);
  }
  if (event.character != 0) {
    // Ctrl+letter: codes 1-26.
    return pc::KeyEvent(CharacterKey(event.character, false), modifiers);
  }
  if (ctrl && event.virtual_key == vk::kDigit2) {
    return pc::KeyEvent(key::kCtrlAt, modifiers);
  }
  return std::nullopt;  // a key without a PC code (Pause, the menu key, media keys)
}

bool IsTerminalForm(const ConsoleKeyEvent& event) {
  return event.virtual_key == 0 && event.scan_code == 0 && event.character != 0;
}

ConsoleKeyMapper::ConsoleKeyMapper(int escape_delay_ms) : terminal_form_(escape_delay_ms) {}

void ConsoleKeyMapper::Reset() {
  terminal_form_ = KeyDecoder(terminal_form_.escape_delay_ms());
  high_surrogate_ = 0;
}

void ConsoleKeyMapper::Character(char32_t ch, const ConsoleKeyEvent& event, int ms_since_previous,
                                 std::vector<pc::Event>& out) {
  if (IsTerminalForm(event)) {
    FeedTerminalForm(ch, ms_since_previous, out);
    return;
  }
  if (terminal_form_.Pending()) {
    terminal_form_.Timeout(out);
  }
  out.push_back(pc::KeyEvent(CharacterKey(ch, false), ModifiersOf(event.control_state)));
}

void ConsoleKeyMapper::FeedTerminalForm(char32_t ch, int ms_since_previous,
                                        std::vector<pc::Event>& out) {
  int since = ms_since_previous;
  for (const char byte : pc::Utf8(ch)) {
    terminal_form_.Feed(static_cast<uint8_t>(byte), since, out);
    since = 0;
  }
}

void ConsoleKeyMapper::Map(const ConsoleKeyEvent& event, int ms_since_previous,
                           std::vector<pc::Event>& out) {
  const char16_t ch = event.character;
  const bool low = event.key_down && IsLowSurrogate(ch);
  // A high surrogate that the next key (a release aside) does not pair is a broken character
  // of its own.
  const bool types = event.key_down || (event.virtual_key == vk::kMenu && ch != 0);
  if (high_surrogate_ != 0 && types && !low) {
    Character(pc::kReplacementCharacter, high_event_, 0, out);
    high_surrogate_ = 0;
  }
  if (event.key_down && IsHighSurrogate(ch)) {
    high_surrogate_ = ch;
    high_event_ = event;
    return;
  }
  if (low) {
    // The character of the pair (none of them has a code page 437 code); a low surrogate
    // alone is a broken character.
    const char32_t whole =
        high_surrogate_ != 0
            ? 0x10000 + ((char32_t{high_surrogate_} - 0xD800) << 10) + (char32_t{ch} - 0xDC00)
            : pc::kReplacementCharacter;
    high_surrogate_ = 0;
    Character(whole, event, ms_since_previous, out);
    return;
  }
  if (IsTerminalForm(event)) {
    if (event.key_down) {
      FeedTerminalForm(ch, ms_since_previous, out);
    }
    return;
  }
  // A key of the ordinary form ends any sequence of the other.
  if (terminal_form_.Pending()) {
    terminal_form_.Timeout(out);
  }
  if (std::optional<pc::Event> key = ConsoleKey(event)) {
    out.push_back(std::move(*key));
  }
}

}  // namespace textwin::host
