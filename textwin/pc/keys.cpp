/*
 * Builds the key values for function keys, Ctrl and Alt combinations, and names keys for display.
 * WithModifiers and KeyName search the same tables, so a combination added to kCombinations gets
 * both its code and its name. Keys are compared by code and scan code alone, which lets several
 * combinations be one key and makes the order of the searches in KeyName matter.
 */
#include "textwin/pc/keys.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

#include "textwin/pc/cp437.h"
#include "textwin/pc/utf8.h"

namespace textwin::pc {

// The device's character wins over the code, so a '?' key carrying U+20AC types "€". Without one,
// code 0x82 gives "é", while Enter (0x0D) and extended keys give 0.
char32_t Key::character() const {
  if (ch != 0) {
    return ch;
  }
  return !extended() && code >= 0x20 ? Cp437ToUnicode(code) : 0;
}

}  // namespace textwin::pc

namespace textwin::pc::key {
namespace {

// The scan codes of F1-F12 alone and with Shift, Ctrl and Alt.
constexpr std::array<uint8_t, 12> kPlainF = {0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40,
                                             0x41, 0x42, 0x43, 0x44, 0x85, 0x86};
// F11 and F12 do not follow on from F10 in any of these rows, so the codes are looked up, not
// computed.
constexpr std::array<uint8_t, 12> kShiftF = {0x54, 0x55, 0x56, 0x57, 0x58, 0x59,
                                             0x5A, 0x5B, 0x5C, 0x5D, 0x87, 0x88};
constexpr std::array<uint8_t, 12> kCtrlF = {0x5E, 0x5F, 0x60, 0x61, 0x62, 0x63,
                                            0x64, 0x65, 0x66, 0x67, 0x89, 0x8A};
constexpr std::array<uint8_t, 12> kAltF = {0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D,
                                           0x6E, 0x6F, 0x70, 0x71, 0x8B, 0x8C};

// The scan code of each letter's key, A to Z (Alt+letter gives it with code 0).
constexpr std::array<uint8_t, 26> kLetterScan = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,  // A-M
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,  // N-Z
};
constexpr uint8_t kAlt1 = 0x78;  // Alt+1 ... Alt+9 are 0x78-0x80, Alt+0 is 0x81
constexpr uint8_t kAlt0 = 0x81;

// The number is 1-based: 11 reads index 10, which is 0x85 in the plain row. A number outside 1-12
// gives kUnknown, not a read past the table.
Key FromTable(const std::array<uint8_t, 12>& table, int n) {
  return n >= 1 && n <= 12 ? ExtendedKey(table[static_cast<std::size_t>(n - 1)]) : kUnknown;
}

// One cursor or editing key and its Ctrl and Alt forms.
struct Combination {
  Key plain;
  Key ctrl;
  Key alt;
};
// Every plain key here must also have an entry in KeyName's kNames, since KeyName calls itself to
// name it.
constexpr std::array<Combination, 11> kCombinations = {{
    {kHome, kCtrlHome, kAltHome},
    {kUp, kCtrlUp, kAltUp},
    {kPgUp, kCtrlPgUp, kAltPgUp},
    {kLeft, kCtrlLeft, kAltLeft},
    {kRight, kCtrlRight, kAltRight},
    {kEnd, kCtrlEnd, kAltEnd},
    {kDown, kCtrlDown, kAltDown},
    {kPgDn, kCtrlPgDn, kAltPgDn},
    {kIns, kCtrlIns, kAltIns},
    {kDel, kCtrlDel, kAltDel},
    {kTab, kCtrlTab, kAltTab},
}};

// Matches only the unmodified function keys: Shift+F1 (scan 0x54) gives nullopt, so WithModifiers
// returns it as it came.
std::optional<int> FunctionNumber(Key key) {
  for (int n = 1; n <= 12; ++n) {
    if (key == F(n)) {
      return n;
    }
  }
  return std::nullopt;
}

}  // namespace

