// The glyph set the environment asks for, each code's looks without UTF-8 (judged from the
// code page's own glyphs, not from the table that makes them), what a glyph set sends for each
// code on terminals with and without a line-drawing set, and the renderer's bytes in each set,
// read back through the emulator.
#include "textwin/host/vt/glyphs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/screen_fixture.h"
#include "support/vterm_emulator.h"
#include "textwin/host/vt/renderer.h"
#include "textwin/pc/cp437.h"
#include "textwin/pc/utf8.h"

namespace textwin::host {
namespace {

// Every line and corner of the code page, single, double and mixed, as the single-line glyph
// that draws the same shape (U+2550-U+256C three at a time: ╒╓╔ are all ┌ ...).
constexpr std::u32string_view kBoxGlyphs = U"─│┌┐└┘├┤┬┴┼═║╒╓╔╕╖╗╘╙╚╛╜╝╞╟╠╡╢╣╤╥╦╧╨╩╪╫╬";
constexpr std::u32string_view kSingleLines = U"─│┌┐└┘├┤┬┴┼─│┌┌┌┐┐┐└└└┘┘┘├├├┤┤┤┬┬┬┴┴┴┼┼┼";

// The single-line glyph of a code's line or corner; nullopt for a code that is none.
std::optional<char32_t> SingleLineOf(uint8_t code) {
  const size_t at = kBoxGlyphs.find(textwin::pc::Cp437ToUnicode(code));
  return at == std::u32string_view::npos ? std::nullopt : std::optional(kSingleLines[at]);
}

// What a VT100 terminal draws for a letter in its line-drawing set.
char32_t Vt100LineGlyph(char letter) {
  constexpr std::string_view kLetters = "jklmnqtuvwx";
  constexpr std::u32string_view kDrawn = U"┘┐┌└┼─├┤┴┬│";
  const size_t at = kLetters.find(letter);
  return at == std::string_view::npos ? U'?' : kDrawn[at];
}

std::string Hex(int code) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", code);
  return text;
}

TEST(GlyphSetFromEnvironment, TextwinGlyphsThenTheLocalesCodeset) {
  constexpr GlyphSet kUtf8 = GlyphSet::kUtf8;
  constexpr GlyphSet kLines = GlyphSet::kLineDrawing;
  constexpr GlyphSet kAscii = GlyphSet::kAscii;
  struct Case {
    const char* textwin_glyphs;
    const char* lc_all;
    const char* lc_ctype;
    const char* lang;
    GlyphSet want;
  };
  const Case cases[] = {
      // No locale, or one that names no codeset: UTF-8.
      {nullptr, nullptr, nullptr, nullptr, kUtf8},
      {nullptr, nullptr, nullptr, "", kUtf8},
      {nullptr, nullptr, nullptr, "C", kUtf8},
      {nullptr, nullptr, nullptr, "POSIX", kUtf8},
      {nullptr, nullptr, nullptr, "en_US", kUtf8},
      {nullptr, nullptr, nullptr, "de_DE@euro", kUtf8},
      {nullptr, nullptr, nullptr, "en_US.", kUtf8},
      // UTF-8 however it is spelt.
      {nullptr, nullptr, nullptr, "en_US.UTF-8", kUtf8},
      {nullptr, nullptr, nullptr, "en_US.utf8", kUtf8},
      {nullptr, nullptr, nullptr, "C.UTF-8", kUtf8},
      {nullptr, nullptr, nullptr, "sr_RS.UtF-8@latin", kUtf8},
      {nullptr, nullptr, nullptr, "de_DE.U-T-F-8", kUtf8},
      // Any other codeset: the line-drawing set.
      {nullptr, nullptr, nullptr, "en_US.ISO-8859-1", kLines},
      {nullptr, nullptr, nullptr, "en_US.iso88591", kLines},
      {nullptr, nullptr, nullptr, "de_DE.ISO-8859-15@euro", kLines},
      {nullptr, nullptr, nullptr, "ru_RU.KOI8-R", kLines},
      {nullptr, nullptr, nullptr, "ja_JP.eucJP", kLines},
      {nullptr, nullptr, nullptr, "en_US.UTF-16", kLines},
      {nullptr, nullptr, nullptr, "en_US.utf8x", kLines},
      // The first of LC_ALL, LC_CTYPE and LANG that is set and not empty decides, even where
      // it names no codeset.
      {nullptr, "C", nullptr, "en_US.ISO-8859-1", kUtf8},
      {nullptr, "", "en_US.ISO-8859-1", "en_US.UTF-8", kLines},
      {nullptr, nullptr, "en_US.UTF-8", "en_US.ISO-8859-1", kUtf8},
      {nullptr, "ru_RU.KOI8-R", "en_US.UTF-8", "en_US.UTF-8", kLines},
      {nullptr, "", "", "ru_RU.KOI8-R", kLines},
      // TEXTWIN_GLYPHS overrides the locale; any other value of it is ignored.
      {"ascii", nullptr, nullptr, "en_US.UTF-8", kAscii},
      {"ascii", nullptr, nullptr, nullptr, kAscii},
      {"acs", nullptr, nullptr, "en_US.UTF-8", kLines},
      {"utf8", "en_US.ISO-8859-1", nullptr, nullptr, kUtf8},
      {"ASCII", nullptr, nullptr, "en_US.ISO-8859-1", kLines},
      {"", nullptr, nullptr, "en_US.ISO-8859-1", kLines},
      {"UTF-8", nullptr, nullptr, "en_US.ISO-8859-1", kLines},
      {"latin1", nullptr, nullptr, nullptr, kUtf8},
  };
  const auto shown = [](const char* value) {
    return value == nullptr ? std::string("(unset)") : '"' + std::string(value) + '"';
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("TEXTWIN_GLYPHS " + shown(c.textwin_glyphs) + ", LC_ALL " + shown(c.lc_all) +
                 ", LC_CTYPE " + shown(c.lc_ctype) + ", LANG " + shown(c.lang));
    EXPECT_EQ(GlyphSetFromEnvironment(c.textwin_glyphs, c.lc_all, c.lc_ctype, c.lang), c.want);
  }
}

// Printable ASCII stands for itself; every other code has a printable ASCII look, blank only
// for the blanks 0x00 and 0xFF, so that nothing the page shows disappears.
TEST(GlyphLooks, EveryCodeHasAPrintableAsciiLook) {
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(Hex(code));
    const char look = AsciiLook(static_cast<uint8_t>(code));
    EXPECT_GE(look, 0x20);
    EXPECT_LE(look, 0x7E);
    if (code >= 0x20 && code <= 0x7E) {
      EXPECT_EQ(look, static_cast<char>(code));
    } else {
      EXPECT_EQ(look == ' ', code == 0x00 || code == 0xFF);
    }
  }
}

