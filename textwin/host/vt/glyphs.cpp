#include "textwin/host/vt/glyphs.h"

#include <cstddef>

#include "textwin/pc/cp437.h"

namespace textwin::host {
namespace {

// Sixteen codes a row, from 0x00 to 0xF0: `ascii`, each code's ASCII look; `lines`, the VT100
// line-drawing letter of each line or corner (j ┘, k ┐, l ┌, m └, n ┼, q ─, t ├, u ┤, v ┴,
// w ┬, x │), a blank for a code that is none. Above each row, the code page's glyphs of its
// codes, column for column ("·" for the blanks 0x00 and 0xFF).
struct Row {
  std::string_view ascii;
  std::string_view lines;
};

constexpr std::array<Row, 16> kRows = {{
    //  ·☺☻♥♦♣♠•◘○◙♂♀♪♫☼
    {" oo*+**o#o#*****", "                "},  // 0x00
    //  ►◄↕‼¶§▬↨↑↓→←∟↔▲▼
    {"><|!PS-|^v><L-^v", "                "},  // 0x10
    //   !"#$%&'()*+,-./
    {" !\"#$%&'()*+,-./", "                "},  // 0x20
    //  0123456789:;<=>?
    {"0123456789:;<=>?", "                "},  // 0x30
    //  @ABCDEFGHIJKLMNO
    {"@ABCDEFGHIJKLMNO", "                "},  // 0x40
    //  PQRSTUVWXYZ[\]^_
    {"PQRSTUVWXYZ[\\]^_", "                "},  // 0x50
    //  `abcdefghijklmno
    {"`abcdefghijklmno", "                "},  // 0x60
    //  pqrstuvwxyz{|}~⌂
    {"pqrstuvwxyz{|}~^", "                "},  // 0x70
    //  ÇüéâäàåçêëèïîìÄÅ
    {"CueaaaaceeeiiiAA", "                "},  // 0x80
    //  ÉæÆôöòûùÿÖÜ¢£¥₧ƒ
    {"EaAooouuyOUcLYPf", "                "},  // 0x90
    //  áíóúñÑªº¿⌐¬½¼¡«»
    {"aiounNao?--%%!<>", "                "},  // 0xA0
    //  ░▒▓│┤╡╢╖╕╣║╗╝╜╛┐
    {":%#|++++++|+++++", "   xuuukkuxkjjjk"},  // 0xB0
    //  └┴┬├─┼╞╟╚╔╩╦╠═╬╧
    {"++++-++++++++-++", "mvwtqnttmlvwtqnv"},  // 0xC0
    //  ╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀
    {"+++++++++++#####", "vwwmmllnnjl     "},  // 0xD0
    //  αßΓπΣσµτΦΘΩδ∞φε∩
    {"aBGpSsutFOOd8fen", "                "},  // 0xE0
    //  ≡±≥≤⌠⌡÷≈°∙·√ⁿ²■·
    {"=+><()/~'..vn2# ", "                "},  // 0xF0
}};

// The table's own rules: sixteen codes a row, printable ASCII looks, only the eleven letters,
// and every line or corner looks like one in ASCII.
constexpr bool WellFormed() {
  constexpr std::string_view kLetters = " jklmnqtuvwx";
  for (const Row& row : kRows) {
    if (row.ascii.size() != 16 || row.lines.size() != 16) {
      return false;
    }
    for (std::size_t i = 0; i < 16; ++i) {
      if (row.ascii[i] < 0x20 || row.ascii[i] > 0x7E ||
          kLetters.find(row.lines[i]) == std::string_view::npos ||
          (row.lines[i] != ' ' &&
           std::string_view("+-|").find(row.ascii[i]) == std::string_view::npos)) {
        return false;
      }
    }
  }
  return true;
}
static_assert(WellFormed());

Glyph GlyphOfText(std::string_view text, bool line_drawing) {
  Glyph glyph;
  glyph.size = static_cast<uint8_t>(text.copy(glyph.bytes.data(), glyph.bytes.size()));
  glyph.line_drawing = line_drawing;
  return glyph;
}

// What the terminal wants sent for a VT100 letter while its line-drawing set is in force, from
// acsc's pairs (the letter, then that character); 0 where acsc does not map it to a printable
// character.
char LineDrawingCharacter(std::string_view acsc, char letter) {
  for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) {
    if (acsc[i] == letter) {
      const auto mapped = static_cast<unsigned char>(acsc[i + 1]);
      return mapped < 0x20 || mapped == 0x7F ? '\0' : acsc[i + 1];
    }
  }
  return '\0';
}

// The codeset a locale names ("en_US.UTF-8@euro": "utf8"), lower case without hyphens; empty
// where it names none.
std::string CodesetOf(std::string_view locale) {
  const std::size_t dot = locale.find('.');
  if (dot == std::string_view::npos) {
    return {};
  }
  const std::string_view codeset = locale.substr(dot + 1, locale.find('@', dot) - dot - 1);
  std::string normal;
  for (const char c : codeset) {
    if (c != '-') {
      normal += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
  }
  return normal;
}

}  // namespace

GlyphSet GlyphSetFromEnvironment(const char* textwin_glyphs, const char* lc_all,
                                 const char* lc_ctype, const char* lang) {
  if (textwin_glyphs != nullptr) {
    const std::string_view choice = textwin_glyphs;
    if (choice == "utf8") {
      return GlyphSet::kUtf8;
    }
    if (choice == "acs") {
      return GlyphSet::kLineDrawing;
    }
    if (choice == "ascii") {
      return GlyphSet::kAscii;
    }
  }
  for (const char* locale : {lc_all, lc_ctype, lang}) {
    if (locale != nullptr && locale[0] != '\0') {
      const std::string codeset = CodesetOf(locale);
      return codeset.empty() || codeset == "utf8" ? GlyphSet::kUtf8 : GlyphSet::kLineDrawing;
    }
  }
  return GlyphSet::kUtf8;
}

char AsciiLook(uint8_t code) {
  return kRows[code >> 4].ascii[code & 15];
}

char LineDrawingLetter(uint8_t code) {
  const char letter = kRows[code >> 4].lines[code & 15];
  return letter == ' ' ? '\0' : letter;
}

GlyphTable::GlyphTable(GlyphSet set, const TerminalCapabilities& caps) {
  const bool has_switches = !caps.smacs.empty() && !caps.rmacs.empty();
  bool uses_line_drawing = false;
  for (int code = 0; code < 256; ++code) {
    const auto byte = static_cast<uint8_t>(code);
    Glyph& glyph = glyphs_[byte];
    if (set == GlyphSet::kUtf8) {
      glyph = GlyphOfText(pc::Cp437ToUtf8(byte), false);
      continue;
    }
    const char letter = LineDrawingLetter(byte);
    const char drawn = set == GlyphSet::kLineDrawing && letter != '\0' && has_switches
                           ? LineDrawingCharacter(caps.acsc, letter)
                           : '\0';
    if (drawn != '\0') {
      glyph = GlyphOfText(std::string_view(&drawn, 1), true);
      uses_line_drawing = true;
    } else {
      const char look = AsciiLook(byte);
      glyph = GlyphOfText(std::string_view(&look, 1), false);
    }
  }
  if (uses_line_drawing) {
    enter_ = caps.smacs;
    exit_ = caps.rmacs;
    enable_ = caps.enacs;
  }
}

}  // namespace textwin::host
