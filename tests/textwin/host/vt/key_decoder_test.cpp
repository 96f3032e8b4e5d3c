#include "textwin/host/vt/key_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "textwin/pc/keys.h"

namespace textwin::host {
namespace {

using textwin::pc::CharKey;
using textwin::pc::ExtendedKey;
using textwin::pc::Key;

std::string Describe(const std::vector<Key>& keys) {
  std::string text;
  for (const Key& key : keys) {
    text += key.extended() ? "ext:" + std::to_string(key.scan) : std::to_string(key.code);
    text += ' ';
  }
  return text;
}

// One byte and the ms since the byte before it.
struct Step {
  uint8_t byte;
  int ms;
};

std::vector<Step> Burst(std::string_view bytes) {
  std::vector<Step> steps;
  for (const char c : bytes) {
    steps.push_back({static_cast<uint8_t>(c), 0});
  }
  return steps;
}

// Feeds the steps, then (timeout) tells the decoder no more bytes came.
std::vector<Key> Decode(const std::vector<Step>& steps, bool timeout = true,
                        int delay = kDefaultEscapeDelayMs) {
  KeyDecoder decoder(delay);
  std::vector<Key> keys;
  for (const Step& step : steps) {
    decoder.Feed(step.byte, step.ms, keys);
  }
  if (timeout) {
    decoder.Timeout(keys);
    EXPECT_FALSE(decoder.Pending());
  }
  return keys;
}

constexpr uint8_t kF1 = 0x3B;
constexpr uint8_t kUnknown = 0;

struct Case {
  const char* what;
  std::string bytes;
  std::vector<Key> keys;
};

TEST(KeyDecoder, SequencesAsOneBurst) {
  const Case cases[] = {
      {"letters", "aZ1", {CharKey('a'), CharKey('Z'), CharKey('1')}},
      {"Enter, LF", "\r\n", {CharKey(13), CharKey(13)}},
      {"Backspace, DEL", "\x08\x7F", {CharKey(8), CharKey(8)}},
      {"Tab", "\t", {CharKey(9)}},
      {"Ctrl+A", "\x01", {CharKey(1)}},
      {"NUL is Ctrl+@", std::string(1, '\0'), {ExtendedKey(0x03)}},
      {"xterm arrows",
       "\x1b[A\x1b[B\x1b[C\x1b[D",
       {ExtendedKey(0x48), ExtendedKey(0x50), ExtendedKey(0x4D), ExtendedKey(0x4B)}},
      {"application arrows", "\x1bOA\x1bOD", {ExtendedKey(0x48), ExtendedKey(0x4B)}},
      {"xterm Home End",
       "\x1b[H\x1b[F\x1bOH\x1bOF",
       {ExtendedKey(0x47), ExtendedKey(0x4F), ExtendedKey(0x47), ExtendedKey(0x4F)}},
      {"vt220 editing keys",
       "\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~",
       {ExtendedKey(0x47), ExtendedKey(0x52), ExtendedKey(0x53), ExtendedKey(0x4F),
        ExtendedKey(0x49), ExtendedKey(0x51)}},
      {"rxvt Home End", "\x1b[7~\x1b[8~", {ExtendedKey(0x47), ExtendedKey(0x4F)}},
      {"SS3 F1-F4",
       "\x1bOP\x1bOQ\x1bOR\x1bOS",
       {ExtendedKey(kF1), ExtendedKey(kF1 + 1), ExtendedKey(kF1 + 2), ExtendedKey(kF1 + 3)}},
      {"vt220 F1-F5",
       "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~",
       {ExtendedKey(kF1), ExtendedKey(kF1 + 1), ExtendedKey(kF1 + 2), ExtendedKey(kF1 + 3),
        ExtendedKey(kF1 + 4)}},
      {"F6-F12",
       "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
       {ExtendedKey(kF1 + 5), ExtendedKey(kF1 + 6), ExtendedKey(kF1 + 7), ExtendedKey(kF1 + 8),
        ExtendedKey(kF1 + 9), ExtendedKey(0x85), ExtendedKey(0x86)}},
      {"Linux console F1-F5",
       "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
       {ExtendedKey(kF1), ExtendedKey(kF1 + 1), ExtendedKey(kF1 + 2), ExtendedKey(kF1 + 3),
        ExtendedKey(kF1 + 4)}},
      {"modified keys: the PC code of the combination, or the key where there is none",
       "\x1b[1;5A\x1b[1;2P\x1b[3;5~\x1b[5;3~\x1b[2$\x1b[11^",
       {ExtendedKey(0x8D), ExtendedKey(0x54), ExtendedKey(0x93), ExtendedKey(0x99),
        ExtendedKey(0x52), ExtendedKey(0x5E)}},
      {"Shift+Tab", "\x1b[Z", {ExtendedKey(0x0F)}},
      {"keypad in application mode",
       "\x1bOp\x1bOy\x1bOM\x1bOk",
       {CharKey('0'), CharKey('9'), CharKey(13), CharKey('+')}},
      {"Alt+letters",
       "\x1bq\x1bM\x1bz\x1b"
       "a",
       {ExtendedKey(0x10), ExtendedKey(0x32), ExtendedKey(0x2C), ExtendedKey(0x1E)}},
      {"Alt+digits",
       "\x1b"
       "1\x1b"
       "9\x1b"
       "0",
       {ExtendedKey(0x78), ExtendedKey(0x80), ExtendedKey(0x81)}},
      {"Alt+other: the plain key", "\x1b-\x1b\r\x1b\x7F", {CharKey('-'), CharKey(13), CharKey(8)}},
      {"ESC before a sequence is Alt", "\x1b\x1b[A", {ExtendedKey(0x98)}},
      {"Escape, then Alt+key", "\x1b\x1bx", {CharKey(27), ExtendedKey(0x2D)}},
      {"unknown: swallowed whole (a mouse report is no key)",
       "\x1b[99~x\x1b[<0;3;4Mx\x1b[1;5Qx\x1b[?1;2cx\x1bO5Zx",
       {ExtendedKey(kUnknown), CharKey('x'), CharKey('x'), ExtendedKey(0x5F), CharKey('x'),
        ExtendedKey(kUnknown), CharKey('x'), ExtendedKey(kUnknown), CharKey('x')}},
      {"unknown: very long",
       "\x1b[" + std::string(100, '1') + "~x",
       {ExtendedKey(kUnknown), CharKey('x')}},
      {"unknown: Linux form", "\x1b[[Zx", {ExtendedKey(kUnknown), CharKey('x')}},
      {"unknown: a lowercase final other than rxvt's arrows a-d",
       "\x1b[hx\x1b[px\x1bOhx",
       {ExtendedKey(kUnknown), CharKey('x'), ExtendedKey(kUnknown), CharKey('x'),
        ExtendedKey(kUnknown), CharKey('x')}},
      {"broken off by a control byte", "\x1b[1\r", {ExtendedKey(kUnknown), CharKey(13)}},
      {"broken off by Escape", "\x1b[1\x1b[B", {ExtendedKey(kUnknown), ExtendedKey(0x50)}},
      {"broken off by Backspace (DEL)",
       "\x1b[1\x7F\x1b[\x7F\x1bO1\x7F\x1b[[\x7F",
       {ExtendedKey(kUnknown), CharKey(8), ExtendedKey(kUnknown), CharKey(8), ExtendedKey(kUnknown),
        CharKey(8), ExtendedKey(kUnknown), CharKey(8)}},
      {"UTF-8 with a code", "é│█☺", {CharKey(0x82), CharKey(0xB3), CharKey(0xDB), CharKey(1)}},
      {"UTF-8 without a code", "€中😀x", {CharKey('?'), CharKey('?'), CharKey('?'), CharKey('x')}},
      {"Alt+UTF-8: the character", "\x1b\xC3\xA9", {CharKey(0x82)}},
      {"broken UTF-8",
       "\xC3x\x80\xFF\xC0\xAF\xED\xA0\x80",
       {CharKey('?'), CharKey('x'), CharKey('?'), CharKey('?'), CharKey('?'), CharKey('?'),
        CharKey('?')}},
      {"lone Escape at the end", "\x1b", {CharKey(27)}},
      {"ESC [ at the end is Alt+[", "\x1b[", {CharKey('[')}},
      {"ESC O at the end is Alt+O", "\x1bO", {ExtendedKey(0x18)}},
      {"unfinished sequence at the end", "\x1b[1;5", {ExtendedKey(kUnknown)}},
      {"unfinished UTF-8 at the end", "\xE2\x94", {CharKey('?')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Key> keys = Decode(Burst(c.bytes));
    EXPECT_EQ(keys, c.keys) << "got " << Describe(keys) << "want " << Describe(c.keys);
  }
}

// Each key with the character it carries: "63:U+0141" (code 63, '?', carrying Ł).
std::string WithCharacters(const std::vector<Key>& keys) {
  std::string text;
  for (const Key& key : keys) {
    char ch[16];
    std::snprintf(ch, sizeof ch, ":U+%04X ", static_cast<unsigned>(key.ch));
    text += (key.extended() ? "ext" + std::to_string(key.scan) : std::to_string(key.code)) + ch;
  }
  return text;
}

// A character key carries the character typed beside its code page code ('?' where the code
// page has none); bytes that are no character carry U+FFFD; keys that type no character carry
// none.
TEST(KeyDecoder, KeysCarryTheCharacterTyped) {
  struct CharacterCase {
    const char* what;
    std::string bytes;
    std::vector<Key> keys;
  };
  const CharacterCase cases[] = {
      {"ASCII",
       "a Z~",
       {CharKey('a', U'a'), CharKey(' ', U' '), CharKey('Z', U'Z'), CharKey('~', U'~')}},
      {"2 bytes, in the code page", "\xC3\xA9", {CharKey(0x82, U'é')}},
      {"2 bytes, not in it", "\xC5\x81", {CharKey('?', U'Ł')}},
      {"3 bytes, in it", "\xE2\x94\x82", {CharKey(0xB3, U'│')}},
      {"3 bytes, not in it", "\xE2\x82\xAC", {CharKey('?', U'€')}},
      {"3 bytes, wide", "\xE4\xB8\xAD", {CharKey('?', U'中')}},
      {"4 bytes", "\xF0\x9F\x98\x80", {CharKey('?', U'\U0001F600')}},
      {"the largest", "\xF4\x8F\xBF\xBF", {CharKey('?', U'\U0010FFFF')}},
      {"a name as typed",
       "Łukasz€",
       {CharKey('?', U'Ł'), CharKey('u', U'u'), CharKey('k', U'k'), CharKey('a', U'a'),
        CharKey('s', U's'), CharKey('z', U'z'), CharKey('?', U'€')}},
      {"a question mark typed", "?", {CharKey('?', U'?')}},
      {"Alt+UTF-8: the character", "\x1b\xC5\x81", {CharKey('?', U'Ł')}},
      {"a stray continuation byte", "\x80", {CharKey('?', U'\uFFFD')}},
      {"a byte that starts nothing",
       "\xFF\xC0",
       {CharKey('?', U'\uFFFD'), CharKey('?', U'\uFFFD')}},
      {"a sequence broken off", "\xC5x", {CharKey('?', U'\uFFFD'), CharKey('x', U'x')}},
      {"an overlong form", "\xE0\x80\xAF", {CharKey('?', U'\uFFFD')}},
      {"a surrogate", "\xED\xA0\x80", {CharKey('?', U'\uFFFD')}},
      {"past U+10FFFF", "\xF4\x90\x80\x80", {CharKey('?', U'\uFFFD')}},
      {"cut short at the end", "\xF0\x9F\x98", {CharKey('?', U'\uFFFD')}},
      {"the keypad's characters", "\x1bOp\x1bOk", {CharKey('0', U'0'), CharKey('+', U'+')}},
      {"control keys carry none",
       "\r\t\x01\x7F\x1b",
       {CharKey(13), CharKey(9), CharKey(1), CharKey(8), CharKey(27)}},
      {"nor do extended keys", "\x1b[A\x1bx", {ExtendedKey(0x48), ExtendedKey(0x2D)}},
  };
  for (const CharacterCase& c : cases) {
    const std::vector<Key> keys = Decode(Burst(c.bytes));
    EXPECT_EQ(WithCharacters(keys), WithCharacters(c.keys)) << c.what;
  }
}

// The bytes of a sequence as a person reads them: "ESC [ 1 ; 5 A".
std::string Printable(std::string_view bytes) {
  std::string text;
  for (const char c : bytes) {
    const auto byte = static_cast<uint8_t>(c);
    if (!text.empty()) {
      text += ' ';
    }
    if (byte == 0x1B) {
      text += "ESC";
    } else if (byte >= 0x21 && byte < 0x7F) {
      text += c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", byte);
      text += hex;
    }
  }
  return text;
}

struct FormCase {
  std::string bytes;
  Key key;
};

void ExpectForms(const std::vector<FormCase>& cases) {
  for (const FormCase& c : cases) {
    const std::vector<Key> keys = Decode(Burst(c.bytes));
    EXPECT_EQ(keys, std::vector<Key>{c.key}) << Printable(c.bytes) << ": got " << Describe(keys)
                                             << "want " << textwin::pc::key::KeyName(c.key);
  }
}

// Every named cursor, editing and function key in each form a terminal sends it, alone.
TEST(KeyDecoder, EveryNamedKeyInEveryForm) {
  namespace k = textwin::pc::key;
  ExpectForms({
      // xterm and vt100, normal and application cursor mode
      {"\x1b[A", k::kUp},
      {"\x1b[B", k::kDown},
      {"\x1b[C", k::kRight},
      {"\x1b[D", k::kLeft},
      {"\x1b[H", k::kHome},
      {"\x1b[F", k::kEnd},
      {"\x1bOA", k::kUp},
      {"\x1bOB", k::kDown},
      {"\x1bOC", k::kRight},
      {"\x1bOD", k::kLeft},
      {"\x1bOH", k::kHome},
      {"\x1bOF", k::kEnd},
      {"\x1b[1;1A", k::kUp},  // a modifier parameter of 1: none
      // vt220 editing keys (Find and Select as Home and End), rxvt's Home and End
      {"\x1b[1~", k::kHome},
      {"\x1b[2~", k::kIns},
      {"\x1b[3~", k::kDel},
      {"\x1b[4~", k::kEnd},
      {"\x1b[5~", k::kPgUp},
      {"\x1b[6~", k::kPgDn},
      {"\x1b[7~", k::kHome},
      {"\x1b[8~", k::kEnd},
      // function keys: SS3 P-S, vt220 numbers, the Linux console's F1-F5
      {"\x1bOP", k::kF1},
      {"\x1bOQ", k::kF2},
      {"\x1bOR", k::kF3},
      {"\x1bOS", k::kF4},
      {"\x1b[11~", k::kF1},
      {"\x1b[12~", k::kF2},
      {"\x1b[13~", k::kF3},
      {"\x1b[14~", k::kF4},
      {"\x1b[15~", k::kF5},
      {"\x1b[17~", k::kF6},
      {"\x1b[18~", k::kF7},
      {"\x1b[19~", k::kF8},
      {"\x1b[20~", k::kF9},
      {"\x1b[21~", k::kF10},
      {"\x1b[23~", k::kF11},
      {"\x1b[24~", k::kF12},
      {"\x1b[[A", k::kF1},
      {"\x1b[[B", k::kF2},
      {"\x1b[[C", k::kF3},
      {"\x1b[[D", k::kF4},
      {"\x1b[[E", k::kF5},
      // F13-F20 of the Linux console and rxvt: Shift with F3-F10
      {"\x1b[25~", k::ShiftF(3)},
      {"\x1b[26~", k::ShiftF(4)},
      {"\x1b[28~", k::ShiftF(5)},
      {"\x1b[29~", k::ShiftF(6)},
      {"\x1b[31~", k::ShiftF(7)},
      {"\x1b[32~", k::ShiftF(8)},
      {"\x1b[33~", k::ShiftF(9)},
      {"\x1b[34~", k::ShiftF(10)},
      // Shift-Tab, Enter, Tab, Backspace, Escape, Space, Ctrl with letters and @
      {"\x1b[Z", k::kShiftTab},
      {"\r", k::kEnter},
      {"\t", k::kTab},
      {"\x7F", k::kBackspace},
      {"\x1b", k::kEscape},
      {" ", k::kSpace},
      {"\x01", k::Ctrl('a')},
      {"\x1a", k::Ctrl('Z')},
      {std::string(1, '\0'), k::kCtrlAt},
      // Alt with letters and digits (ESC and the key)
      {"\x1bx", k::Alt('x')},
      {"\x1bX", k::Alt('x')},
      {"\x1b"
       "5",
       k::Alt('5')},
      // what no decoder form names
      {"\x1b[99~", k::kUnknown},
      {"\x1b[1;5E", k::kUnknown},
      {"\x1b[27;5;9~", k::kUnknown},
  });
}

// xterm's modifier parameter (CSI 1;m X, CSI n;m ~, SS3 m X) on every key that takes one:
// m - 1 has Shift in bit 0, Alt in bit 1, Ctrl in bit 2 and Meta (as Alt) in bit 3. Each
// combination gives the PC code of its own where there is one (Alt before Ctrl before
// Shift), else the plain key.
TEST(KeyDecoder, XtermModifiersKeptWhereThePcHasACode) {
  namespace k = textwin::pc::key;
  struct Row {
    std::string form;  // %d is the modifier parameter
    Key plain, shift, ctrl, alt;
  };
  const Row rows[] = {
      {"\x1b[1;%dA", k::kUp, k::kUp, k::kCtrlUp, k::kAltUp},
      {"\x1b[1;%dB", k::kDown, k::kDown, k::kCtrlDown, k::kAltDown},
      {"\x1b[1;%dC", k::kRight, k::kRight, k::kCtrlRight, k::kAltRight},
      {"\x1b[1;%dD", k::kLeft, k::kLeft, k::kCtrlLeft, k::kAltLeft},
      {"\x1b[1;%dH", k::kHome, k::kHome, k::kCtrlHome, k::kAltHome},
      {"\x1b[1;%dF", k::kEnd, k::kEnd, k::kCtrlEnd, k::kAltEnd},
      {"\x1b[2;%d~", k::kIns, k::kIns, k::kCtrlIns, k::kAltIns},
      {"\x1b[3;%d~", k::kDel, k::kDel, k::kCtrlDel, k::kAltDel},
      {"\x1b[5;%d~", k::kPgUp, k::kPgUp, k::kCtrlPgUp, k::kAltPgUp},
      {"\x1b[6;%d~", k::kPgDn, k::kPgDn, k::kCtrlPgDn, k::kAltPgDn},
      {"\x1b[1;%dP", k::kF1, k::ShiftF(1), k::CtrlF(1), k::AltF(1)},
      {"\x1b[1;%dQ", k::kF2, k::ShiftF(2), k::CtrlF(2), k::AltF(2)},
      {"\x1b[1;%dR", k::kF3, k::ShiftF(3), k::CtrlF(3), k::AltF(3)},
      {"\x1b[1;%dS", k::kF4, k::ShiftF(4), k::CtrlF(4), k::AltF(4)},
      {"\x1b[15;%d~", k::kF5, k::ShiftF(5), k::CtrlF(5), k::AltF(5)},
      {"\x1b[17;%d~", k::kF6, k::ShiftF(6), k::CtrlF(6), k::AltF(6)},
      {"\x1b[18;%d~", k::kF7, k::ShiftF(7), k::CtrlF(7), k::AltF(7)},
      {"\x1b[19;%d~", k::kF8, k::ShiftF(8), k::CtrlF(8), k::AltF(8)},
      {"\x1b[20;%d~", k::kF9, k::ShiftF(9), k::CtrlF(9), k::AltF(9)},
      {"\x1b[21;%d~", k::kF10, k::ShiftF(10), k::CtrlF(10), k::AltF(10)},
      {"\x1b[23;%d~", k::kF11, k::ShiftF(11), k::CtrlF(11), k::AltF(11)},
      {"\x1b[24;%d~", k::kF12, k::ShiftF(12), k::CtrlF(12), k::AltF(12)},
      {"\x1bO%dP", k::kF1, k::ShiftF(1), k::CtrlF(1), k::AltF(1)},  // SS3 m X
      {"\x1bO%dA", k::kUp, k::kUp, k::kCtrlUp, k::kAltUp},
      {"\x1b[1;%dZ", k::kShiftTab, k::kShiftTab, k::kCtrlTab, k::kAltTab},
  };
  std::vector<FormCase> cases;
  for (const Row& r : rows) {
    // m: 2 Shift, 3 Alt, 4 Shift+Alt, 5 Ctrl, 6 Ctrl+Shift, 7 Ctrl+Alt, 8 all three, 9 Meta,
    // 10 Meta+Shift, 13 Meta+Ctrl.
    const std::pair<int, Key> by_parameter[] = {
        {2, r.shift}, {3, r.alt}, {4, r.alt}, {5, r.ctrl}, {6, r.ctrl},
        {7, r.alt},   {8, r.alt}, {9, r.alt}, {10, r.alt}, {13, r.alt},
    };
    for (const auto& [m, expected] : by_parameter) {
      char bytes[24];
      std::snprintf(bytes, sizeof bytes, r.form.c_str(), m);
      cases.push_back({bytes, expected});
    }
  }
  ExpectForms(cases);
}

// rxvt's forms: Shift ends editing and function keys in '$', Ctrl in '^', both in '@';
// Shift with an arrow is CSI a-d, Ctrl with an arrow SS3 a-d; Alt is ESC before the
// sequence.
TEST(KeyDecoder, RxvtModifiersKeptWhereThePcHasACode) {
  namespace k = textwin::pc::key;
  ExpectForms({
      {"\x1b[2$", k::kIns},
      {"\x1b[3^", k::kCtrlDel},
      {"\x1b[5^", k::kCtrlPgUp},
      {"\x1b[6^", k::kCtrlPgDn},
      {"\x1b[7^", k::kCtrlHome},
      {"\x1b[8^", k::kCtrlEnd},
      {"\x1b[2^", k::kCtrlIns},
      {"\x1b[7$", k::kHome},
      {"\x1b[11^", k::CtrlF(1)},
      {"\x1b[21^", k::CtrlF(10)},
      {"\x1b[23$", k::ShiftF(11)},
      {"\x1b[24$", k::ShiftF(12)},
      {"\x1b[23^", k::CtrlF(11)},
      {"\x1b[24^", k::CtrlF(12)},
      {"\x1b[25^", k::CtrlF(3)},
      {"\x1b[34^", k::CtrlF(10)},
      {"\x1b[24@", k::CtrlF(12)},
      {"\x1b[a", k::kUp},
      {"\x1b[b", k::kDown},
      {"\x1b[c", k::kRight},
      {"\x1b[d", k::kLeft},
      {"\x1bOa", k::kCtrlUp},
      {"\x1bOb", k::kCtrlDown},
      {"\x1bOc", k::kCtrlRight},
      {"\x1bOd", k::kCtrlLeft},
      {"\x1b\x1b[A", k::kAltUp},
      {"\x1b\x1b[B", k::kAltDown},
      {"\x1b\x1b[C", k::kAltRight},
      {"\x1b\x1b[D", k::kAltLeft},
      {"\x1b\x1b[7~", k::kAltHome},
      {"\x1b\x1b[8~", k::kAltEnd},
      {"\x1b\x1b[5~", k::kAltPgUp},
      {"\x1b\x1b[6~", k::kAltPgDn},
      {"\x1b\x1b[2~", k::kAltIns},
      {"\x1b\x1b[3~", k::kAltDel},
      {"\x1b\x1b[11~", k::AltF(1)},
      {"\x1b\x1b[24~", k::AltF(12)},
      {"\x1b\x1bOP", k::AltF(1)},
      {"\x1b\x1b[[A", k::AltF(1)},
      {"\x1b\x1b[2^", k::kAltIns},
      {"\x1b\x1b[Z", k::kAltTab},
      {"\x1b\x1b[99~", k::kUnknown},
      // ESC ESC without a sequence: Alt with Escape, which stays Escape (as Alt with Enter
      // stays Enter)
      {"\x1b\x1b", k::kEscape},
  });
}

// rxvt ends editing and function keys typed with Ctrl and Shift in '@': the key with Ctrl
// (Ctrl wins over Shift), and the bytes after it start afresh.
TEST(KeyDecoder, RxvtKeysEndingInAtSign) {
  const Case cases[] = {
      {"Insert, then a letter", "\x1b[2@x", {ExtendedKey(0x92), CharKey('x')}},
      {"Delete, then an arrow", "\x1b[3@\x1b[A", {ExtendedKey(0x93), ExtendedKey(0x48)}},
      {"PgUp PgDn", "\x1b[5@\x1b[6@", {ExtendedKey(0x84), ExtendedKey(0x76)}},
      {"Home End", "\x1b[7@\x1b[8@", {ExtendedKey(0x77), ExtendedKey(0x75)}},
      {"F1, F10, F12, then Enter",
       "\x1b[11@\x1b[21@\x1b[24@\r",
       {ExtendedKey(0x5E), ExtendedKey(0x67), ExtendedKey(0x8A), CharKey(13)}},
      {"an unknown number, then a letter", "\x1b[99@y", {ExtendedKey(kUnknown), CharKey('y')}},
      {"then a lone Escape", "\x1b[2@\x1b", {ExtendedKey(0x92), CharKey(27)}},
      {"then UTF-8", "\x1b[3@\xC3\xA9", {ExtendedKey(0x93), CharKey(0x82)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Key> keys = Decode(Burst(c.bytes));
    EXPECT_EQ(keys, c.keys) << "got " << Describe(keys) << "want " << Describe(c.keys);
  }
}

// Three-byte UTF-8 characters whose lead byte is 0xE0 (U+0800-U+0FFF: Samaritan, Devanagari,
// Bengali, Thai, ...) are one key each; none has a code page glyph. Overlong forms are broken.
TEST(KeyDecoder, ThreeByteUtf8WithLeadE0) {
  const Case cases[] = {
      {"Thai ko kai, then a letter", "\xE0\xB8\x81x", {CharKey('?'), CharKey('x')}},
      {"Thai word",
       "\xE0\xB9\x84\xE0\xB8\x97\xE0\xB8\xA2",
       {CharKey('?'), CharKey('?'), CharKey('?')}},
      {"Devanagari ka, then Enter", "\xE0\xA4\x95\r", {CharKey('?'), CharKey(13)}},
      {"the first: U+0800", "\xE0\xA0\x80z", {CharKey('?'), CharKey('z')}},
      {"the last: U+0FFF", "\xE0\xBF\xBFz", {CharKey('?'), CharKey('z')}},
      {"overlong slash", "\xE0\x80\xAFz", {CharKey('?'), CharKey('z')}},
      {"broken after the lead", "\xE0z", {CharKey('?'), CharKey('z')}},
      {"broken after two bytes", "\xE0\xB8z", {CharKey('?'), CharKey('z')}},
      {"Alt+Thai: the character", "\x1b\xE0\xB8\x81", {CharKey('?')}},
      {"then a code page character", "\xE0\xA4\x95\xE2\x94\x82", {CharKey('?'), CharKey(0xB3)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Key> keys = Decode(Burst(c.bytes));
    EXPECT_EQ(keys, c.keys) << "got " << Describe(keys) << "want " << Describe(c.keys);
  }
  KeyDecoder decoder;
  std::vector<Key> keys;
  decoder.Feed(0xE0, 0, keys);
  decoder.Feed(0xB8, 0, keys);
  EXPECT_TRUE(decoder.Pending()) << "waits for the third byte";
  EXPECT_TRUE(keys.empty());
}

// Alt+letter (either case) and Alt+digit give the scan code of the key on the PC keyboard:
// the letter rows QWERTYUIOP from 0x10, ASDFGHJKL from 0x1E, ZXCVBNM from 0x2C; the digits
// 1-9 from 0x78 and 0 at 0x81. Each is decoded alone (ESC O is also SS3, so Alt+O shows at
// the end of input).
TEST(KeyDecoder, EveryAltLetterAndDigit) {
  std::vector<std::pair<char, uint8_t>> table;
  const std::pair<std::string_view, uint8_t> rows[] = {
      {"qwertyuiop", 0x10}, {"asdfghjkl", 0x1E}, {"zxcvbnm", 0x2C}, {"123456789", 0x78}};
  for (const auto& [keys, first] : rows) {
    for (size_t i = 0; i < keys.size(); ++i) {
      table.emplace_back(keys[i], static_cast<uint8_t>(first + i));
    }
  }
  table.emplace_back('0', 0x81);
  ASSERT_EQ(table.size(), 36U);
  for (const auto& [key, scan] : table) {
    std::vector<char> typed = {key};
    if (key >= 'a' && key <= 'z') {
      typed.push_back(static_cast<char>(key - 'a' + 'A'));
    }
    for (const char c : typed) {
      SCOPED_TRACE(std::string("Alt+") + c);
      const std::vector<Key> keys = Decode(Burst(std::string("\x1b") + c));
      EXPECT_EQ(keys, std::vector<Key>{ExtendedKey(scan)}) << "got " << Describe(keys);
    }
  }
}

// ESC then 'a': within the delay Alt+A, beyond it Escape and then 'a'.
TEST(KeyDecoder, EscapeDelayBoundary) {
  const Key alt_a = ExtendedKey(0x1E);
  struct Timing {
    int delay;
    int gap;
    std::vector<Key> keys;
  };
  const Timing timings[] = {
      {25, 0, {alt_a}},
      {25, 24, {alt_a}},
      {25, 25, {alt_a}},
      {25, 26, {CharKey(27), CharKey('a')}},
      {100, 99, {alt_a}},
      {100, 100, {alt_a}},
      {100, 101, {CharKey(27), CharKey('a')}},
      {0, 0, {alt_a}},
      {0, 1, {CharKey(27), CharKey('a')}},
  };
  for (const Timing& t : timings) {
    SCOPED_TRACE(testing::Message() << "delay " << t.delay << " gap " << t.gap);
    const std::vector<Key> keys = Decode({{0x1B, 0}, {'a', t.gap}}, true, t.delay);
    EXPECT_EQ(keys, t.keys) << "got " << Describe(keys);
  }
}

// A late byte ends what was pending; the late byte starts afresh.
TEST(KeyDecoder, LateBytesEndPendingSequences) {
  const Case cases[] = {
      {"ESC, late [A", "\x1b[A", {CharKey(27), CharKey('['), CharKey('A')}},
      {"ESC [, late A", "\x1b[A", {CharKey('['), CharKey('A')}},
      {"ESC [1, late ~", "\x1b[1~", {ExtendedKey(kUnknown), CharKey('~')}},
      {"UTF-8 lead, late rest", "\xC3\xA9", {CharKey('?'), CharKey('?')}},
  };
  const int late_at[] = {1, 2, 3, 1};
  const int late = kDefaultEscapeDelayMs + 1;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    std::vector<Step> steps = Burst(c.bytes);
    steps[late_at[i]].ms = late;
    const std::vector<Key> keys = Decode(steps);
    EXPECT_EQ(keys, c.keys) << "got " << Describe(keys);
  }
}

TEST(KeyDecoder, PendingUntilTheKeyIsComplete) {
  KeyDecoder decoder;
  std::vector<Key> keys;
  EXPECT_FALSE(decoder.Pending());
  for (const char c : std::string_view("\x1b[1;5")) {
    decoder.Feed(static_cast<uint8_t>(c), 0, keys);
    EXPECT_TRUE(decoder.Pending());
  }
  decoder.Feed('A', 0, keys);
  EXPECT_FALSE(decoder.Pending());
  decoder.Feed(0xE2, 0, keys);
  EXPECT_TRUE(decoder.Pending());
  decoder.Feed(0x94, 0, keys);
  EXPECT_TRUE(decoder.Pending());
  decoder.Feed(0x82, 0, keys);
  EXPECT_FALSE(decoder.Pending());
  EXPECT_EQ(keys, (std::vector<Key>{ExtendedKey(0x8D), CharKey(0xB3)}));  // Ctrl+Up, then │
  decoder.Timeout(keys);  // nothing pending: nothing added
  EXPECT_EQ(keys.size(), 2U);
}

// The events of a burst of bytes, fed at once, then finished as at the end of input.
std::vector<textwin::pc::Event> EventsOf(std::string_view bytes) {
  KeyDecoder decoder;
  std::vector<textwin::pc::Event> events;
  for (const char byte : bytes) {
    decoder.Feed(static_cast<uint8_t>(byte), 0, events);
  }
  decoder.Finish(events);
  return events;
}

std::string Describe(const std::vector<textwin::pc::Event>& events) {
  std::string out;
  for (const textwin::pc::Event& e : events) {
    switch (e.kind) {
      case textwin::pc::Event::Kind::kKey:
        out += "key " + textwin::pc::key::KeyName(e.key) + " mods " + std::to_string(e.modifiers);
        break;
      case textwin::pc::Event::Kind::kMouse:
        out += "mouse " + std::to_string(static_cast<int>(e.mouse.action)) + " button " +
               std::to_string(e.mouse.button) + " at " + std::to_string(e.mouse.cell.row) + "," +
               std::to_string(e.mouse.cell.col) + " down " + std::to_string(e.mouse.buttons_down) +
               " mods " + std::to_string(e.mouse.modifiers);
        break;
      case textwin::pc::Event::Kind::kPaste:
        out += "paste [" + e.text + "]";
        break;
      default:
        out += "other";
    }
    out += "; ";
  }
  return out;
}

// The modifiers the terminal reports come with the key, also where the PC keyboard has no code
// of its own for the combination (Shift with the arrows).
TEST(KeyDecoderEvents, KeysCarryTheModifiersTheTerminalReports) {
  using namespace textwin::pc::key;
  struct Case {
    const char* bytes;
    Key key;
    unsigned modifiers;
  };
  const Case cases[] = {
      {"\x1b[1;2A", kUp, kShift},
      {"\x1b[1;2D", kLeft, kShift},
      {"\x1b[1;6C", kCtrlRight, kCtrl | kShift},
      {"\x1b[1;3B", kAltDown, kAlt},
      {"\x1b[5;2~", kPgUp, kShift},
      {"\x1b[1;2H", kHome, kShift},
      {"\x1b[a", kUp, kShift},     // rxvt's Shift+Up
      {"\x1bOa", kCtrlUp, kCtrl},  // rxvt's Ctrl+Up
      {"\x1b[Z", kShiftTab, kShift},
      {"\x1bx", Alt('x'), kAlt},
      {"\x1b\x1b[A", kAltUp, kAlt},
      {"\x01", Ctrl('a'), kCtrl},
      {"\t", kTab, 0},
      {"\r", kEnter, 0},
      {"a", textwin::pc::CharKey('a'), 0},
      {"\x1b[A", kUp, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    const std::vector<textwin::pc::Event> events = EventsOf(c.bytes);
    ASSERT_EQ(events.size(), 1U) << Describe(events);
    EXPECT_EQ(events[0], textwin::pc::KeyEvent(c.key, c.modifiers)) << Describe(events);
  }
}

// Mouse reports in xterm's SGR form (press, release, a move with a button held, the wheel,
// modifiers) and in the older form, at the terminal's cell; the buttons held follow the reports.
TEST(KeyDecoderEvents, MouseReportsInBothForms) {
  using Action = textwin::pc::MouseReport::Action;
  const auto report = [](Action action, textwin::pc::MouseReport::Button button, int row, int col,
                         uint8_t down, unsigned modifiers = 0) {
    textwin::pc::MouseReport r;
    r.action = action;
    r.button = button;
    r.cell = textwin::pc::Position{row, col};
    r.buttons_down = down;
    r.modifiers = modifiers;
    return textwin::pc::MouseEvent(r);
  };
  using textwin::pc::MouseReport;
  EXPECT_EQ(
      EventsOf("\x1b[<0;10;5M\x1b[<32;11;5M\x1b[<0;11;5m"),
      (std::vector<textwin::pc::Event>{report(Action::kPress, MouseReport::kLeft, 5, 10, 1),
                                       report(Action::kMove, MouseReport::kLeft, 5, 11, 1),
                                       report(Action::kRelease, MouseReport::kLeft, 5, 11, 0)}))
      << Describe(EventsOf("\x1b[<0;10;5M\x1b[<32;11;5M\x1b[<0;11;5m"));
  EXPECT_EQ(
      EventsOf("\x1b[<2;80;25M\x1b[<1;1;1M\x1b[<1;1;1m\x1b[<2;80;25m"),
      (std::vector<textwin::pc::Event>{report(Action::kPress, MouseReport::kRight, 25, 80, 2),
                                       report(Action::kPress, MouseReport::kMiddle, 1, 1, 6),
                                       report(Action::kRelease, MouseReport::kMiddle, 1, 1, 2),
                                       report(Action::kRelease, MouseReport::kRight, 25, 80, 0)}));
  EXPECT_EQ(
      EventsOf("\x1b[<64;3;4M\x1b[<65;3;4M"),
      (std::vector<textwin::pc::Event>{report(Action::kWheelUp, MouseReport::kLeft, 4, 3, 0),
                                       report(Action::kWheelDown, MouseReport::kMiddle, 4, 3, 0)}));
  EXPECT_EQ(EventsOf("\x1b[<20;7;8M"), (std::vector<textwin::pc::Event>{report(
                                           Action::kPress, MouseReport::kLeft, 8, 7, 1,
                                           textwin::pc::key::kShift | textwin::pc::key::kCtrl)}));
  // The older form: CSI M and three bytes of 32 + value; a release says no button.
  EXPECT_EQ(EventsOf("\x1b[M *%\x1b[M#*%x"),
            (std::vector<textwin::pc::Event>{report(Action::kPress, MouseReport::kLeft, 5, 10, 1),
                                             report(Action::kRelease, MouseReport::kLeft, 5, 10, 0),
                                             textwin::pc::KeyEvent(textwin::pc::CharKey('x'))}));
  // Broken reports are unknown keys, and what follows is read as ever.
  EXPECT_EQ(EventsOf("\x1b[<0;10Mx"),
            (std::vector<textwin::pc::Event>{textwin::pc::KeyEvent(textwin::pc::key::kUnknown),
                                             textwin::pc::KeyEvent(textwin::pc::CharKey('x'))}));
  EXPECT_EQ(EventsOf("\x1b[M "),
            (std::vector<textwin::pc::Event>{textwin::pc::KeyEvent(textwin::pc::key::kUnknown)}));
}

// A bracketed paste is one event of its text, whatever it holds (ESC, sequences, control codes
// and UTF-8 are text there) and however slowly it comes, short of a second between bytes
// (APasteWithoutItsEndMarkEndsAfterASecondsSilence); the end of input ends it.
TEST(KeyDecoderEvents, BracketedPasteIsOneEventOfItsText) {
  EXPECT_EQ(EventsOf("a\x1b[200~Open \x1b[A file\u2026\r\n\x1b[201~b"),
            (std::vector<textwin::pc::Event>{textwin::pc::KeyEvent(textwin::pc::CharKey('a')),
                                             textwin::pc::PasteEvent("Open \x1b[A file\u2026\r\n"),
                                             textwin::pc::KeyEvent(textwin::pc::CharKey('b'))}));
  EXPECT_EQ(EventsOf("\x1b[200~\x1b[201~"),
            (std::vector<textwin::pc::Event>{textwin::pc::PasteEvent("")}));
  EXPECT_EQ(EventsOf("\x1b[200~cut sh"),
            (std::vector<textwin::pc::Event>{textwin::pc::PasteEvent("cut sh")}));
  // Slowly: the delay after an Escape does not end a paste.
  KeyDecoder decoder(10);
  std::vector<textwin::pc::Event> events;
  for (const char byte : std::string("\x1b[200~x\x1b")) {
    decoder.Feed(static_cast<uint8_t>(byte), 0, events);
  }
  EXPECT_FALSE(decoder.Pending()) << "a paste waits for its end longer than the delay";
  decoder.Timeout(events);
  for (const char byte : std::string("[201~")) {
    decoder.Feed(static_cast<uint8_t>(byte), kPasteSilenceMs - 1, events);
  }
  EXPECT_EQ(events, (std::vector<textwin::pc::Event>{textwin::pc::PasteEvent("x")}));
  // A paste beyond the largest event comes in pieces, none lost.
  std::string big(KeyDecoder::kMaxPasteBytes + 5, 'p');
  const std::vector<textwin::pc::Event> pieces = EventsOf("\x1b[200~" + big + "\x1b[201~");
  ASSERT_EQ(pieces.size(), 2U);
  EXPECT_EQ(pieces[0].text.size() + pieces[1].text.size(), big.size());
}

// A paste whose end mark never comes ends after a second without a byte: its text so far is
// the paste, and what comes after is keys again, Escape and Enter included. Pieces of bytes,
// each after a silence (ms before its first byte; the bytes of a piece come together), then,
// where given, a silence with no byte after them.
TEST(KeyDecoderEvents, APasteWithoutItsEndMarkEndsAfterASecondsSilence) {
  using textwin::pc::CharKey;
  using textwin::pc::PasteEvent;
  struct Piece {
    std::string bytes;
    int ms_before;
  };
  struct PasteCase {
    const char* what;
    std::vector<Piece> pieces;
    std::optional<int> silence_after;
    std::vector<textwin::pc::Event> events;
    bool in_paste;  // at the end
  };
  const auto key = [](textwin::pc::Key k) { return textwin::pc::KeyEvent(k); };
  const PasteCase cases[] = {
      {"a key after a second's silence",
       {{"\x1b[200~abc", 0}, {"q", kPasteSilenceMs}},
       std::nullopt,
       {PasteEvent("abc"), key(CharKey('q'))},
       false},
      {"a byte just within the second is the paste's",
       {{"\x1b[200~abc", 0}, {"q", kPasteSilenceMs - 1}, {"\x1b[201~", kPasteSilenceMs - 1}},
       std::nullopt,
       {PasteEvent("abcq")},
       false},
      {"Escape and Enter after the silence",
       {{"\x1b[200~x", 0}, {"\x1b", 5000}, {"\r", 100}},
       std::nullopt,
       {PasteEvent("x"), key(textwin::pc::key::kEscape), key(textwin::pc::key::kEnter)},
       false},
      {"a sequence after the silence",
       {{"\x1b[200~x", 0}, {"\x1b[A", 1500}},
       std::nullopt,
       {PasteEvent("x"), key(textwin::pc::key::kUp)},
       false},
      {"an end mark cut short is the paste's text",
       {{"\x1b[200~x\x1b[20", 0}, {"y", kPasteSilenceMs}},
       std::nullopt,
       {PasteEvent("x\x1b[20"), key(CharKey('y'))},
       false},
      {"a paste after the silence is a paste of its own",
       {{"\x1b[200~one", 0}, {"\x1b[200~two\x1b[201~", 2000}},
       std::nullopt,
       {PasteEvent("one"), PasteEvent("two")},
       false},
      {"an empty paste",
       {{"\x1b[200~", 0}, {"z", 3000}},
       std::nullopt,
       {PasteEvent(""), key(CharKey('z'))},
       false},
      {"the silence with no byte after it ends the paste",
       {{"\x1b[200~abc", 0}},
       kPasteSilenceMs,
       {PasteEvent("abc")},
       false},
      {"a shorter silence leaves it going", {{"\x1b[200~abc", 0}}, kPasteSilenceMs - 1, {}, true},
      {"the Escape delay leaves it going",
       {{"\x1b[200~abc\x1b", 0}},
       kDefaultEscapeDelayMs + 1,
       {},
       true},
  };
  for (const PasteCase& c : cases) {
    SCOPED_TRACE(c.what);
    KeyDecoder decoder;
    std::vector<textwin::pc::Event> events;
    for (const Piece& piece : c.pieces) {
      int ms = piece.ms_before;
      for (const char byte : piece.bytes) {
        decoder.Feed(static_cast<uint8_t>(byte), ms, events);
        ms = 0;
      }
    }
    if (c.silence_after) {
      decoder.Silence(*c.silence_after, events);
    }
    EXPECT_EQ(events, c.events) << Describe(events);
    EXPECT_EQ(decoder.InPaste(), c.in_paste);
    EXPECT_FALSE(decoder.Pending());
  }
}

// How long the reader waits for the next byte before a silence: the Escape delay while a
// sequence is pending, the paste's limit within a paste, not at all otherwise; a silence that
// long finishes the sequence as the Escape delay's timeout does.
TEST(KeyDecoderEvents, TheSilenceAReaderWaitsFor) {
  KeyDecoder decoder(40);
  std::vector<textwin::pc::Event> events;
  EXPECT_EQ(decoder.SilenceLimitMs(), std::nullopt);
  decoder.Feed('\x1b', 0, events);
  EXPECT_EQ(decoder.SilenceLimitMs(), 40);
  decoder.Silence(39, events);
  EXPECT_TRUE(decoder.Pending());
  decoder.Silence(40, events);
  EXPECT_EQ(events,
            (std::vector<textwin::pc::Event>{textwin::pc::KeyEvent(textwin::pc::key::kEscape)}));
  for (const char byte : std::string("\x1b[200~")) {
    decoder.Feed(static_cast<uint8_t>(byte), 0, events);
  }
  EXPECT_EQ(decoder.SilenceLimitMs(), kPasteSilenceMs);
}

TEST(KeyDecoder, EscapeDelayFromEnvironment) {
  struct EnvCase {
    const char* value;
    int ms;
  };
  const EnvCase cases[] = {
      {nullptr, 25},
      {"", 25},
      {"0", 0},
      {"10", 10},
      {"250", 250},
      {"1000", 1000},
      {"-5", 25},
      {"abc", 25},
      {"12ms", 25},
      {" 12", 25},
      {"5000", 5000},
      {"5001", 5000},
      {"99999999", 5000},
      {"99999999999999999999", 5000},
      {"-99999999999999999999", 25},
  };
  for (const EnvCase& c : cases) {
    SCOPED_TRACE(c.value == nullptr ? "unset" : c.value);
    EXPECT_EQ(EscapeDelayFromEnvironment(c.value), c.ms);
  }
  EXPECT_EQ(KeyDecoder(40).escape_delay_ms(), 40);
  EXPECT_EQ(KeyDecoder().escape_delay_ms(), kDefaultEscapeDelayMs);
}

}  // namespace
}  // namespace textwin::host