TEST(GlyphLooks, AccentedLettersAsTheirBaseLetter) {
  constexpr std::u32string_view kLetters = U"ÇüéâäàåçêëèïîìÄÅÉôöòûùÿÖÜáíóúñÑ";
  constexpr std::string_view kBase = "CueaaaaceeeiiiAAEooouuyOUaiounN";
  ASSERT_EQ(kLetters.size(), kBase.size());
  for (size_t i = 0; i < kLetters.size(); ++i) {
    SCOPED_TRACE(textwin::pc::Utf8(kLetters[i]));
    const std::optional<uint8_t> code = textwin::pc::UnicodeToCp437(kLetters[i]);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(AsciiLook(*code), kBase[i]);
  }
}

// Lines and corners, single, double and mixed: '-' and '|' for the two lines, '+' for every
// corner, tee and cross; in the line-drawing set the letter of the single-line glyph of the
// same shape. No other code has a letter.
TEST(GlyphLooks, LinesAndCorners) {
  int lines = 0;
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(Hex(code) + " " +
                 std::string(textwin::pc::Cp437ToUtf8(static_cast<uint8_t>(code))));
    const auto byte = static_cast<uint8_t>(code);
    const std::optional<char32_t> single = SingleLineOf(byte);
    if (!single) {
      EXPECT_EQ(LineDrawingLetter(byte), '\0');
      continue;
    }
    ++lines;
    EXPECT_EQ(Vt100LineGlyph(LineDrawingLetter(byte)), *single);
    EXPECT_EQ(AsciiLook(byte), *single == U'─' ? '-' : *single == U'│' ? '|' : '+');
  }
  EXPECT_EQ(lines, 40);
}

