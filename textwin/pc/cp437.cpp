/*
 * Maps between code page 437 and Unicode from one glyph table, whose code points are worked out at
 * compile time, so both directions agree. UnicodeToCp437 decides what a character becomes;
 * Utf8ToCp437 and ConvertsToCp437 walk text the same way on top of it, one replacing what does not
 * fit and the other reporting it. PlainConsoleText goes the other way, from bytes to UTF-8.
 */
#include "textwin/pc/cp437.h"

#include <array>

#include "textwin/pc/utf8.h"

namespace textwin::pc {
namespace {

// The glyph of every code, sixteen to a line. 0x00 and 0xFF show as a blank.
constexpr std::array<std::string_view, 256> kGlyphs = {
    " ", "☺", "☻",  "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀",  "♪", "♫", "☼",  // 0x00
    "►", "◄", "↕",  "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟",  "↔", "▲", "▼",  // 0x10
    " ", "!", "\"", "#", "$", "%", "&", "'", "(", ")", "*", "+", ",",  "-", ".", "/",  // 0x20
    "0", "1", "2",  "3", "4", "5", "6", "7", "8", "9", ":", ";", "<",  "=", ">", "?",  // 0x30
    "@", "A", "B",  "C", "D", "E", "F", "G", "H", "I", "J", "K", "L",  "M", "N", "O",  // 0x40
    "P", "Q", "R",  "S", "T", "U", "V", "W", "X", "Y", "Z", "[", "\\", "]", "^", "_",  // 0x50
    "`", "a", "b",  "c", "d", "e", "f", "g", "h", "i", "j", "k", "l",  "m", "n", "o",  // 0x60
    "p", "q", "r",  "s", "t", "u", "v", "w", "x", "y", "z", "{", "|",  "}", "~", "⌂",  // 0x70
    "Ç", "ü", "é",  "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î",  "ì", "Ä", "Å",  // 0x80
    "É", "æ", "Æ",  "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£",  "¥", "₧", "ƒ",  // 0x90
    "á", "í", "ó",  "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼",  "¡", "«", "»",  // 0xA0
    "░", "▒", "▓",  "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝",  "╜", "╛", "┐",  // 0xB0
    "└", "┴", "┬",  "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠",  "═", "╬", "╧",  // 0xC0
    "╨", "╤", "╥",  "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄",  "▌", "▐", "▀",  // 0xD0
    "α", "ß", "Γ",  "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞",  "φ", "ε", "∩",  // 0xE0
    "≡", "±", "≥",  "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ",  "²", "■", " ",  // 0xF0
};

// Decodes one well-formed UTF-8 character (the table holds nothing else).
constexpr char32_t Decode(std::string_view text) {
  // The cast through uint8_t comes first: where char is signed, 0xE2 would otherwise widen to
  // 0xFFFFFFE2.
  const auto byte = [&](size_t i) { return static_cast<char32_t>(static_cast<uint8_t>(text[i])); };
  switch (text.size()) {
    case 1:
      return byte(0);
    case 2:
      // For example "é" is 0xC3 0xA9: 0x03 shifted by 6 is 0xC0, and with 0x29 that makes 0xE9.
      return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    case 3:
      return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    default:
      return ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) |
             (byte(3) & 0x3F);
  }
}

constexpr std::array<char32_t, 256> MakeCodePoints() {
  std::array<char32_t, 256> points{};
  for (size_t i = 0; i < points.size(); ++i) {
    points[i] = Decode(kGlyphs[i]);
  }
  return points;
}

constexpr std::array<char32_t, 256> kCodePoints = MakeCodePoints();

}  // namespace

std::string_view Cp437ToUtf8(uint8_t code) {
  return kGlyphs[code];
}

char32_t Cp437ToUnicode(uint8_t code) {
  return kCodePoints[code];
}

std::optional<uint8_t> UnicodeToCp437(char32_t ch) {
  // ASCII is settled before the search, because the table holds PC glyphs at 0x01-0x1F and 0x7F: a
  // tab stays 0x09 instead of being looked up and not found.
  if (ch < 0x80) {
    return static_cast<uint8_t>(ch);
  }
  if (ch == 0xA0) {  // no-break space: the code 0xFF stands for it
    return uint8_t{0xFF};
  }
  // The blanks at both ends, 0x00 and 0xFF, are left out. Glyphs in the control range are found
  // too: U+263A gives 0x01 and U+2302 gives 0x7F.
  for (int code = 0x01; code <= 0xFE; ++code) {
    if (kCodePoints[code] == ch) {
      return static_cast<uint8_t>(code);
    }
  }
  return std::nullopt;
}

std::string Utf8ToCp437(std::string_view utf8) {
  std::string bytes;
  // Each character takes at least one byte of UTF-8 and gives exactly one here, so the input's
  // size is enough.
  bytes.reserve(utf8.size());
  while (!utf8.empty()) {
    const Utf8Char next = FirstUtf8Char(utf8);
    bytes += next.valid ? static_cast<char>(UnicodeToCp437(next.ch).value_or(kCp437Replacement))
                        : kCp437Replacement;
    utf8.remove_prefix(next.length);
  }
  return bytes;
}

bool ConvertsToCp437(std::string_view utf8) {
  while (!utf8.empty()) {
    const Utf8Char next = FirstUtf8Char(utf8);
    // The optional itself is tested, not the code in it, so U+0000, whose code is 0, still
    // converts. Empty text converts as well.
    if (!next.valid || !UnicodeToCp437(next.ch)) {
      return false;
    }
    utf8.remove_prefix(next.length);
  }
  return true;
}

std::string PlainConsoleText(std::string_view bytes) {
  std::string text;
  for (const char c : bytes) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte == '\r' || byte == '\a') {
      continue;
    }
    if (byte == '\n' || byte == '\b' || byte == '\t' || (byte >= 0x20 && byte < 0x7F)) {
      text += c;
    } else {
      // Escape lands here too and becomes a visible arrow, so "A\r\n" followed by 0x1B gives "A",
      // a line feed and "←". 0x7F shows as its glyph, 0x00 as a space.
      text += Cp437ToUtf8(byte);
    }
  }
  return text;
}

}  // namespace textwin::pc
