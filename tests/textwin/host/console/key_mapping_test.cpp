/*
 * Feeds console key records to the mapping code and compares the PC key events that come back with
 * tables of expected ones. ConsoleKey is tested first, one record at a time, with nothing carried
 * from row to row. ConsoleKeyMapper is then given sequences, because an escape sequence or a
 * surrogate pair spans several records and the mapper has to remember what came before. Its events
 * gather in one vector in order: Map adds to it, Timeout adds what was still waiting, and Reset
 * drops what was waiting. Results and expectations both pass through Describe and are compared as
 * text, so a failure prints key names and modifiers.
 */
#include "textwin/host/console/key_mapping.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "textwin/pc/keys.h"

namespace textwin::host {
namespace {

namespace key = textwin::pc::key;
namespace state = console_state;
using textwin::pc::CharKey;
using textwin::pc::Key;

// A key event as "<key name> held <modifiers>", so that a wrong key and wrong modifiers both
// show.
std::string Describe(const textwin::pc::Event& event) {
  // Modifiers are joined in the fixed order Shift, Ctrl, Alt, whatever the order of their bits, so
  // equal masks give equal text: kCtrl | kAlt reads "Ctrl+Alt".
  std::string held;
  for (const auto& [modifier, name] :
       {std::pair{key::kShift, "Shift"}, std::pair{key::kCtrl, "Ctrl"},
        std::pair{key::kAlt, "Alt"}}) {
    if ((event.modifiers & modifier) != 0) {
      // The plus sign goes before a name only when another one is already there, so a single
      // modifier stands alone.
      held += held.empty() ? name : std::string("+") + name;
    }
  }
  return key::KeyName(event.key) + " held " + (held.empty() ? "nothing" : held);
}

// An absent event has a text of its own, so a row that expects no key fails visibly when one is
// produced, and the other way round.
std::string Describe(const std::optional<textwin::pc::Event>& event) {
  return event ? Describe(*event) : "no key";
}

// Ends each event with "; ", so a missing, extra or misplaced event changes the text. An empty
// list gives an empty string.
std::string Describe(const std::vector<textwin::pc::Event>& events) {
  std::string text;
  for (const textwin::pc::Event& event : events) {
    text += Describe(event) + "; ";
  }
  return text;
}

// A key press; leaving out control_state means that no modifier, lock key or grey flag is set.
ConsoleKeyEvent Down(uint16_t virtual_key, uint16_t scan_code, char16_t character,
                     uint32_t control_state = 0) {
  return ConsoleKeyEvent{true, virtual_key, scan_code, character, control_state};
}
// The same record with the pressed flag off. A release normally expects no key, but the table has
// an exception: the release of Alt (virtual key 0x12) with a character delivers that character.
ConsoleKeyEvent Up(uint16_t virtual_key, uint16_t scan_code, char16_t character,
                   uint32_t control_state = 0) {
  return ConsoleKeyEvent{false, virtual_key, scan_code, character, control_state};
}

// Short form for the table. Up is listed both with this flag and without it, and both rows expect
// the same key.
constexpr uint32_t kGrey = state::kEnhancedKey;

// These are the modifier bits of the resulting event, a different set from the state:: flags of
// the console record. A row therefore gives state::kShift inside the record and plain kShift as
// the expectation; the left and right Ctrl flags both come out as kCtrl.
constexpr unsigned kShift = key::kShift;
constexpr unsigned kCtrl = key::kCtrl;
constexpr unsigned kAlt = key::kAlt;

// One record and its expected result. Rows are filled in by position, so a change in the order of
// the fields has to be carried through the whole table.
struct Case {
  const char* what;
  ConsoleKeyEvent event;
  std::optional<Key> key;  // nullopt: no key
  // Rows without held modifiers leave this out. The AltGr+q row does so too, although its record
  // has right Alt and left Ctrl set: the expected event is a bare '@'. When key is nullopt this
  // value is not used.
  unsigned modifiers = 0;
};

// Events as the console reports them (virtual key, the keyboard's scan code, the character,
// the control-key state), and the key the PC keyboard gives for each, with the modifiers held.
const Case kCases[] = {
    {"letter", Down(0x58, 0x2D, u'x'), CharKey('x')},
    {"Shift+letter", Down(0x58, 0x2D, u'X', state::kShift), CharKey('X'), kShift},
    {"Space", Down(0x20, 0x39, u' '), key::kSpace},
    {"digit", Down(0x31, 0x02, u'1'), CharKey('1')},
    {"Enter", Down(0x0D, 0x1C, u'\r'), key::kEnter},
    {"keypad Enter", Down(0x0D, 0x1C, u'\r', kGrey), key::kEnter},
    {"Tab", Down(0x09, 0x0F, u'\t'), key::kTab},
    {"Shift+Tab", Down(0x09, 0x0F, u'\t', state::kShift), key::kShiftTab, kShift},
    {"Backspace", Down(0x08, 0x0E, u'\b'), key::kBackspace},
    {"Escape with character 0 (wine)", Down(0x1B, 0x01, 0), key::kEscape},
    {"Escape with character 27 (Windows)", Down(0x1B, 0x01, 0x1B), key::kEscape},
    {"Escape by its virtual key alone", Down(0x1B, 0, 0), key::kEscape},
    {"Alt+Escape", Down(0x1B, 0x01, 0, state::kLeftAlt), key::kAltEscape, kAlt},
    {"Alt+Enter", Down(0x0D, 0x1C, u'\r', state::kLeftAlt), key::kAltEnter, kAlt},
    {"Alt+Backspace", Down(0x08, 0x0E, u'\b', state::kLeftAlt), key::kAltBackspace, kAlt},
    {"grey Up", Down(0x26, 0x48, 0, kGrey), key::kUp},
    {"Up without the grey flag (wine)", Down(0x26, 0x48, 0), key::kUp},
    {"Up by its virtual key alone", Down(0x26, 0, 0), key::kUp},
    {"Down", Down(0x28, 0x50, 0, kGrey), key::kDown},
    {"Left", Down(0x25, 0x4B, 0, kGrey), key::kLeft},
    {"Right", Down(0x27, 0x4D, 0, kGrey), key::kRight},
    {"Home", Down(0x24, 0x47, 0, kGrey), key::kHome},
    {"End", Down(0x23, 0x4F, 0, kGrey), key::kEnd},
    {"PgUp", Down(0x21, 0x49, 0, kGrey), key::kPgUp},
    {"PgDn", Down(0x22, 0x51, 0, kGrey), key::kPgDn},
    {"Ins", Down(0x2D, 0x52, 0, kGrey), key::kIns},
    {"Del", Down(0x2E, 0x53, 0, kGrey), key::kDel},
    {"keypad 8 with NumLock", Down(0x68, 0x48, u'8', state::kNumLock), CharKey('8')},
    {"keypad 8 without NumLock", Down(0x26, 0x48, 0), key::kUp},
    {"F1", Down(0x70, 0x3B, 0), key::kF1},
    {"F2", Down(0x71, 0x3C, 0), key::kF2},
    {"F3", Down(0x72, 0x3D, 0), key::kF3},
    {"F4", Down(0x73, 0x3E, 0), key::kF4},
    {"F5", Down(0x74, 0x3F, 0), key::kF5},
    {"F6", Down(0x75, 0x40, 0), key::kF6},
    {"F7", Down(0x76, 0x41, 0), key::kF7},
    {"F8", Down(0x77, 0x42, 0), key::kF8},
    {"F9", Down(0x78, 0x43, 0), key::kF9},
    {"F10", Down(0x79, 0x44, 0), key::kF10},
    {"F5 by its virtual key alone", Down(0x74, 0, 0), key::kF5},
    {"F11 (scan 0x57, buffer code 0x85)", Down(0x7A, 0x57, 0), key::kF11},
    {"F12 (scan 0x58, buffer code 0x86)", Down(0x7B, 0x58, 0), key::kF12},
    {"Shift+F1", Down(0x70, 0x3B, 0, state::kShift), key::ShiftF(1), kShift},
    {"Ctrl+F5 (the right Ctrl)", Down(0x74, 0x3F, 0, state::kRightCtrl), key::CtrlF(5), kCtrl},
    {"Alt+F12 (the right Alt)", Down(0x7B, 0x58, 0, state::kRightAlt), key::AltF(12), kAlt},
    {"Shift+Up: no code of its own, Shift held", Down(0x26, 0x48, 0, kGrey | state::kShift),
     key::kUp, kShift},
    {"Ctrl+Left", Down(0x25, 0x4B, 0, kGrey | state::kLeftCtrl), key::kCtrlLeft, kCtrl},
    {"Alt+Down", Down(0x28, 0x50, 0, kGrey | state::kLeftAlt), key::kAltDown, kAlt},
    {"Ctrl+Tab", Down(0x09, 0x0F, u'\t', state::kLeftCtrl), key::kCtrlTab, kCtrl},
    {"Ctrl+A", Down(0x41, 0x1E, 0x01, state::kLeftCtrl), key::Ctrl('a'), kCtrl},
    {"Ctrl+Z", Down(0x5A, 0x2C, 0x1A, state::kRightCtrl), key::Ctrl('z'), kCtrl},
    {"Alt+x", Down(0x58, 0x2D, u'x', state::kLeftAlt), key::Alt('x'), kAlt},
    {"Alt+Shift+X", Down(0x58, 0x2D, u'X', state::kLeftAlt | state::kShift), key::Alt('x'),
     kAlt | kShift},
    {"Alt+1", Down(0x31, 0x02, u'1', state::kRightAlt), key::Alt('1'), kAlt},
    {"Alt+minus: no code of its own, Alt held", Down(0xBD, 0x0C, u'-', state::kLeftAlt),
     CharKey('-'), kAlt},
    {"AltGr+q (@): the character alone",
     Down(0x51, 0x10, u'@', state::kRightAlt | state::kLeftCtrl), CharKey('@')},
    {"AltGr with Shift: Shift kept",
     Down(0xBF, 0x2B, u'|', state::kRightAlt | state::kLeftCtrl | state::kShift), CharKey('|'),
     kShift},
    {"Ctrl+Alt+Del: a named key keeps both",
     Down(0x2E, 0x53, 0, kGrey | state::kLeftCtrl | state::kLeftAlt), key::kAltDel, kCtrl | kAlt},
    {"the lock keys' states are no modifiers",
     Down(0x41, 0x1E, u'A',
          state::kShift | state::kNumLock | state::kCapsLock | state::kScrollLock),
     CharKey('A'), kShift},
    {"e acute: code page 437", Down(0x32, 0x03, u'\u00E9'), CharKey(0x82)},
    {"a typed character (VK_PACKET)", Down(0xE7, 0, u'\u00FC'), CharKey(0x81)},
    {"euro sign: no code page 437 code, '?' carrying it", Down(0x45, 0x12, u'\u20AC'),
     CharKey('?', U'\u20AC')},
    {"L with stroke (AltGr+l on a Polish keyboard)",
     Down(0x4C, 0x26, u'\u0141', state::kRightAlt | state::kLeftCtrl | state::kShift),
     CharKey('?', U'\u0141'), kShift},
    {"a question mark is its own character", Down(0xBF, 0x35, u'?', state::kShift), CharKey('?'),
     kShift},
    {"Ctrl+2 (NUL)", Down(0x32, 0x03, 0, state::kLeftCtrl), key::kCtrlAt, kCtrl},
    {"a release", Up(0x58, 0x2D, u'x'), std::nullopt},
    {"Shift alone", Down(0x10, 0x2A, 0, state::kShift), std::nullopt},
    {"Ctrl alone", Down(0x11, 0x1D, 0, state::kLeftCtrl), std::nullopt},
    {"Alt alone", Down(0x12, 0x38, 0, state::kLeftAlt), std::nullopt},
    {"right Shift by its own virtual key", Down(0xA1, 0x36, 0, state::kShift), std::nullopt},
    {"CapsLock", Down(0x14, 0x3A, 0), std::nullopt},
    {"Windows key", Down(0x5B, 0x5B, 0, kGrey), std::nullopt},
    {"Pause: no PC code", Down(0x13, 0x45, 0), std::nullopt},
    {"Ctrl with the menu key: no PC code, no character",
     Down(0x5D, 0x5D, 0, kGrey | state::kRightCtrl), std::nullopt},
    {"Ctrl+F13: no PC code, no character", Down(0x7C, 0x64, 0, state::kLeftCtrl), std::nullopt},
    {"Alt+keypad 1 of an Alt+number entry", Down(0x61, 0x4F, 0, state::kLeftAlt | state::kNumLock),
     std::nullopt},
    {"Alt released with the entry's character", Up(0x12, 0x38, u'\u00E9'), CharKey(0x82)},
    {"the entry's character comes with no modifiers", Up(0x12, 0x38, u'\u00E9', state::kShift),
     CharKey(0x82)},
};

TEST(ConsoleKey, EachEventGivesThePcKeyOfItsKeyWithTheModifiersHeld) {
  for (const Case& c : kCases) {
    // The key is read only when the row has one. Wrapping the event in std::optional gives both
    // branches a common type with std::nullopt.
    const std::optional<textwin::pc::Event> expected =
        c.key ? std::optional(textwin::pc::KeyEvent(*c.key, c.modifiers)) : std::nullopt;
    EXPECT_EQ(Describe(ConsoleKey(c.event)), Describe(expected)) << c.what;
  }
}

// Characters typed with neither virtual key nor scan code: the console's terminal form.
std::vector<ConsoleKeyEvent> TerminalForm(std::u16string_view text) {
  // Works on UTF-16 units, not characters: Up as ESC [ A becomes six records, and a character
  // outside the basic plane becomes four, a press and a release for each surrogate.
  std::vector<ConsoleKeyEvent> events;
  for (const char16_t ch : text) {
    events.push_back(Down(0, 0, ch));
    // The releases are sent as well, to check that they add no keys and do not break up a sequence
    // between its characters.
    events.push_back(Up(0, 0, ch));
  }
  return events;
}

// Takes the mapper by reference so that its state outlives the call: a test can go on with
// Timeout, Reset or another Map where these records stopped.
std::vector<textwin::pc::Event> MapAll(ConsoleKeyMapper& mapper,
                                       const std::vector<ConsoleKeyEvent>& events) {
  std::vector<textwin::pc::Event> out;
  for (const ConsoleKeyEvent& event : events) {
    mapper.Map(event, 0, out);
  }
  return out;
}

// For expectations with no modifiers held. Rows that expect one, such as Shift+Up, call KeyEvent
// with the mask instead.
std::vector<textwin::pc::Event> Keys(std::initializer_list<Key> keys) {
  std::vector<textwin::pc::Event> events;
  for (const Key k : keys) {
    events.push_back(textwin::pc::KeyEvent(k));
  }
  return events;
}

TEST(ConsoleKeyMapper, TerminalFormGoesThroughTheTerminalDecoder) {
  struct TerminalCase {
    const char* what;
    std::u16string text;
    std::vector<textwin::pc::Event> events;
  };
  // In the Shift+Up row the 2 is xterm's modifier parameter, one more than the modifier bits: 1 +
  // 1 for Shift.
  const TerminalCase cases[] = {
      {"letters", u"ab", Keys({CharKey('a'), CharKey('b')})},
      {"Up", u"\x1b[A", Keys({key::kUp})},
      {"Shift+Up, as xterm sends it", u"\x1b[1;2A", {textwin::pc::KeyEvent(key::kUp, kShift)}},
      {"F1", u"\x1bOP", Keys({key::kF1})},
      {"Alt+x", u"\x1bx", {textwin::pc::KeyEvent(key::Alt('x'), kAlt)}},
      {"e acute", u"\u00E9", Keys({CharKey(0x82)})},
      {"a character outside the basic plane: one key", u"\U0001F600x",
       Keys({CharKey('?', U'\U0001F600'), CharKey('x')})},
      {"a lone surrogate: U+FFFD", u"\xDC00x", Keys({CharKey('?', U'\uFFFD'), CharKey('x')})},
  };
  for (const TerminalCase& c : cases) {
    // A new mapper for each row, so that input left waiting by one cannot run into the next.
    ConsoleKeyMapper mapper;
    std::vector<textwin::pc::Event> events = MapAll(mapper, TerminalForm(c.text));
    // Brings out whatever the mapper still holds. Each of these texts is complete, so an
    // unfinished remainder would show up as an extra event.
    mapper.Timeout(events);
    EXPECT_EQ(Describe(events), Describe(c.events)) << c.what;
  }
}

TEST(ConsoleKeyMapper, ALoneEscapeOfTheTerminalFormWaitsForTheDelay) {
  ConsoleKeyMapper mapper(25);
  // ESC may be the start of a longer sequence, as in the rows for Up and Alt+x above, so no key
  // may come out yet.
  std::vector<textwin::pc::Event> events = MapAll(mapper, TerminalForm(u"\x1b"));
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(mapper.Pending());
  // The test calls Timeout itself instead of sleeping, so it does not depend on how long the delay
  // is.
  mapper.Timeout(events);
  EXPECT_EQ(Describe(events), Describe(Keys({key::kEscape})));

  // A key of the ordinary form ends what is pending first.
  events = MapAll(mapper, TerminalForm(u"\x1b"));
  // In the terminal form ESC and then a letter is Alt with that letter. This X comes in the
  // ordinary form, so the two must stay apart: Escape first, then X with only Shift held.
  mapper.Map(Down(0x58, 0x2D, u'X', state::kShift), 0, events);
  EXPECT_EQ(Describe(events), Describe({textwin::pc::KeyEvent(key::kEscape),
                                        textwin::pc::KeyEvent(CharKey('X'), kShift)}));

  // Forgotten by a reset.
  events = MapAll(mapper, TerminalForm(u"\x1b["));
  // After the reset even Timeout must add nothing: the unfinished ESC [ is dropped, not delivered
  // late as keys.
  mapper.Reset();
  EXPECT_FALSE(mapper.Pending());
  mapper.Timeout(events);
  EXPECT_TRUE(events.empty()) << Describe(events);
}

// Characters outside the basic plane come as two events (VK_PACKET, the high then the low
// surrogate): one key '?' carrying the character. A surrogate alone is '?' carrying U+FFFD.
TEST(ConsoleKeyMapper, SurrogatePairsAreOneKeyCarryingTheCharacter) {
  const Key grin = CharKey('?', U'\U0001F600');
  const Key broken = CharKey('?', U'\uFFFD');
  // The two halves combine as 0x10000 + (0xD83D - 0xD800) * 0x400 + (0xDE00 - 0xDC00) = 0x1F600.
  const ConsoleKeyEvent high = Down(0xE7, 0, 0xD83D);
  const ConsoleKeyEvent low = Down(0xE7, 0, 0xDE00);
  const ConsoleKeyEvent x = Down(0x58, 0x2D, u'x');
  struct SurrogateCase {
    const char* what;
    std::vector<ConsoleKeyEvent> events;
    std::vector<textwin::pc::Event> keys;
  };
  // A high surrogate waits for its partner across releases, but any other press, or the character
  // of an Alt+number entry, settles it as broken before its own key. In high, high, low the second
  // high settles the first and then pairs with the low, so three records give two keys.
  const SurrogateCase cases[] = {
      {"a pair", {high, low, Up(0xE7, 0, 0xDE00), x}, Keys({grin, CharKey('x')})},
      {"releases between the halves", {high, Up(0xE7, 0, 0xD83D), low}, Keys({grin})},
      {"the pair with Shift held",
       {Down(0xE7, 0, 0xD83D, state::kShift), Down(0xE7, 0, 0xDE00, state::kShift)},
       {textwin::pc::KeyEvent(grin, kShift)}},
      {"a low surrogate alone", {low, x}, Keys({broken, CharKey('x')})},
      {"a high surrogate that a letter follows", {high, x}, Keys({broken, CharKey('x')})},
      {"a high surrogate that a pair follows", {high, high, low}, Keys({broken, grin})},
      {"a high surrogate that Escape follows",
       {high, Down(0x1B, 0x01, 0x1B)},
       Keys({broken, key::kEscape})},
      {"a high surrogate that the Alt release of an Alt+number entry follows",
       {high, Up(0x12, 0x38, u'\u00E9')},
       Keys({broken, CharKey(0x82)})},
  };
  for (const SurrogateCase& c : cases) {
    ConsoleKeyMapper mapper;
    // Timeout is not called here, so every expected key has to come out of Map itself.
    EXPECT_EQ(Describe(MapAll(mapper, c.events)), Describe(c.keys)) << c.what;
  }
}

}  // namespace
}  // namespace textwin::host