// Shades and blocks (what shadows and bars are drawn with) and the other symbols: a look each
// that is neither a blank nor a letter's look of a line.
TEST(GlyphLooks, ShadesBlocksArrowsAndSymbols) {
  for (const char32_t glyph : std::u32string_view(U"░▒▓█▄▌▐▀■↑↓→←▲▼►◄☺☻♥♦•○◘◙⌂≡±")) {
    SCOPED_TRACE(textwin::pc::Utf8(glyph));
    const std::optional<uint8_t> code = textwin::pc::UnicodeToCp437(glyph);
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(std::string_view(" -|").find(AsciiLook(*code)), std::string_view::npos);
    EXPECT_EQ(LineDrawingLetter(*code), '\0');
  }
  EXPECT_EQ(AsciiLook(0x18), '^');  // the arrows point as their glyphs do
  EXPECT_EQ(AsciiLook(0x19), 'v');
  EXPECT_EQ(AsciiLook(0x1A), '>');
  EXPECT_EQ(AsciiLook(0x1B), '<');
}

// --- What each set sends --------------------------------------------------------------------

TerminalCapabilities WithLineDrawing(std::string acsc, std::string smacs, std::string rmacs,
                                     std::string enacs = {}) {
  TerminalCapabilities caps;
  caps.acsc = std::move(acsc);
  caps.smacs = std::move(smacs);
  caps.rmacs = std::move(rmacs);
  caps.enacs = std::move(enacs);
  return caps;
}

TEST(GlyphTable, Utf8SendsTheCodePagesGlyphs) {
  const GlyphTable table(GlyphSet::kUtf8, WithLineDrawing("qqxx", "\x0e", "\x0f", "\x1b)0"));
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(Hex(code));
    EXPECT_EQ(table[static_cast<uint8_t>(code)].text(),
              textwin::pc::Cp437ToUtf8(static_cast<uint8_t>(code)));
    EXPECT_FALSE(table[static_cast<uint8_t>(code)].line_drawing);
  }
  EXPECT_EQ(table.enter_line_drawing(), "");
  EXPECT_EQ(table.exit_line_drawing(), "");
  EXPECT_EQ(table.enable_line_drawing(), "");
}

TEST(GlyphTable, AsciiSendsOneAsciiByteEachAndNoSwitches) {
  const GlyphTable table(GlyphSet::kAscii);  // the terminal has a line-drawing set: unused
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(Hex(code));
    const Glyph& glyph = table[static_cast<uint8_t>(code)];
    EXPECT_EQ(glyph.text(), std::string(1, AsciiLook(static_cast<uint8_t>(code))));
    EXPECT_FALSE(glyph.line_drawing);
  }
  EXPECT_EQ(table.enter_line_drawing(), "");
  EXPECT_EQ(table.exit_line_drawing(), "");
}

