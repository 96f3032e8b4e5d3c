#include "textwin/pc/cp437.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace textwin::pc {
namespace {

// Decodes text as exactly one well-formed UTF-8 character; nullopt otherwise.
std::optional<char32_t> DecodeOne(std::string_view text) {
  if (text.empty()) {
    return std::nullopt;
  }
  const auto lead = static_cast<uint8_t>(text[0]);
  size_t length = 0;
  char32_t value = 0;
  if (lead < 0x80) {
    length = 1;
    value = lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
  } else {
    return std::nullopt;
  }
  if (text.size() != length) {
    return std::nullopt;
  }
  for (size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<uint8_t>(text[i]);
    if ((byte & 0xC0) != 0x80) {
      return std::nullopt;
    }
    value = (value << 6) | (byte & 0x3F);
  }
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return std::nullopt;
  }
  return value;
}

TEST(Cp437, SpotChecks) {
  struct Case {
    uint8_t code;
    std::string_view utf8;
  };
  const Case cases[] = {
      {0x00, " "}, {0x01, "☺"}, {0x02, "☻"}, {0x07, "•"}, {0x0A, "◙"}, {0x0D, "♪"},
      {0x1A, "→"}, {0x1B, "←"}, {0x1F, "▼"}, {0x20, " "}, {0x41, "A"}, {0x7E, "~"},
      {0x7F, "⌂"}, {0x80, "Ç"}, {0x9E, "₧"}, {0xB0, "░"}, {0xB3, "│"}, {0xBA, "║"},
      {0xBB, "╗"}, {0xC4, "─"}, {0xC9, "╔"}, {0xCD, "═"}, {0xDB, "█"}, {0xDF, "▀"},
      {0xE1, "ß"}, {0xE6, "µ"}, {0xF9, "∙"}, {0xFA, "·"}, {0xFE, "■"}, {0xFF, " "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "code 0x" << std::hex << int{c.code});
    EXPECT_EQ(Cp437ToUtf8(c.code), c.utf8);
  }
}

// Every code is one valid UTF-8 character that Cp437ToUnicode agrees with; all differ
// except the two that show as a blank; every code but those two comes back from its glyph.
TEST(Cp437, AllCodesAreDistinctValidCharacters) {
  std::set<char32_t> seen;
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(testing::Message() << "code 0x" << std::hex << code);
    const auto byte = static_cast<uint8_t>(code);
    const std::optional<char32_t> decoded = DecodeOne(Cp437ToUtf8(byte));
    ASSERT_TRUE(decoded.has_value()) << "not one UTF-8 character";
    EXPECT_EQ(*decoded, Cp437ToUnicode(byte));
    if (code == 0x00 || code == 0xFF) {
      EXPECT_EQ(*decoded, U' ');
      continue;
    }
    EXPECT_GE(*decoded, U' ') << "a control character would act on the terminal";
    EXPECT_NE(*decoded, U'\x7F');
    EXPECT_TRUE(seen.insert(*decoded).second) << "glyph shared with another code";
    EXPECT_EQ(UnicodeToCp437(*decoded), byte);
  }
  EXPECT_EQ(seen.size(), 254U);
}

TEST(Cp437, CharactersWithoutACode) {
  EXPECT_EQ(UnicodeToCp437(U'\u00A0'), uint8_t{0xFF});  // no-break space
  EXPECT_EQ(UnicodeToCp437(U' '), uint8_t{0x20});
  EXPECT_EQ(UnicodeToCp437(U'\t'), uint8_t{0x09});  // ASCII is itself
  EXPECT_EQ(UnicodeToCp437(U'€'), std::nullopt);
  EXPECT_EQ(UnicodeToCp437(U'中'), std::nullopt);
  EXPECT_EQ(UnicodeToCp437(U'\U0001F600'), std::nullopt);
}

// The bytes of text as hex, for failure messages.
std::string Hex(std::string_view text) {
  std::string out;
  for (const char c : text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const auto byte = static_cast<uint8_t>(c);
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0F];
    out += ' ';
  }
  return out;
}