Key F(int n) {
  return FromTable(kPlainF, n);
}
Key ShiftF(int n) {
  return FromTable(kShiftF, n);
}
Key CtrlF(int n) {
  return FromTable(kCtrlF, n);
}
Key AltF(int n) {
  return FromTable(kAltF, n);
}

Key Ctrl(char letter) {
  if (letter >= 'a' && letter <= 'z') {
    return CharKey(static_cast<uint8_t>(letter - 'a' + 1));
  }
  if (letter >= 'A' && letter <= 'Z') {
    return CharKey(static_cast<uint8_t>(letter - 'A' + 1));
  }
  return kUnknown;
}

// Letters go through the table because scan codes follow the keyboard's layout, not the alphabet:
// 'x' is index 23, scan 0x2D.
Key Alt(char letter_or_digit) {
  const char c = letter_or_digit;
  if (c >= 'a' && c <= 'z') {
    return ExtendedKey(kLetterScan[static_cast<std::size_t>(c - 'a')]);
  }
  if (c >= 'A' && c <= 'Z') {
    return ExtendedKey(kLetterScan[static_cast<std::size_t>(c - 'A')]);
  }
  if (c == '0') {
    return ExtendedKey(kAlt0);
  }
  if (c >= '1' && c <= '9') {
    // Alt+3 is 0x78 + 2 = 0x7A; 0 is handled apart because its code comes after that of 9.
    return ExtendedKey(static_cast<uint8_t>(kAlt1 + (c - '1')));
  }
  return kUnknown;
}

Key WithModifiers(Key base, unsigned modifiers) {
  const bool alt = (modifiers & kAlt) != 0;
  const bool ctrl = (modifiers & kCtrl) != 0;
  const bool shift = (modifiers & kShift) != 0;
  if (const std::optional<int> n = FunctionNumber(base)) {
    // Every function key has all three forms, so the first modifier held decides: F1 with Ctrl and
    // Alt is Alt+F1, scan 0x68.
    return alt ? AltF(*n) : ctrl ? CtrlF(*n) : shift ? ShiftF(*n) : base;
  }
  for (const Combination& c : kCombinations) {
    if (base == c.plain) {
      if (alt) {
        return c.alt;
      }
      if (ctrl) {
        return c.ctrl;
      }
      // Tab alone has a Shift form here. Shift+Up stays Up, and the modifier reaches the name only
      // through the KeyName that takes modifiers.
      return shift && base == kTab ? kShiftTab : base;
    }
  }
  // What is left are keys outside both tables, and for them only Alt changes anything.
  if (alt) {
    if (base == kEnter) {
      return kAltEnter;
    }
    if (base == kEscape) {
      return kAltEscape;
    }
    if (base == kBackspace) {
      return kAltBackspace;
    }
    if (!base.extended()) {
      // Alt answers kUnknown for any code that is no ASCII letter or digit, and the key then falls
      // through unchanged.
      const Key with_alt = Alt(static_cast<char>(base.code));
      if (with_alt != kUnknown) {
        return with_alt;
      }
    }
  }
  return base;
}