// The lines go through acsc where the terminal has the set and the letter; all else is sent as
// in the ASCII set.
TEST(GlyphTable, LineDrawingThroughTheTerminalsSet) {
  const std::string xterm_acsc = TerminalCapabilities{}.acsc;
  struct Case {
    const char* what;
    TerminalCapabilities caps;
    std::string_view sent_for;  // what is sent for ┘┐┌└┼─├┤┴┬│, '.' where the ASCII look is
    std::string enter, exit, enable;
  };
  const Case cases[] = {
      {"no entry: xterm's", TerminalCapabilities{}, "jklmnqtuvwx", "\x1b(0", "\x1b(B", ""},
      {"shifts and enacs",
       WithLineDrawing("``aajjkkllmmnnooqqttuuvvwwxx~~", "\x0e", "\x0f", "\x1b(B\x1b)0"),
       "jklmnqtuvwx", "\x0e", "\x0f", "\x1b(B\x1b)0"},
      {"other characters",
       WithLineDrawing("j\xd9k\xbfl\xdam\xc0n\xc5q\xc4t\xc3u\xb4v\xc1w\xc2x\xb3", "\x1b[11m",
                       "\x1b[10m"),
       "\xd9\xbf\xda\xc0\xc5\xc4\xc3\xb4\xc1\xc2\xb3", "\x1b[11m", "\x1b[10m", ""},
      {"letters missing", WithLineDrawing("qqxxllkkmmjj", "\x1b(0", "\x1b(B"), "jklm.q....x",
       "\x1b(0", "\x1b(B", ""},
      {"a control character for a letter", WithLineDrawing("q\x01xx", "\x1b(0", "\x1b(B"),
       "..........x", "\x1b(0", "\x1b(B", ""},
      {"a letter without its character", WithLineDrawing("xxq", "\x1b(0", "\x1b(B"), "..........x",
       "\x1b(0", "\x1b(B", ""},
      {"no smacs", WithLineDrawing(xterm_acsc, "", "\x1b(B"), "...........", "", "", ""},
      {"no rmacs", WithLineDrawing(xterm_acsc, "\x1b(0", ""), "...........", "", "", ""},
      {"no acsc", WithLineDrawing("", "\x1b(0", "\x1b(B", "\x1b)0"), "...........", "", "", ""},
  };
  constexpr std::u32string_view kShapes = U"┘┐┌└┼─├┤┴┬│";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const GlyphTable table(GlyphSet::kLineDrawing, c.caps);
    for (int code = 0; code < 256; ++code) {
      const auto byte = static_cast<uint8_t>(code);
      SCOPED_TRACE(Hex(code) + " " + std::string(textwin::pc::Cp437ToUtf8(byte)));
      const std::optional<char32_t> single = SingleLineOf(byte);
      const size_t shape = single ? kShapes.find(*single) : std::u32string_view::npos;
      const bool drawn = shape < c.sent_for.size() && c.sent_for[shape] != '.';
      EXPECT_EQ(table[byte].line_drawing, drawn);
      EXPECT_EQ(table[byte].text(),
                drawn ? std::string(1, c.sent_for[shape]) : std::string(1, AsciiLook(byte)));
    }
    EXPECT_EQ(table.enter_line_drawing(), c.enter);
    EXPECT_EQ(table.exit_line_drawing(), c.exit);
    EXPECT_EQ(table.enable_line_drawing(), c.enable);
  }
}

// --- The renderer in each set ---------------------------------------------------------------

uint16_t Cell(uint8_t code, uint8_t attr) {
  return static_cast<uint16_t>(code | (attr << 8));
}

// The message window of error 53 on the power-on screen, from its hand-made fixture: double
// lines, text, the shadow.
Page MessageWindowPage() {
  const screen_fixture::Screen screen = screen_fixture::LoadNamed("config_missing.txt");
  Page page{};
  for (size_t i = 0; i < page.size(); ++i) {
    page[i] = Cell(textwin::pc::UnicodeToCp437(screen.glyphs[i]).value_or('?'), screen.attrs[i]);
  }
  return page;
}

// Every code once, sixteen to a row from row 3, each followed by a blank, in white on blue.
Page EveryCodePage() {
  Page page;
  page.fill(Cell(' ', 0x07));
  for (int code = 0; code < 256; ++code) {
    page[(3 + code / 16) * textwin::pc::kColumns + 4 + (code % 16) * 2] = Cell(code, 0x1F);
  }
  return page;
}

// What a terminal without UTF-8 shows for a code: the single-line glyph of a line or corner
// where the set draws lines, else its ASCII look.
char32_t ShownWithoutUtf8(uint8_t code, bool lines) {
  const std::optional<char32_t> single = SingleLineOf(code);
  return lines && single ? *single : static_cast<char32_t>(AsciiLook(code));
}

