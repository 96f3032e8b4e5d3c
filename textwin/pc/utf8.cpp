/*
 * Converts between code points and UTF-8, and from UTF-8 to UTF-16. Decoding rests on
 * FirstUtf8Char, which uses LeadOf to learn how long a sequence should be and which second bytes
 * it allows. DecodeUtf8 repeats that over the whole text, and Utf8ToUtf16 re-encodes its result.
 */
#include "textwin/pc/utf8.h"

#include <cstdint>

namespace textwin::pc {
namespace {

// The lengths and second-byte ranges of well-formed UTF-8 sequences by lead byte (no overlong
// forms, no surrogates, nothing past U+10FFFF); length 0: the byte starts no sequence.
struct Lead {
  std::size_t length;
  uint8_t second_low;
  uint8_t second_high;
  char32_t bits;
};

Lead LeadOf(uint8_t byte) {
  if (byte < 0x80) {
    return {1, 0, 0, byte};
  }
  if (byte >= 0xC2 && byte <= 0xDF) {
    return {2, 0x80, 0xBF, char32_t{byte} & 0x1F};
  }
  if (byte >= 0xE0 && byte <= 0xEF) {
    // After E0 a second byte below A0 would give a value under 0x800, which is overlong; after ED
    // one above 9F would give a surrogate.
    const uint8_t low = byte == 0xE0 ? 0xA0 : 0x80;
    const uint8_t high = byte == 0xED ? 0x9F : 0xBF;
    return {3, low, high, char32_t{byte} & 0x0F};
  }
  if (byte >= 0xF0 && byte <= 0xF4) {
    // F0 needs at least 90 to reach 0x10000, and F4 at most 8F to stay within U+10FFFF.
    const uint8_t low = byte == 0xF0 ? 0x90 : 0x80;
    const uint8_t high = byte == 0xF4 ? 0x8F : 0xBF;
    return {4, low, high, char32_t{byte} & 0x07};
  }
  return {0, 0, 0, 0};
}

}  // namespace

void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

std::string Utf8(char32_t ch) {
  std::string out;
  AppendUtf8(out, ch);
  return out;
}

Utf8Char FirstUtf8Char(std::string_view text) {
  const Lead lead = LeadOf(static_cast<uint8_t>(text[0]));
  // The default result is one invalid byte, so a caller removing length bytes still moves on.
  if (lead.length == 0) {
    return {};
  }
  // Takes continuation bytes while they can still make a valid sequence; a byte that cannot
  // is left for the next character.
  char32_t ch = lead.bits;
  std::size_t taken = 1;
  while (taken < lead.length && taken < text.size()) {
    const auto byte = static_cast<uint8_t>(text[taken]);
    const uint8_t low = taken == 1 ? lead.second_low : 0x80;
    const uint8_t high = taken == 1 ? lead.second_high : 0xBF;
    if (byte < low || byte > high) {
      break;
    }
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    ch = (ch << 6) | (byte & 0x3F);
    ++taken;
  }
  // Cut short by the end of the text or an unfit byte: E2 82 41 gives one invalid piece of length
  // 2, and 41 is decoded next.
  if (taken < lead.length) {
    return {kReplacementCharacter, taken, false};
  }
  return {ch, taken, true};
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const Utf8Char next = FirstUtf8Char(text);
    out += next.ch;
    text.remove_prefix(next.length);
  }
  return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (const char32_t ch : DecodeUtf8(text)) {
    if (ch < 0x10000) {
      out += static_cast<char16_t>(ch);
    } else {
      // Beyond 16 bits a character becomes a surrogate pair: U+1F600 leaves 0xF600, which splits
      // into D83D and DE00.
      out += static_cast<char16_t>(0xD800 + ((ch - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((ch - 0x10000) & 0x3FF));
    }
  }
  return out;
}

}  // namespace textwin::pc
