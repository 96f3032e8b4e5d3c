// The PC keyboard's keys by name: the character code and scan code the firmware's keyboard
// buffer holds for each. Character keys have their code and scan code 0 here (the terminal
// cannot tell which key typed a character); extended keys (function, cursor and editing keys
// and their combinations with Shift, Ctrl and Alt) have code 0 and their scan code.
#pragma once

#include <cstdint>
#include <string>

#include "textwin/pc/machine.h"

namespace textwin::pc::key {

inline constexpr Key kEnter = CharKey(0x0D);
inline constexpr Key kEscape = CharKey(0x1B);
inline constexpr Key kTab = CharKey(0x09);
inline constexpr Key kBackspace = CharKey(0x08);
inline constexpr Key kSpace = CharKey(0x20);

inline constexpr Key kShiftTab = ExtendedKey(0x0F);
inline constexpr Key kHome = ExtendedKey(0x47);
inline constexpr Key kUp = ExtendedKey(0x48);
inline constexpr Key kPgUp = ExtendedKey(0x49);
inline constexpr Key kLeft = ExtendedKey(0x4B);
inline constexpr Key kRight = ExtendedKey(0x4D);
inline constexpr Key kEnd = ExtendedKey(0x4F);
inline constexpr Key kDown = ExtendedKey(0x50);
inline constexpr Key kPgDn = ExtendedKey(0x51);
inline constexpr Key kIns = ExtendedKey(0x52);
inline constexpr Key kDel = ExtendedKey(0x53);

// F1-F12 alone and with Shift, Ctrl or Alt: index 0 is F1.
Key F(int n);  // n 1-12
Key ShiftF(int n);
Key CtrlF(int n);
Key AltF(int n);
inline constexpr Key kF1 = ExtendedKey(0x3B);
inline constexpr Key kF2 = ExtendedKey(0x3C);
inline constexpr Key kF3 = ExtendedKey(0x3D);
inline constexpr Key kF4 = ExtendedKey(0x3E);
inline constexpr Key kF5 = ExtendedKey(0x3F);
inline constexpr Key kF6 = ExtendedKey(0x40);
inline constexpr Key kF7 = ExtendedKey(0x41);
inline constexpr Key kF8 = ExtendedKey(0x42);
inline constexpr Key kF9 = ExtendedKey(0x43);
inline constexpr Key kF10 = ExtendedKey(0x44);
inline constexpr Key kF11 = ExtendedKey(0x85);
inline constexpr Key kF12 = ExtendedKey(0x86);

inline constexpr Key kCtrlLeft = ExtendedKey(0x73);
inline constexpr Key kCtrlRight = ExtendedKey(0x74);
inline constexpr Key kCtrlEnd = ExtendedKey(0x75);
inline constexpr Key kCtrlPgDn = ExtendedKey(0x76);
inline constexpr Key kCtrlHome = ExtendedKey(0x77);
inline constexpr Key kCtrlPgUp = ExtendedKey(0x84);
inline constexpr Key kCtrlUp = ExtendedKey(0x8D);
inline constexpr Key kCtrlDown = ExtendedKey(0x91);
inline constexpr Key kCtrlIns = ExtendedKey(0x92);
inline constexpr Key kCtrlDel = ExtendedKey(0x93);
inline constexpr Key kCtrlTab = ExtendedKey(0x94);

inline constexpr Key kAltHome = ExtendedKey(0x97);
inline constexpr Key kAltUp = ExtendedKey(0x98);
inline constexpr Key kAltPgUp = ExtendedKey(0x99);
inline constexpr Key kAltLeft = ExtendedKey(0x9B);
inline constexpr Key kAltRight = ExtendedKey(0x9D);
inline constexpr Key kAltEnd = ExtendedKey(0x9F);
inline constexpr Key kAltDown = ExtendedKey(0xA0);
inline constexpr Key kAltPgDn = ExtendedKey(0xA1);
inline constexpr Key kAltIns = ExtendedKey(0xA2);
inline constexpr Key kAltDel = ExtendedKey(0xA3);
inline constexpr Key kAltTab = ExtendedKey(0xA5);
inline constexpr Key kAltBackspace = ExtendedKey(0x0E);
inline constexpr Key kAltEnter = ExtendedKey(0x1C);
inline constexpr Key kAltEscape = ExtendedKey(0x01);

// Ctrl+@, which the terminal sends as NUL.
inline constexpr Key kCtrlAt = ExtendedKey(0x03);
// A key the terminal sent that has no PC key: a sequence nobody decodes. Any-key waits take
// it like any other key; a program can tell it apart.
inline constexpr Key kUnknown = ExtendedKey(0x00);

// Ctrl+letter (code 1-26) and Alt+letter (the letter key's scan code), letter 'A'-'Z' or
// 'a'-'z'; Alt+digit '0'-'9'.
Key Ctrl(char letter);
Key Alt(char letter_or_digit);

// Modifier keys held with a key: kShift, kCtrl, kAlt (textwin/pc/events.h).

// The key that base typed with the modifiers held, where the PC keyboard has a code of its own
// for the combination (Ctrl and Alt with the cursor and editing keys and Tab; Shift, Ctrl and
// Alt with F1-F12; Alt with letters, digits, Enter, Escape and Backspace; Shift with Tab);
// otherwise base itself. With several modifiers the first of Alt, Ctrl, Shift that has a code
// wins.
Key WithModifiers(Key base, unsigned modifiers);

// A key's name for display: "Enter", "Up", "Ctrl+Left", "Shift+F1", "Alt+X", "Ctrl+A", "a",
// "é", "Unknown"; a key '?' that carries a character the code page lacks is that character
// ("€"); a character key that is neither printable ASCII nor a character beyond it
// (the control codes without a name, 0xFF) is its code ("Char 0x1C").
std::string KeyName(Key key);
// The same with the modifiers held that the name does not say: "Shift+Up", "Ctrl+Shift+Right".
std::string KeyName(Key key, unsigned modifiers);

}  // namespace textwin::pc::key