// The cells of the emulator that do not show the page's codes as `shown` says.
template <typename Shown>
std::string GlyphDifferences(const vterm_emulator::Emulator& emulator, const Page& page,
                             Shown shown) {
  return screen_fixture::ListDifferences(
      1, textwin::pc::kRows, textwin::pc::kColumns,
      [&](int row, int col) -> std::string {
        const auto code = static_cast<uint8_t>(page[(row - 1) * textwin::pc::kColumns + col - 1]);
        const char32_t want = shown(code);
        const char32_t got = emulator.Cell(row, col).glyph;
        return got == want
                   ? ""
                   : "want '" + textwin::pc::Utf8(want) + "', got '" + textwin::pc::Utf8(got) + "'";
      },
      12);
}

// How the line-drawing set is switched in a run of shows: every switch alternates with the
// other (a first leave, where the set was unknown, included) and text in the set is a VT100
// letter. Empty when all holds; otherwise what does not.
std::string SwitchFaults(std::string_view bytes, std::string_view enter, std::string_view exit) {
  std::string faults;
  std::optional<bool> in_set;
  for (size_t i = 0; i < bytes.size();) {
    if (bytes.substr(i, 2) == "\x1b[") {  // CSI: parameters, then a final byte
      i += 2;
      while (i < bytes.size() && !(bytes[i] >= 0x40 && bytes[i] <= 0x7E)) {
        ++i;
      }
      ++i;
    } else if (bytes.substr(i, enter.size()) == enter) {
      if (in_set == true) {
        faults += "entered twice at " + std::to_string(i) + "; ";
      }
      in_set = true;
      i += enter.size();
    } else if (bytes.substr(i, exit.size()) == exit) {
      if (in_set == false) {
        faults += "left twice at " + std::to_string(i) + "; ";
      }
      in_set = false;
      i += exit.size();
    } else {
      if (in_set == true && std::string_view("jklmnqtuvwx").find(bytes[i]) == std::string::npos) {
        faults += "'" + std::string(1, bytes[i]) + "' in the set at " + std::to_string(i) + "; ";
      }
      ++i;
    }
  }
  return faults;
}

// Terminals with a line-drawing set: switched by designation (xterm), and by shifts after an
// enable (tmux's and screen's own entries, vt100).
struct LineDrawingTerminal {
  const char* name;
  TerminalCapabilities caps;
};
const LineDrawingTerminal kLineDrawingTerminals[] = {
    {"xterm's", TerminalCapabilities{}},
    {"shifts", WithLineDrawing("``aajjkkllmmnnooqqttuuvvwwxx~~", "\x0e", "\x0f", "\x1b(B\x1b)0")},
};

