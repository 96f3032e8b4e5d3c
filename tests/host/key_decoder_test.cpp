/*
 * Feeds byte sequences to the key decoder and compares the PC keys that come out, character codes
 * or extended scan codes, with tables of expected keys. Most tests turn a string into steps of one
 * byte and a gap in milliseconds, run them through a new decoder and end with a timeout, which
 * settles a sequence left open. The gaps are plain numbers, so no test here sleeps or reads a
 * clock, and the edge of the escape delay can be checked to the millisecond. Where the state
 * between two bytes matters, a test drives a decoder directly and asks whether it is pending.
 */
#include "host/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace host {
namespace {

using pc::CharKey;
using pc::ExtendedKey;
using pc::Key;

// Makes failure messages readable, in decimal: an extended 0x48 followed by 'x' reads "ext:72 120
// ". Each key ends with a space, so the "want" that follows "got" in the messages stays apart from
// the last key.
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

// A gap of 0 is within any delay, even a delay of 0, so timing plays no part in a burst. The cast
// keeps bytes above 0x7F as they are where char is signed: 0xC3 stays 0xC3.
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
  // A new decoder for each call, so nothing left pending by one case can reach the next.
  KeyDecoder decoder(delay);
  std::vector<Key> keys;
  for (const Step& step : steps) {
    decoder.Feed(step.byte, step.ms, keys);
  }
  // Some input has a meaning only once nothing follows it: ESC [ could begin an arrow key, and
  // becomes Alt+[ only here. After the timeout the decoder must hold nothing back.
  if (timeout) {
    decoder.Timeout(keys);
    EXPECT_FALSE(decoder.Pending());
  }
  return keys;
}

// F1 to F10 have consecutive scan codes, so F10 is 0x3B + 9 = 0x44. F11 and F12 do not continue
// the run; the tables give them as 0x85 and 0x86.
constexpr uint8_t kF1 = 0x3B;
// The scan code expected for a sequence that is unknown or broken off. It differs from the NUL
// byte's key, which has scan code 3.
constexpr uint8_t kUnknown = 0;

// The bytes are a std::string rather than a C string so that a case can hold a NUL byte; built
// from the literal "\0" it would be empty.
struct Case {
  const char* what;
  std::string bytes;
  std::vector<Key> keys;
};

TEST(KeyDecoder, SequencesAsOneBurst) {
  // Some literals are split after \x1b because a hex escape takes in every hex digit after it:
  // "\x1ba" would be one escape, not ESC and 'a'. The x after each unknown sequence shows where
  // swallowing stops: one key for the whole sequence, then the x by itself. A byte that breaks off
  // a sequence or a character is not lost either: ESC [ 1 and Enter give the unknown key and then
  // Enter.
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
      {"modified keys: the key",
       "\x1b[1;5A\x1b[1;2P\x1b[3;5~\x1b[5;3~\x1b[2$\x1b[11^",
       {ExtendedKey(0x48), ExtendedKey(kF1), ExtendedKey(0x53), ExtendedKey(0x49),
        ExtendedKey(0x52), ExtendedKey(kF1)}},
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
      {"Alt+Escape, then a key", "\x1b\x1b[A", {CharKey(27), ExtendedKey(0x48)}},
      {"unknown: swallowed whole",
       "\x1b[99~x\x1b[<0;3;4Mx\x1b[1;5Qx\x1b[?1;2cx\x1bO5Zx",
       {ExtendedKey(kUnknown), CharKey('x'), ExtendedKey(kUnknown), CharKey('x'),
        ExtendedKey(kF1 + 1), CharKey('x'), ExtendedKey(kUnknown), CharKey('x'),
        ExtendedKey(kUnknown), CharKey('x')}},
      {"unknown: very long",
       "\x1b[" + std::string(100, '1') + "~x",
       {ExtendedKey(kUnknown), CharKey('x')}},
      {"unknown: Linux form", "\x1b[[Zx", {ExtendedKey(kUnknown), CharKey('x')}},
      {"broken off by a control byte", "\x1b[1\r", {ExtendedKey(kUnknown), CharKey(13)}},
      {"broken off by Escape", "\x1b[1\x1b[B", {ExtendedKey(kUnknown), ExtendedKey(0x50)}},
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
    // EXPECT rather than ASSERT, so a failing case does not keep the later ones from running.
    EXPECT_EQ(keys, c.keys) << "got " << Describe(keys) << "want " << Describe(c.keys);
  }
}