std::string KeyName(Key key) {
  struct Named {
    Key key;
    const char* name;
  };
  static constexpr std::array kNames = {
      Named{kEnter, "Enter"},
      Named{kEscape, "Escape"},
      Named{kTab, "Tab"},
      Named{kBackspace, "Backspace"},
      Named{kSpace, "Space"},
      Named{kShiftTab, "Shift+Tab"},
      Named{kHome, "Home"},
      Named{kUp, "Up"},
      Named{kPgUp, "PgUp"},
      Named{kLeft, "Left"},
      Named{kRight, "Right"},
      Named{kEnd, "End"},
      Named{kDown, "Down"},
      Named{kPgDn, "PgDn"},
      Named{kIns, "Ins"},
      Named{kDel, "Del"},
      Named{kCtrlAt, "Ctrl+@"},
      Named{kUnknown, "Unknown"},
      Named{kAltBackspace, "Alt+Backspace"},
      Named{kAltEnter, "Alt+Enter"},
      Named{kAltEscape, "Alt+Escape"},
  };
  // These names come before the Ctrl+letter search, which would otherwise call Tab "Ctrl+I" and
  // Enter "Ctrl+M".
  for (const Named& n : kNames) {
    if (n.key == key) {
      return n.name;
    }
  }
  for (int n = 1; n <= 12; ++n) {
    std::string f = "F" + std::to_string(n);
    if (key == F(n)) {
      return f;
    }
    if (key == ShiftF(n)) {
      return "Shift+" + f;
    }
    if (key == CtrlF(n)) {
      return "Ctrl+" + f;
    }
    if (key == AltF(n)) {
      return "Alt+" + f;
    }
  }
  for (const Combination& c : kCombinations) {
    // The recursion is one level deep, because kNames answers for each plain key before this loop
    // is reached.
    const std::string plain = KeyName(c.plain);
    if (key == c.ctrl) {
      return "Ctrl+" + plain;
    }
    if (key == c.alt) {
      return "Alt+" + plain;
    }
  }
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (key == Ctrl(letter)) {
      return std::string("Ctrl+") + letter;
    }
    if (key == Alt(letter)) {
      return std::string("Alt+") + letter;
    }
  }
  for (char digit = '0'; digit <= '9'; ++digit) {
    if (key == Alt(digit)) {
      return std::string("Alt+") + digit;
    }
  }
  // A character the code page lacks is named by itself, not by the '?' it is to the PC.
  if (!key.extended() && key.code == kCp437Replacement && key.ch != 0 &&
      key.ch != char32_t{kCp437Replacement}) {
    return Utf8(key.ch);
  }
  // Space was named above, so the printable range starts at 0x21. A '?' that was really typed ends
  // up here.
  if (!key.extended() && key.code >= 0x21 && key.code <= 0x7E) {
    return std::string(1, static_cast<char>(key.code));
  }
  // A typed character beyond ASCII is the character itself.
  if (!key.extended() && key.code >= 0x80 && key.code <= 0xFE) {
    return std::string(Cp437ToUtf8(key.code));
  }
  std::array<char, 16> text{};
  // Reached by scan codes no table names, and by codes such as 0x1C-0x1F, 0x7F and 0xFF. The nine
  // characters and the terminating null fit in the 16.
  std::snprintf(text.data(), text.size(), key.extended() ? "Scan 0x%02X" : "Char 0x%02X",
                key.extended() ? key.scan : key.code);
  return text.data();
}

std::string KeyName(Key key, unsigned modifiers) {
  static constexpr std::array<std::pair<unsigned, std::string_view>, 3> kPrefixes = {
      {{kCtrl, "Ctrl+"}, {kAlt, "Alt+"}, {kShift, "Shift+"}}};
  std::string name = KeyName(key);
  // The name's own prefixes and the modifiers held, in one order: Ctrl+Alt+Shift+.
  std::string_view rest = name;
  // Prefixes are peeled off until a pass finds none, whatever order they come in, and added to the
  // modifiers. Ctrl+Right with Ctrl and Shift held leaves "Right" and both bits, so Ctrl is said
  // once: "Ctrl+Shift+Right".
  for (bool found = true; found && rest.size() > 1;) {
    found = false;
    for (const auto& [modifier, prefix] : kPrefixes) {
      // A prefix counts only when something follows it, so the key's own name is never used up.
      if (rest.starts_with(prefix) && rest.size() > prefix.size()) {
        modifiers |= modifier;
        rest.remove_prefix(prefix.size());
        found = true;
      }
    }
  }
  std::string named;
  for (const auto& [modifier, prefix] : kPrefixes) {
    if ((modifiers & modifier) != 0) {
      named += prefix;
    }
  }
  // rest is a view into name, which therefore must stay unchanged until this point.
  return named + std::string(rest);
}

}  // namespace textwin::pc::key