// The message window painted and given back in each set: in UTF-8 exactly the bytes of a
// renderer that knows no glyph sets, and no switch at all; in the line-drawing set the frame in
// single lines, the switches alternating, the set made ready when the terminal is taken and
// left last when it is given back; in ASCII only printable ASCII between the control
// sequences, and no switch. Each read back in the emulator.
TEST(RendererGlyphs, AWindowInEachSet) {
  const Page page = MessageWindowPage();
  {
    SCOPED_TRACE("UTF-8");
    const Renderer plain(ColorMode::kAnsi16);
    Renderer utf8(ColorMode::kAnsi16, TerminalCapabilities{}, GlyphSet::kUtf8);
    Renderer reference(ColorMode::kAnsi16);
    const std::string bytes = utf8.Encode(page, false);
    EXPECT_EQ(bytes, reference.Encode(page, false));
    EXPECT_EQ(utf8.TakeSequence(), plain.TakeSequence());
    EXPECT_EQ(utf8.ReleaseSequence(26, 1), plain.ReleaseSequence(26, 1));
    EXPECT_EQ(bytes.find("\x1b("), std::string::npos);
    EXPECT_EQ(bytes.find_first_of("\x0e\x0f"), std::string::npos);
  }
  for (const LineDrawingTerminal& t : kLineDrawingTerminals) {
    SCOPED_TRACE(std::string("line drawing, ") + t.name);
    Renderer renderer(ColorMode::kAnsi16, t.caps, GlyphSet::kLineDrawing);
    EXPECT_EQ(renderer.TakeSequence(), Renderer(ColorMode::kAnsi16).TakeSequence() + t.caps.enacs);
    EXPECT_EQ(renderer.ReleaseSequence(26, 1),
              Renderer(ColorMode::kAnsi16).ReleaseSequence(26, 1) + t.caps.rmacs);
    const std::string bytes = renderer.Encode(page, false);
    EXPECT_EQ(SwitchFaults(bytes, t.caps.smacs, t.caps.rmacs), "");
    EXPECT_NE(bytes.find(t.caps.smacs), std::string::npos);
    vterm_emulator::Emulator emulator(25, 80);
    emulator.Feed(renderer.TakeSequence() + bytes);
    EXPECT_EQ(
        GlyphDifferences(emulator, page, [](uint8_t code) { return ShownWithoutUtf8(code, true); }),
        "");
  }
  {
    SCOPED_TRACE("ASCII");
    Renderer renderer(ColorMode::kAnsi16, TerminalCapabilities{}, GlyphSet::kAscii);
    const std::string take = renderer.TakeSequence();
    const std::string bytes = renderer.Encode(page, false) + renderer.ReleaseSequence(26, 1);
    EXPECT_EQ(take, Renderer(ColorMode::kAnsi16).TakeSequence());
    for (const char c : bytes) {
      const auto byte = static_cast<unsigned char>(c);
      ASSERT_TRUE(byte == 0x1B || (byte >= 0x20 && byte <= 0x7E)) << "byte " << int{byte};
    }
    EXPECT_EQ(bytes.find("\x1b("), std::string::npos);
    vterm_emulator::Emulator emulator(25, 80);
    emulator.Feed(take + bytes);
    EXPECT_EQ(GlyphDifferences(emulator, page,
                               [](uint8_t code) { return ShownWithoutUtf8(code, false); }),
              "");
  }
}

// Every code, in each set that does without UTF-8, as the emulator shows it.
TEST(RendererGlyphs, EveryCodeWithoutUtf8) {
  const Page page = EveryCodePage();
  for (const GlyphSet set : {GlyphSet::kLineDrawing, GlyphSet::kAscii}) {
    for (const LineDrawingTerminal& t : kLineDrawingTerminals) {
      SCOPED_TRACE(std::string(set == GlyphSet::kAscii ? "ASCII, " : "line drawing, ") + t.name);
      Renderer renderer(ColorMode::kAnsi16, t.caps, set);
      vterm_emulator::Emulator emulator(25, 80);
      emulator.Feed(renderer.TakeSequence() + renderer.Encode(page, false));
      EXPECT_EQ(GlyphDifferences(emulator, page,
                                 [&](uint8_t code) {
                                   return ShownWithoutUtf8(code, set == GlyphSet::kLineDrawing);
                                 }),
                "");
    }
  }
}