// rxvt ends modified editing and function keys with '@' (Ctrl+Shift): the key as with '~',
// and the bytes after it start afresh.
TEST(KeyDecoder, RxvtKeysEndingInAtSign) {
  // What follows each '@' checks that the sequence ended there: in ESC [ 2 @ x the 2 gives Insert,
  // and the x must come out as a letter, neither swallowed nor taken as part of the sequence.
  const Case cases[] = {
      {"Insert, then a letter", "\x1b[2@x", {ExtendedKey(0x52), CharKey('x')}},
      {"Delete, then an arrow", "\x1b[3@\x1b[A", {ExtendedKey(0x53), ExtendedKey(0x48)}},
      {"PgUp PgDn", "\x1b[5@\x1b[6@", {ExtendedKey(0x49), ExtendedKey(0x51)}},
      {"Home End", "\x1b[7@\x1b[8@", {ExtendedKey(0x47), ExtendedKey(0x4F)}},
      {"F1, F10, F12, then Enter",
       "\x1b[11@\x1b[21@\x1b[24@\r",
       {ExtendedKey(kF1), ExtendedKey(kF1 + 9), ExtendedKey(0x86), CharKey(13)}},
      {"an unknown number, then a letter", "\x1b[99@y", {ExtendedKey(kUnknown), CharKey('y')}},
      {"then a lone Escape", "\x1b[2@\x1b", {ExtendedKey(0x52), CharKey(27)}},
      {"then UTF-8", "\x1b[3@\xC3\xA9", {ExtendedKey(0x53), CharKey(0x82)}},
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
  // A valid character without a glyph and a broken one both give '?', so the number of keys is
  // what counts: the overlong E0 80 AF is one '?', not three. The lowest valid form is E0 A0 80,
  // since 0x20 << 6 = 0x800; a second byte below A0 would encode a smaller value, which has a
  // shorter form.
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
  // The table cannot show that the decoder waits, because Decode ends each case with a timeout.
  // Here two of three bytes are in, and no '?' may have come out yet.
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
      // The scan code is the row's first code plus the place in the row: 'e' is 0x10 + 2 = 0x12,
      // 'm' is 0x2C + 6 = 0x32.
      table.emplace_back(keys[i], static_cast<uint8_t>(first + i));
    }
  }
  table.emplace_back('0', 0x81);
  // 10 + 9 + 7 letters, 9 digits and the 0: a key left out of a row would otherwise go untested
  // without notice.
  ASSERT_EQ(table.size(), 36U);
  for (const auto& [key, scan] : table) {
    std::vector<char> typed = {key};
    if (key >= 'a' && key <= 'z') {
      // Upper case must give the same scan code, since the code names the key and not the
      // character. Digits are typed in one form only.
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
  // A gap equal to the delay still counts as within it; only a longer one splits the two bytes.
  // With a delay of 25, a gap of 25 gives Alt+A and 26 gives Escape and 'a'. A delay of 0 still
  // joins bytes that come with no gap.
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
  // The index of the late byte in the case at the same place in the table above, so the two arrays
  // must be kept in step. The first two cases have the same bytes and differ only here: a late '['
  // leaves a lone Escape, while a late 'A' leaves ESC [, which is Alt+[.
  const int late_at[] = {1, 2, 3, 1};
  // The shortest gap that is too long for the default delay, which Decode uses here.
  const int late = kDefaultEscapeDelayMs + 1;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    std::vector<Step> steps = Burst(c.bytes);
    // Only this byte is late; those after it follow at once. In the first case 'A' comes right
    // after '[', yet both are plain characters because the Escape has already been given out.
    steps[late_at[i]].ms = late;
    const std::vector<Key> keys = Decode(steps);
    EXPECT_EQ(keys, c.keys) << "got " << Describe(keys);
  }
}

TEST(KeyDecoder, PendingUntilTheKeyIsComplete) {
  KeyDecoder decoder;
  // Feed adds to this list and does not clear it, so at the end it holds the keys of both
  // sequences.
  std::vector<Key> keys;
  EXPECT_FALSE(decoder.Pending());
  for (const char c : std::string_view("\x1b[1;5")) {
    decoder.Feed(static_cast<uint8_t>(c), 0, keys);
    EXPECT_TRUE(decoder.Pending());
  }
  decoder.Feed('A', 0, keys);
  EXPECT_FALSE(decoder.Pending());
  // E2 94 82 is U+2502, the single vertical line, which has the code 0xB3. The decoder must stay
  // pending after the first and the second byte and be done at the third, with no timeout needed.
  decoder.Feed(0xE2, 0, keys);
  EXPECT_TRUE(decoder.Pending());
  decoder.Feed(0x94, 0, keys);
  EXPECT_TRUE(decoder.Pending());
  decoder.Feed(0x82, 0, keys);
  EXPECT_FALSE(decoder.Pending());
  EXPECT_EQ(keys, (std::vector<Key>{ExtendedKey(0x48), CharKey(0xB3)}));
  decoder.Timeout(keys);  // nothing pending: nothing added
  EXPECT_EQ(keys.size(), 2U);
}

TEST(KeyDecoder, EscapeDelayFromEnvironment) {
  struct EnvCase {
    const char* value;
    int ms;
  };
  // A null value stands for an unset variable. The whole value must be digits: "12ms" and " 12"
  // give the default, not 12, and so do a negative number and one too large to hold. 0 is a valid
  // delay and must not be taken for a missing one.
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
      {"99999999999999999999", 25},
  };
  for (const EnvCase& c : cases) {
    SCOPED_TRACE(c.value == nullptr ? "unset" : c.value);
    EXPECT_EQ(EscapeDelayFromEnvironment(c.value), c.ms);
  }
  EXPECT_EQ(KeyDecoder(40).escape_delay_ms(), 40);
  EXPECT_EQ(KeyDecoder().escape_delay_ms(), kDefaultEscapeDelayMs);
}

}  // namespace
}  // namespace host
