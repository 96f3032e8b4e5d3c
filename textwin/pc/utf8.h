// UTF-8, the text of every edge of the machine (terminals, files, the typed calls), and UTF-16,
// the Windows console's: one encoder and one decoder for the whole program.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace textwin::pc {

// The replacement character, for what is not well-formed UTF-8.
inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// Appends the UTF-8 bytes of ch (a Unicode scalar value) to out.
void AppendUtf8(std::string& out, char32_t ch);
std::string Utf8(char32_t ch);

// The first character of text, which must not be empty: its value and the bytes it takes.
// A malformed piece (a stray continuation byte, a byte that never starts a character, an
// overlong form, a surrogate, a sequence cut short) is one piece, not valid, for the longest
// start of a sequence that could have been valid (at least one byte).
struct Utf8Char {
  char32_t ch = kReplacementCharacter;
  std::size_t length = 1;
  bool valid = false;
};
Utf8Char FirstUtf8Char(std::string_view text);

// The characters of UTF-8 text, each malformed piece as kReplacementCharacter.
std::u32string DecodeUtf8(std::string_view text);
// The same text as UTF-16.
std::u16string Utf8ToUtf16(std::string_view text);

}  // namespace textwin::pc