// The character set is followed like the pen: no switch where the set needed is in force; a
// switch before the first glyph of a show after Invalidate, where the set is unknown; and the
// resend rule never re-sends unchanged cells across a switch.
TEST(RendererGlyphs, SwitchesOnlyWhereTheSetChanges) {
  const Page blank = [] {
    Page page;
    page.fill(Cell(' ', 0x07));
    return page;
  }();
  struct Put {
    int col0;
    uint8_t code;
  };
  struct Case {
    const char* what;
    std::vector<Put> before;  // painted first, on row 3 (the cursor stays there)
    std::vector<Put> changes;
    std::string body;
  };
  const Case cases[] = {
      {"a line after a line", {{10, 0xCD}}, {{20, 0xCD}}, "\x1b[21Gq"},
      {"a letter after a line", {{10, 0xCD}}, {{20, 'A'}}, "\x1b[21G\x1b(BA"},
      {"a line after a letter", {{10, 'A'}}, {{20, 0xC9}}, "\x1b[21G\x1b(0l"},
      {"a line gap between lines: re-sent in the set",
       {{5, 0xCD}, {6, 0xCD}},
       {{4, 0xC9}, {7, 0xBB}},
       "\x1b[5Glqqk"},
      {"a line gap between letters: a move",
       {{5, 0xCD}, {6, 0xCD}},
       {{4, 'A'}, {7, 'B'}},
       "\x1b[5G\x1b(BA\x1b[8GB"},
      {"a letter gap between lines: a move",
       {{5, 'a'}, {6, 'b'}},
       {{4, 0xC9}, {7, 0xBB}},
       "\x1b[5G\x1b(0l\x1b[8Gk"},
      {"a letter gap between letters: re-sent",
       {{5, 'a'}, {6, 'b'}},
       {{4, 'A'}, {7, 'B'}},
       "\x1b[5GAabB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Renderer renderer(ColorMode::kAnsi16, TerminalCapabilities{}, GlyphSet::kLineDrawing);
    renderer.Encode(blank, false);
    Page page = blank;
    for (const Put& p : c.before) {
      page[2 * textwin::pc::kColumns + p.col0] = Cell(p.code, 0x07);
    }
    renderer.Encode(page, false);
    for (const Put& p : c.changes) {
      page[2 * textwin::pc::kColumns + p.col0] = Cell(p.code, 0x07);
    }
    EXPECT_EQ(renderer.Encode(page, false), "\x1b[?2026h" + c.body + "\x1b[?2026l");
  }
  // After Invalidate the terminal may be in either set: the first glyph says which it needs.
  for (const uint8_t first : {uint8_t{'A'}, uint8_t{0xCD}}) {
    SCOPED_TRACE(first == 'A' ? "a letter first" : "a line first");
    Renderer renderer(ColorMode::kAnsi16, TerminalCapabilities{}, GlyphSet::kLineDrawing);
    Page page = blank;
    page[0] = Cell(first, 0x07);
    const std::string switch_first = first == 'A' ? "\x1b(BA" : "\x1b(0q";
    for (int paint = 0; paint < 2; ++paint) {
      EXPECT_NE(renderer.Encode(page, false).find("\x1b[H" + switch_first), std::string::npos)
          << (paint == 0 ? "first paint" : "after Invalidate");
      renderer.Invalidate();
    }
  }
}

// Random pages of lines, letters and blanks in a few colours, each changed twice, read back in
// the emulator: the switches and the resend rule leave every cell right.
TEST(RendererGlyphs, RandomLinesAndLettersReadBack) {
  constexpr uint8_t kCodes[] = {' ', ' ', 'a', 'Z', 0xC9, 0xCD, 0xBB, 0xBA, 0xC4, 0xB3, 0xB0, 0xDB};
  constexpr uint8_t kAttrs[] = {0x07, 0x1F, 0x4E};
  for (const LineDrawingTerminal& t : kLineDrawingTerminals) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
      SCOPED_TRACE(testing::Message() << t.name << ", seed " << seed);
      std::mt19937 random(seed);
      std::uniform_int_distribution<size_t> code(0, std::size(kCodes) - 1);
      std::uniform_int_distribution<size_t> attr(0, std::size(kAttrs) - 1);
      std::uniform_int_distribution<int> cell(0, textwin::pc::kPageCells - 1);
      Renderer renderer(ColorMode::kAnsi16, t.caps, GlyphSet::kLineDrawing);
      vterm_emulator::Emulator emulator(25, 80);
      emulator.Feed(renderer.TakeSequence());
      Page page;
      for (uint16_t& c : page) {
        c = Cell(kCodes[code(random)], kAttrs[attr(random)]);
      }
      std::string bytes;
      for (int step = 0; step < 3; ++step) {
        const std::string show = renderer.Encode(page, false);
        bytes += show;
        emulator.Feed(show);
        ASSERT_EQ(GlyphDifferences(emulator, page,
                                   [](uint8_t code) { return ShownWithoutUtf8(code, true); }),
                  "")
            << "step " << step;
        for (int n = 0; n < 300; ++n) {
          page[cell(random)] = Cell(kCodes[code(random)], kAttrs[attr(random)]);
        }
      }
      EXPECT_EQ(SwitchFaults(bytes, t.caps.smacs, t.caps.rmacs), "");
    }
  }
}

}  // namespace
}  // namespace textwin::host
