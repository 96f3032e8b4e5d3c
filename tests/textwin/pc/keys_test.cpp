#include "textwin/pc/keys.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace textwin::pc::key {
namespace {

std::string Show(Key key) {
  std::array<char, 24> text{};
  std::snprintf(text.data(), text.size(), "{0x%02X, 0x%02X} ", key.code, key.scan);
  return text.data() + KeyName(key);
}

// Each combination as the PC keyboard's firmware codes it (code 0 and the scan code).
TEST(KeysTest, CombinationsHaveTheirPcCodesOrStayPlain) {
  struct Case {
    Key base;
    unsigned modifiers;
    Key expected;
  };
  const Case cases[] = {
      {kUp, kCtrl, ExtendedKey(0x8D)},
      {kDown, kCtrl, ExtendedKey(0x91)},
      {kLeft, kCtrl, ExtendedKey(0x73)},
      {kRight, kCtrl, ExtendedKey(0x74)},
      {kHome, kCtrl, ExtendedKey(0x77)},
      {kEnd, kCtrl, ExtendedKey(0x75)},
      {kPgUp, kCtrl, ExtendedKey(0x84)},
      {kPgDn, kCtrl, ExtendedKey(0x76)},
      {kIns, kCtrl, ExtendedKey(0x92)},
      {kDel, kCtrl, ExtendedKey(0x93)},
      {kTab, kCtrl, ExtendedKey(0x94)},
      {kUp, kAlt, ExtendedKey(0x98)},
      {kDown, kAlt, ExtendedKey(0xA0)},
      {kLeft, kAlt, ExtendedKey(0x9B)},
      {kRight, kAlt, ExtendedKey(0x9D)},
      {kHome, kAlt, ExtendedKey(0x97)},
      {kEnd, kAlt, ExtendedKey(0x9F)},
      {kPgUp, kAlt, ExtendedKey(0x99)},
      {kPgDn, kAlt, ExtendedKey(0xA1)},
      {kIns, kAlt, ExtendedKey(0xA2)},
      {kDel, kAlt, ExtendedKey(0xA3)},
      {kTab, kAlt, ExtendedKey(0xA5)},
      {kTab, kShift, ExtendedKey(0x0F)},
      {kF1, kShift, ExtendedKey(0x54)},
      {kF10, kShift, ExtendedKey(0x5D)},
      {kF11, kShift, ExtendedKey(0x87)},
      {kF12, kShift, ExtendedKey(0x88)},
      {kF1, kCtrl, ExtendedKey(0x5E)},
      {kF10, kCtrl, ExtendedKey(0x67)},
      {kF11, kCtrl, ExtendedKey(0x89)},
      {kF12, kCtrl, ExtendedKey(0x8A)},
      {kF1, kAlt, ExtendedKey(0x68)},
      {kF10, kAlt, ExtendedKey(0x71)},
      {kF11, kAlt, ExtendedKey(0x8B)},
      {kF12, kAlt, ExtendedKey(0x8C)},
      {CharKey('x'), kAlt, ExtendedKey(0x2D)},
      {CharKey('Q'), kAlt, ExtendedKey(0x10)},
      {CharKey('0'), kAlt, ExtendedKey(0x81)},
      {CharKey('9'), kAlt, ExtendedKey(0x80)},
      {kEnter, kAlt, ExtendedKey(0x1C)},
      {kEscape, kAlt, ExtendedKey(0x01)},
      {kBackspace, kAlt, ExtendedKey(0x0E)},
      // Alt wins over Ctrl, Ctrl over Shift.
      {kF5, kAlt | kCtrl | kShift, AltF(5)},
      {kF5, kCtrl | kShift, CtrlF(5)},
      // No code of its own: the plain key.
      {kUp, kShift, kUp},
      {kHome, kShift, kHome},
      {CharKey('x'), kCtrl, CharKey('x')},
      {CharKey('#'), kAlt, CharKey('#')},
      {kEnter, kCtrl, kEnter},
      {kF3, 0, kF3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithModifiers(c.base, c.modifiers), c.expected)
        << Show(c.base) << " with modifiers " << c.modifiers << " gave "
        << Show(WithModifiers(c.base, c.modifiers));
  }
}

TEST(KeysTest, EveryFunctionKeyAndLetterHasItsOwnCode) {
  std::set<uint8_t> scans;
  for (int n = 1; n <= 12; ++n) {
    for (const Key key : {F(n), ShiftF(n), CtrlF(n), AltF(n)}) {
      EXPECT_TRUE(key.extended()) << n;
      EXPECT_TRUE(scans.insert(key.scan).second) << Show(key) << " twice";
    }
  }
  for (char c = 'A'; c <= 'Z'; ++c) {
    EXPECT_EQ(Ctrl(c), CharKey(static_cast<uint8_t>(c - 'A' + 1))) << c;
    EXPECT_EQ(Alt(c), Alt(static_cast<char>(c - 'A' + 'a'))) << c;
    EXPECT_TRUE(scans.insert(Alt(c).scan).second) << Show(Alt(c)) << " twice";
  }
  EXPECT_EQ(F(0), kUnknown);
  EXPECT_EQ(F(13), kUnknown);
  EXPECT_EQ(Ctrl('1'), kUnknown);
}

TEST(KeysTest, NamesForDisplay) {
  struct Case {
    Key key;
    const char* name;
  };
  const Case cases[] = {
      {kEnter, "Enter"},
      {kEscape, "Escape"},
      {kTab, "Tab"},
      {kBackspace, "Backspace"},
      {kSpace, "Space"},
      {kShiftTab, "Shift+Tab"},
      {kUp, "Up"},
      {kPgDn, "PgDn"},
      {kDel, "Del"},
      {kCtrlLeft, "Ctrl+Left"},
      {kAltDel, "Alt+Del"},
      {kCtrlTab, "Ctrl+Tab"},
      {kF1, "F1"},
      {kF12, "F12"},
      {ShiftF(1), "Shift+F1"},
      {CtrlF(11), "Ctrl+F11"},
      {AltF(4), "Alt+F4"},
      {Ctrl('a'), "Ctrl+A"},
      {Alt('x'), "Alt+X"},
      {Alt('7'), "Alt+7"},
      {CharKey('a'), "a"},
      {CharKey('~'), "~"},
      {kCtrlAt, "Ctrl+@"},
      {kUnknown, "Unknown"},
      {CharKey(0x82), "é"},
      {CharKey(0xE1), "ß"},
      {CharKey(0xB3), "│"},
      {CharKey(0x1C), "Char 0x1C"},
      {CharKey(0xFF), "Char 0xFF"},
      {ExtendedKey(0xF0), "Scan 0xF0"},
      // A key '?' that carries a character the code page lacks is named by the character.
      {CharKey('?', U'\u0141'), "\u0141"},
      {CharKey('?', U'\U0001F600'), "\U0001F600"},
      {CharKey('?', U'?'), "?"},
      {CharKey(0x82, U'\u00E9'), "\u00E9"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyName(c.key), c.name) << Show(c.key);
  }
}

// The character a key carries goes beside its code: keys are equal by code and scan code (a
// program's comparisons with the named keys hold whatever was typed), and character() is the
// character typed, or the code page's glyph for a key made from its code alone.
TEST(KeysTest, TheCharacterTypedGoesBesideTheCode) {
  EXPECT_EQ(CharKey('?', U'\u20AC'), CharKey('?'));
  EXPECT_EQ(CharKey('?', U'\u20AC'), CharKey('?', U'\u0141'));
  EXPECT_NE(CharKey('?', U'\u20AC'), CharKey('!', U'\u20AC'));
  EXPECT_EQ(CharKey(0x1B, 0), kEscape);
  struct Case {
    Key key;
    char32_t character;
  };
  const Case cases[] = {
      {CharKey('?', U'\u20AC'), U'\u20AC'},
      {CharKey('?', U'\uFFFD'), U'\uFFFD'},
      {CharKey('a'), U'a'},
      {CharKey(0x82), U'\u00E9'},
      {kSpace, U' '},
      {kEnter, 0},
      {Ctrl('a'), 0},
      {kUp, 0},
      {Alt('x'), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.key.character(), c.character) << Show(c.key);
  }
}

// With the modifiers held: those the name does not say already, in the names' order.
TEST(KeysTest, NamesWithTheModifiersHeld) {
  struct Case {
    Key key;
    unsigned modifiers;
    std::string name;
  };
  const Case cases[] = {
      {kUp, kShift, "Shift+Up"},    {kCtrlRight, kCtrl | kShift, "Ctrl+Shift+Right"},
      {kAltDown, kAlt, "Alt+Down"}, {Ctrl('a'), kCtrl, "Ctrl+A"},
      {CharKey('a'), 0, "a"},       {kF1, kShift | kAlt | kCtrl, "Ctrl+Alt+Shift+F1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyName(c.key, c.modifiers), c.name) << Show(c.key);
  }
}

// Every key textwin/pc/keys.h names, with the name it shows as: each constant, F1-F12 alone and
// with Shift, Ctrl and Alt, Ctrl with each letter, Alt with each letter and digit. No two share a
// name, and no name is the fallback form ("Char 0x..", "Scan 0x..").
TEST(KeysTest, EveryNamedKeyHasItsName) {
  struct Case {
    Key key;
    std::string name;
  };
  std::vector<Case> cases = {
      {kEnter, "Enter"},
      {kEscape, "Escape"},
      {kTab, "Tab"},
      {kBackspace, "Backspace"},
      {kSpace, "Space"},
      {kShiftTab, "Shift+Tab"},
      {kHome, "Home"},
      {kUp, "Up"},
      {kPgUp, "PgUp"},
      {kLeft, "Left"},
      {kRight, "Right"},
      {kEnd, "End"},
      {kDown, "Down"},
      {kPgDn, "PgDn"},
      {kIns, "Ins"},
      {kDel, "Del"},
      {kCtrlLeft, "Ctrl+Left"},
      {kCtrlRight, "Ctrl+Right"},
      {kCtrlEnd, "Ctrl+End"},
      {kCtrlPgDn, "Ctrl+PgDn"},
      {kCtrlHome, "Ctrl+Home"},
      {kCtrlPgUp, "Ctrl+PgUp"},
      {kCtrlUp, "Ctrl+Up"},
      {kCtrlDown, "Ctrl+Down"},
      {kCtrlIns, "Ctrl+Ins"},
      {kCtrlDel, "Ctrl+Del"},
      {kCtrlTab, "Ctrl+Tab"},
      {kAltHome, "Alt+Home"},
      {kAltUp, "Alt+Up"},
      {kAltPgUp, "Alt+PgUp"},
      {kAltLeft, "Alt+Left"},
      {kAltRight, "Alt+Right"},
      {kAltEnd, "Alt+End"},
      {kAltDown, "Alt+Down"},
      {kAltPgDn, "Alt+PgDn"},
      {kAltIns, "Alt+Ins"},
      {kAltDel, "Alt+Del"},
      {kAltTab, "Alt+Tab"},
      {kAltBackspace, "Alt+Backspace"},
      {kAltEnter, "Alt+Enter"},
      {kAltEscape, "Alt+Escape"},
      {kCtrlAt, "Ctrl+@"},
      {kUnknown, "Unknown"},
      {kF1, "F1"},
      {kF2, "F2"},
      {kF3, "F3"},
      {kF4, "F4"},
      {kF5, "F5"},
      {kF6, "F6"},
      {kF7, "F7"},
      {kF8, "F8"},
      {kF9, "F9"},
      {kF10, "F10"},
      {kF11, "F11"},
      {kF12, "F12"},
  };
  for (int n = 1; n <= 12; ++n) {
    const std::string f = "F" + std::to_string(n);
    cases.push_back({ShiftF(n), "Shift+" + f});
    cases.push_back({CtrlF(n), "Ctrl+" + f});
    cases.push_back({AltF(n), "Alt+" + f});
  }
  for (char c = 'A'; c <= 'Z'; ++c) {
    // Ctrl with H, I and M types Backspace, Tab and Enter, and shows as those.
    const bool named_otherwise = c == 'H' || c == 'I' || c == 'M';
    if (!named_otherwise) {
      cases.push_back({Ctrl(c), std::string("Ctrl+") + c});
    }
    cases.push_back({Alt(c), std::string("Alt+") + c});
  }
  for (char c = '0'; c <= '9'; ++c) {
    cases.push_back({Alt(c), std::string("Alt+") + c});
  }
  const std::array kF = {kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12};
  for (int n = 1; n <= 12; ++n) {
    EXPECT_EQ(F(n), kF[static_cast<size_t>(n - 1)]) << n;
  }
  std::set<std::string> names;
  for (const Case& c : cases) {
    EXPECT_EQ(KeyName(c.key), c.name) << Show(c.key);
    EXPECT_TRUE(names.insert(c.name).second) << c.name << " twice";
  }
  EXPECT_EQ(KeyName(Ctrl('H')), "Backspace");
  EXPECT_EQ(KeyName(Ctrl('I')), "Tab");
  EXPECT_EQ(KeyName(Ctrl('M')), "Enter");
}

}  // namespace
}  // namespace textwin::pc::key