TEST(Cp437, Utf8TextToCodes) {
  struct Case {
    std::string_view utf8;
    std::string_view codes;
  };
  const Case cases[] = {
      // ASCII, control characters included, is itself.
      {"", ""},
      {"Hello, world!", "Hello, world!"},
      {"\t\r\n\x1B", "\t\r\n\x1B"},
      // Latin-1 letters and signs the code page has.
      {"café", "caf\x82"},
      {"Grüß", "Gr\x81\xE1"},
      {"Señor Ñu", "Se\xA4or \xA5u"},
      {"ÄÖÜäöüÿÉ", "\x8E\x99\x9A\x84\x94\x81\x98\x90"},
      {"½ ° ± µ ¿ « »", "\xAB \xF8 \xF1 \xE6 \xA8 \xAE \xAF"},
      {"\u00A0", "\xFF"},  // no-break space
      // Box drawing, shades and the PC's glyphs for the low codes.
      {"┌─┐│└┘", "\xDA\xC4\xBF\xB3\xC0\xD9"},
      {"╔═╗║╚╝", "\xC9\xCD\xBB\xBA\xC8\xBC"},
      {"░▒▓█▀▄", "\xB0\xB1\xB2\xDB\xDF\xDC"},
      {"☺♥→◄", "\x01\x03\x1A\x11"},
      {"π Σ ∞ √", "\xE3 \xE4 \xEC \xFB"},
      // Characters the code page lacks: one '?' each, whatever their length.
      {"café €", "caf\x82 ?"},
      {"“quoted”", "?quoted?"},
      {"中文", "??"},
      {"β", "?"},
      {"😀!", "?!"},
      {"e\u0301", "e?"},  // a combining accent has no code of its own
      // Malformed bytes: each byte that cannot start or continue a character is one '?'.
      {"\x80", "?"},
      {"a\x80z", "a?z"},
      {"\xBF\xBF", "??"},
      {"\xC0\xAF", "??"},            // overlong '/'
      {"\xC1\xBF", "??"},            // overlong DEL
      {"\xE0\x80\xAF", "???"},       // overlong, three bytes
      {"\xE0\x9F\xBF", "???"},       // the longest overlong form of three bytes (U+07FF)
      {"\xF0\x80\x80\xAF", "????"},  // overlong, four bytes
      {"\xED\xA0\x80", "???"},       // a surrogate
      {"\xF4\x90\x80\x80", "????"},  // past U+10FFFF
      {"\xF5\x80", "??"},
      {"\xFE\xFF", "??"},
      // Sequences cut short: one '?' for what was started; the next byte stands on its own.
      {"\xC3", "?"},
      {"caf\xC3", "caf?"},
      {"\xC3 ", "? "},
      {"\xE2\x82", "?"},  // the euro sign without its last byte
      {"\xE2\x82x", "?x"},
      {"\xF0\x9F\x98", "?"},          // an emoji without its last byte
      {"\xE2\x94\xC3\xA9", "?\x82"},  // a box corner cut short, then é
      {"\xC3\xC3\xA9", "?\x82"},
      // A complete character, then a continuation byte that belongs to nothing.
      {"\xC3\xA9\x80", "\x82?"},
      {"\xE2\x94\x80\x80z", "\xC4?z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "UTF-8 " << Hex(c.utf8));
    EXPECT_EQ(Hex(Utf8ToCp437(c.utf8)), Hex(c.codes));
    // None of the texts holds a '?' of its own: each '?' is a replacement.
    EXPECT_EQ(ConvertsToCp437(c.utf8), c.codes.find(kCp437Replacement) == std::string_view::npos);
  }
}

// A '?' of the text's own converts to itself, like any character the code page has.
TEST(Cp437, AQuestionMarkOfTheTextConvertsExactly) {
  EXPECT_TRUE(ConvertsToCp437("Delete «Café menu.txt»?"));
  EXPECT_FALSE(ConvertsToCp437("Delete “Café menu.txt”?"));
}

// Every code's glyph converts back to the code, but for the two shown as a blank (0x00 and
// 0xFF), whose glyph is the space: text read off the screen converts back to its bytes.
TEST(Cp437, EveryGlyphConvertsBack) {
  for (int code = 0x01; code <= 0xFE; ++code) {
    SCOPED_TRACE(testing::Message() << "code 0x" << std::hex << code);
    const auto byte = static_cast<uint8_t>(code);
    EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(byte)), std::string(1, static_cast<char>(byte)));
  }
}

}  // namespace
}  // namespace textwin::pc
