// Code page 437: the glyph a PC shows for each of the 256 character codes, as Unicode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace textwin::pc {

// UTF-8 text of the glyph a PC shows for code (0x00 and 0xFF: a blank; 0x01-0x1F, 0x7F: PC
// glyphs, not control characters).
std::string_view Cp437ToUtf8(uint8_t code);
char32_t Cp437ToUnicode(uint8_t code);
// The code whose glyph is this character, if any (for keys typed as UTF-8). ASCII maps to
// itself; the blank maps to 0x20 and the no-break space to 0xFF.
std::optional<uint8_t> UnicodeToCp437(char32_t ch);
// What a character the code page lacks, or a malformed piece of UTF-8, becomes.
inline constexpr char kCp437Replacement = '?';
// UTF-8 text as code page 437 bytes, one byte a character: a character the code page lacks
// becomes kCp437Replacement, and so does each malformed piece (a stray continuation byte, a
// byte that never starts a character, an overlong form, a surrogate, a sequence cut short: one
// replacement for the longest start of a sequence that could have been valid).
std::string Utf8ToCp437(std::string_view utf8);
// Whether Utf8ToCp437 gives every character of utf8 its own code: the text is well-formed and
// the code page has each of its characters (a '?' that was in the text is its own code).
bool ConvertsToCp437(std::string_view utf8);

// Console bytes as plain UTF-8 text: CR dropped (LF ends the line), the bell left out (it
// rings), backspace and tab kept, printable ASCII as it is, every other byte as its glyph.
std::string PlainConsoleText(std::string_view bytes);

}  // namespace textwin::pc
