#include "programs/pictures/screen_pictures.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/expected_look.h"
#include "support/vterm_emulator.h"
#include "textwin/pc/cp437.h"

namespace pictures {
namespace {

using textwin::host::Page;

// Row and column count from 0 and cells lie row after row, so with 80 columns row 5, column 28 is
// cell 428.
size_t Index(int row, int col) {
  return (static_cast<size_t>(row) * textwin::pc::kColumns) + static_cast<size_t>(col);
}

// The code goes in the low byte and the attribute in the high byte: code 0xB0 with attribute 0x17
// is 0x17B0. The tests take cells apart the same way.
uint16_t Cell(uint8_t ch, uint8_t attr) {
  return static_cast<uint16_t>(ch | (attr << 8));
}

// Every code and every attribute: cell i holds code i mod 256 and attribute 97 i mod 256
// (97 is odd, so any 256 cells in a row hold every attribute once).
Page EveryCodeAndAttribute() {
  Page page;
  for (size_t i = 0; i < page.size(); ++i) {
    // Both casts wrap at 256, so cell 3 holds code 3 with attribute 291 - 256 = 35. A code always
    // meets the same attribute, since both depend only on i mod 256. Neighbouring cells never
    // share an attribute, which makes every cell a run of its own, the opposite extreme to the
    // uniform pages.
    page[i] = Cell(static_cast<uint8_t>(i), static_cast<uint8_t>(i * 97));
  }
  return page;
}

// A framed window on a blue desktop with a blinking title and a shadow: long runs of one
// attribute, as real screens have them.
Page WindowPage() {
  Page page;
  page.fill(Cell(0xB0, 0x17));
  for (int r = 5; r <= 10; ++r) {
    for (int c = 20; c <= 50; ++c) {
      const bool top = r == 5;
      const bool bottom = r == 10;
      const bool side = c == 20 || c == 50;
      uint8_t ch = ' ';
      if (top || bottom) {
        // Corners are picked by edge and side, and 0xCD fills the rest of the top and bottom
        // edges. These are the double-line box codes of code page 437, well outside ASCII, so they
        // also exercise the glyph translation.
        ch = side ? (top ? (c == 20 ? 0xC9 : 0xBB) : (c == 20 ? 0xC8 : 0xBC)) : 0xCD;
      } else if (side) {
        ch = 0xBA;
      }
      page[Index(r, c)] = Cell(ch, 0x4F);
    }
    // One column left of the frame and one row lower, so the strip covers rows 6 to 11 at column
    // 19 and is never overwritten by the frame, which starts at column 20.
    page[Index(r + 1, 19)] = Cell(' ', 0x88);
  }
  // The title holds the characters HTML must escape: angle brackets, an ampersand and quotes. Its
  // 12 characters take columns 28 to 39, inside the top edge, and split that edge into separate
  // attribute runs.
  const std::string_view title = "<Disk & \"A\">";
  for (size_t i = 0; i < title.size(); ++i) {
    page[Index(5, 28) + i] = Cell(static_cast<uint8_t>(title[i]), 0xCE);
  }
  return page;
}

struct PageCase {
  const char* name;
  Page page;
};

// The two uniform pages hold the lowest and the highest attribute, 0x00 and 0xFF. With one
// attribute throughout, a row of theirs must come out as a single run.
std::vector<PageCase> Pages() {
  Page uniform;
  uniform.fill(Cell(' ', 0x00));
  Page bright_blink;
  bright_blink.fill(Cell(0xDB, 0xFF));
  return {{"every code and attribute", EveryCodeAndAttribute()},
          {"window", WindowPage()},
          {"black on black", uniform},
          {"bright blinking white on white", bright_blink}};
}

// The codes a terminal or a DOS text file would act on.
bool ActsAsControl(uint8_t code) {
  return (code >= 0x07 && code <= 0x0F) || code == 0x1A || code == 0x1B;
}

// --- ANSI art --------------------------------------------------------------------------

// The file as a UTF-8 terminal stream: escape sequences, CR and LF as they are, every
// other byte the UTF-8 text of its code page 437 glyph.
std::string AnsiToUtf8Stream(std::string_view ansi) {
  std::string out;
  for (size_t i = 0; i < ansi.size(); ++i) {
    const auto byte = static_cast<uint8_t>(ansi[i]);
    if (byte == 0x1B) {
      // The scan starts after the bracket because '[' is 0x5B, itself within the 0x40 to 0x7E
      // range of final bytes, and would end the sequence at once.
      size_t end = i + 2;  // ESC [ params final
      while (end < ansi.size() && !(ansi[end] >= 0x40 && ansi[end] <= 0x7E)) {
        ++end;
      }
      // The final byte is included, hence the + 1. If the text ends before a final byte, substr
      // stops at the end and the loop finishes.
      out.append(ansi.substr(i, end - i + 1));
      i = end;
    } else if (byte == '\r' || byte == '\n') {
      out += static_cast<char>(byte);
    } else {
      out.append(textwin::pc::Cp437ToUtf8(byte));
    }
  }
  return out;
}

using vterm_emulator::Emulator;

TEST(AnsiPicture, ReadsBackCellByCellThroughATerminalEmulator) {
  for (const PageCase& c : Pages()) {
    SCOPED_TRACE(c.name);
    // One row more than the page, so the last row's line feed does not scroll.
    Emulator emulator(textwin::pc::kRows + 1, textwin::pc::kColumns);
    // The emulator reads UTF-8 while the picture is in code page 437, so the bytes are translated
    // first. Fed directly, bytes from 0x80 up would not be valid glyph text.
    emulator.Feed(AnsiToUtf8Stream(PageToAnsi(c.page)));
    for (int row = 0; row < textwin::pc::kRows; ++row) {
      for (int col = 0; col < textwin::pc::kColumns; ++col) {
        const uint16_t cell = c.page[Index(row, col)];
        const auto code = static_cast<uint8_t>(cell);
        const auto attr = static_cast<uint8_t>(cell >> 8);
        // What the screen should show differs from the cell's code in two cases: 0 appears as a
        // blank, and a code that acts as a control appears as 0xFE.
        const uint8_t shown = code == 0 ? ' ' : ActsAsControl(code) ? 0xFE : code;
        const vterm_emulator::TermCell got = emulator.Cell(row + 1, col + 1);
        SCOPED_TRACE(testing::Message() << "row " << row + 1 << " col " << col + 1 << " code "
                                        << int{code} << " attr " << int{attr});
        // Blank cells must have been written too, not just skipped, or their background colour
        // would be lost.
        ASSERT_FALSE(got.empty);
        ASSERT_EQ(got.glyph, textwin::pc::Cp437ToUnicode(shown));
        // A VTermColor is a union, so the indexed member may be read only once the colour is known
        // to be indexed. These are fatal assertions for that reason.
        ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&got.fg));
        ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&got.bg));
        // Bits 0 to 2 are the foreground, bit 3 must come back as bold, bits 4 to 6 are the
        // background and bit 7 is blink. Attribute 0xCE is thus foreground 6, bold, background 4,
        // blinking.
        EXPECT_EQ(got.fg.indexed.idx, expected_look::Ansi(attr & 7));
        EXPECT_EQ(got.bold, (attr & 0x08) != 0);
        EXPECT_EQ(got.bg.indexed.idx, expected_look::Ansi((attr >> 4) & 7));
        EXPECT_EQ(got.blink, (attr & 0x80) != 0);
      }
    }
    // Nothing was written below the page.
    EXPECT_TRUE(emulator.Cell(textwin::pc::kRows + 1, 1).empty);
  }
}

// 25 rows of exactly 80 glyph bytes ending in a colour reset and CR LF, colour sequences
// only where the attribute changes, and no byte that a terminal would act on.
TEST(AnsiPicture, HasEightyGlyphBytesAndCrLfPerRowAndNoStrayControls) {
  for (const PageCase& c : Pages()) {
    SCOPED_TRACE(c.name);
    const std::string ansi = PageToAnsi(c.page);
    // The position runs on from row to row, so a byte too many or too few in one row also upsets
    // the rows after it.
    size_t pos = 0;
    for (int row = 0; row < textwin::pc::kRows; ++row) {
      SCOPED_TRACE(testing::Message() << "row " << row + 1);
      int glyphs = 0;
      int sequences = 0;
      int changes = 0;
      for (int col = 0; col < textwin::pc::kColumns; ++col) {
        const size_t i = Index(row, col);
        // Column 0 always counts, because the reset that ends a row forces the next row to set its
        // colour again. Testing it first also keeps i - 1 from going below 0. The window's title
        // row gives 5: desktop, frame, title, frame, desktop.
        if (col == 0 || (c.page[i] >> 8) != (c.page[i - 1] >> 8)) {
          ++changes;
        }
      }
      // A row ends at this exact 6-byte group. Requiring the reset together with CR LF means a
      // bare line break falls through to the control check below and fails.
      while (pos < ansi.size() && ansi.compare(pos, 6, "\x1b[0m\r\n") != 0) {
        const auto byte = static_cast<uint8_t>(ansi[pos]);
        if (byte == 0x1B) {
          ASSERT_EQ(ansi.compare(pos, 4, "\x1b[0;"), 0);
          pos = ansi.find('m', pos) + 1;
          ++sequences;
          continue;
        }
        ASSERT_FALSE(ActsAsControl(byte) || byte == 0) << "byte " << int{byte};
        ++glyphs;
        ++pos;
      }
      // The loop also stops when the text runs out, so this tells a found row ending from a
      // missing one before the position skips its 6 bytes.
      ASSERT_LT(pos, ansi.size());
      pos += 6;
      EXPECT_EQ(glyphs, textwin::pc::kColumns);
      EXPECT_EQ(sequences, changes);
    }
    EXPECT_EQ(pos, ansi.size());
  }
}

TEST(AnsiPicture, ControlCodesHaveStandInsAndEveryOtherCodeIsItself) {
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE(code);
    const auto c = static_cast<uint8_t>(code);
    const uint8_t expected = c == 0 ? 0x20 : ActsAsControl(c) ? kAnsiControlStandIn : c;
    EXPECT_EQ(AnsiByteFor(c), expected);
  }
}

// --- HTML ------------------------------------------------------------------------------

struct HtmlCell {
  std::string glyph;  // UTF-8
  // Both colours are kept as the 7 characters of a #RRGGBB value, just as they stand in the style.
  std::string color;
  std::string background;
  bool blink = false;
};

// One pass from left to right, never rescanning what it has produced: &amp;lt; becomes &lt; and
// not a bare bracket. Failures are EXPECTs, since GoogleTest's fatal assertions need a function
// returning void; the odd character is kept and the scan goes on.
std::string Unescape(std::string_view text) {
  static const std::pair<std::string_view, char> kEntities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}};
  std::string out;
  for (size_t i = 0; i < text.size();) {
    bool replaced = false;
    for (const auto& [entity, ch] : kEntities) {
      if (text.substr(i).starts_with(entity)) {
        out += ch;
        i += entity.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) {
      EXPECT_NE(text[i], '&') << "unknown entity at " << text.substr(i, 8);
      EXPECT_NE(text[i], '<') << "stray tag at " << text.substr(i, 8);
      out += text[i++];
    }
  }
  return out;
}

// Splits UTF-8 text into its characters.
std::vector<std::string> Characters(std::string_view text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<uint8_t>(text[i]);
    // The lead byte gives the length: 0xCC starts a 2-byte character, 0xE2 a 3-byte one.
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    out.emplace_back(text.substr(i, length));
    i += length;
  }
  return out;
}

// Finds the first open mark from pos on and returns what lies before the next close mark, moving
// pos past it. If either mark is missing the result is empty and pos stays put.
std::string Between(std::string_view text, std::string_view open, std::string_view close,
                    size_t& pos) {
  const size_t start = text.find(open, pos);
  const size_t end =
      start == std::string_view::npos ? start : text.find(close, start + open.size());
  if (end == std::string_view::npos) {
    return {};
  }
  pos = end + close.size();
  return std::string(text.substr(start + open.size(), end - start - open.size()));
}

// The page's rows of cells as the HTML holds them; fails on any markup it does not expect.
std::vector<std::vector<HtmlCell>> ParseHtml(const std::string& html, int& spans) {
  std::vector<std::vector<HtmlCell>> rows;
  size_t pos = 0;
  const std::string screen = Between(html, "<pre class=\"screen\">", "</pre>", pos);
  EXPECT_FALSE(screen.empty());
  spans = 0;
  size_t line_start = 0;
  while (line_start < screen.size()) {
    // Every row, the last included, must end in a line feed; a tail without one is reported and
    // dropped.
    const size_t line_end = screen.find('\n', line_start);
    EXPECT_NE(line_end, std::string::npos);
    if (line_end == std::string::npos) {
      break;
    }
    const std::string_view line(screen.data() + line_start, line_end - line_start);
    std::vector<HtmlCell> cells;
    size_t at = 0;
    while (at < line.size()) {
      // The style text is matched literally and in fixed order, so a change to the markup, even a
      // harmless space, must be made here as well.
      constexpr std::string_view kOpen = "<span style=\"color:";
      EXPECT_EQ(line.substr(at, kOpen.size()), kOpen);
      at += kOpen.size();
      HtmlCell look;
      look.color = std::string(line.substr(at, 7));
      at += 7;
      constexpr std::string_view kBackground = ";background:";
      EXPECT_EQ(line.substr(at, kBackground.size()), kBackground);
      at += kBackground.size();
      look.background = std::string(line.substr(at, 7));
      at += 7;
      constexpr std::string_view kBlink = "\" class=\"blink\">";
      if (line.substr(at, kBlink.size()) == kBlink) {
        look.blink = true;
        at += kBlink.size();
      } else {
        EXPECT_EQ(line.substr(at, 2), "\">");
        at += 2;
      }
      const size_t close = line.find("</span>", at);
      EXPECT_NE(close, std::string_view::npos);
      // Without a closing tag there is no length to cut, so parsing stops with the rows finished
      // so far and the caller's row count fails.
      if (close == std::string_view::npos) {
        return rows;
      }
      // One cell per character, each with a copy of the span's look. Characters returns its own
      // strings, so the unescaped temporary need not outlive this line.
      for (std::string& glyph : Characters(Unescape(line.substr(at, close - at)))) {
        look.glyph = std::move(glyph);
        cells.push_back(look);
      }
      at = close + 7;
      ++spans;
    }
    rows.push_back(std::move(cells));
    line_start = line_end + 1;
  }
  return rows;
}

TEST(HtmlPicture, ParsesBackToEveryCellsGlyphColoursAndBlink) {
  for (const PageCase& c : Pages()) {
    SCOPED_TRACE(c.name);
    int spans = 0;
    const auto rows = ParseHtml(PageToHtml(c.page, "screen"), spans);
    // Fatal, because the loops below index rows and cells without further checks.
    ASSERT_EQ(rows.size(), static_cast<size_t>(textwin::pc::kRows));
    int runs = 0;
    for (int row = 0; row < textwin::pc::kRows; ++row) {
      ASSERT_EQ(rows[static_cast<size_t>(row)].size(), static_cast<size_t>(textwin::pc::kColumns))
          << "row " << row + 1;
      for (int col = 0; col < textwin::pc::kColumns; ++col) {
        const size_t i = Index(row, col);
        const auto code = static_cast<uint8_t>(c.page[i]);
        const auto attr = static_cast<uint8_t>(c.page[i] >> 8);
        if (col == 0 || (c.page[i] >> 8) != (c.page[i - 1] >> 8)) {
          ++runs;
        }
        const HtmlCell& got = rows[static_cast<size_t>(row)][static_cast<size_t>(col)];
        SCOPED_TRACE(testing::Message() << "row " << row + 1 << " col " << col + 1 << " code "
                                        << int{code} << " attr " << int{attr});
        EXPECT_EQ(got.glyph, textwin::pc::Cp437ToUtf8(code));
        // Brightness is part of the colour here, so the foreground uses four bits, while the
        // background has three because bit 7 means blink.
        EXPECT_EQ(got.color, PaletteHex(attr & 0x0F));
        EXPECT_EQ(got.background, PaletteHex((attr >> 4) & 0x07));
        EXPECT_EQ(got.blink, (attr & 0x80) != 0);
      }
    }
    EXPECT_EQ(spans, runs) << "one span per run of one attribute";
  }
}

// With the page's plane each cell with an entry is its character (a wide one once); without it
// the byte, '?'.
TEST(HtmlPicture, ShowsThePlanesCharacters) {
  using textwin::pc::PlaneCell;
  using textwin::pc::PlaneKind;
  textwin::host::Page page = textwin::host::PowerOnPage();
  const textwin::host::PagePlane plane = {
      {0, PlaneCell{.ch = U'中', .kind = PlaneKind::kWideLead}},
      {1, PlaneCell{.ch = U'中', .kind = PlaneKind::kWideTail}},
      {2, PlaneCell{.ch = U'e', .marks = {U'\u0301'}, .kind = PlaneKind::kNarrow}},
      {3, PlaneCell{.ch = U'<', .kind = PlaneKind::kNarrow}},
  };
  // The cells under the plane hold '?' (0x3F) in attribute 7; cell 4 is an 'A' with no plane
  // entry, so it must show its byte either way.
  for (int i = 0; i < 4; ++i) {
    page[static_cast<size_t>(i)] = 0x073F;
  }
  page[4] = 0x0741;
  const std::string html = PageToHtml(page, "plane", plane);
  // The leading '>' pins the text to the start of a span. The wide character fills two cells but
  // appears once, the combining accent follows its letter as CC 81, and '<' from the plane is
  // still escaped.
  EXPECT_NE(html.find(">中e\xcc\x81&lt;A "), std::string::npos) << html.substr(0, 2000);
  EXPECT_NE(PageToHtml(page, "bytes").find(">????A "), std::string::npos);
}

TEST(HtmlPicture, IsAStandaloneDocumentWithTheTitleEscaped) {
  const std::string html = PageToHtml(WindowPage(), "Disk <full> & \"more\"");
  EXPECT_TRUE(html.starts_with("<!DOCTYPE html>"));
  EXPECT_TRUE(html.ends_with("</html>\n"));
  EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
  // The ampersand of an entity must not be escaped again, so '<' gives &lt; and not &amp;lt;.
  EXPECT_NE(html.find("<title>Disk &lt;full&gt; &amp; &quot;more&quot;</title>"),
            std::string::npos);
  EXPECT_NE(html.find("@keyframes blink"), std::string::npos);
  // Nothing is fetched from elsewhere.
  EXPECT_EQ(html.find("<link"), std::string::npos);
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_EQ(html.find("url("), std::string::npos);
}

// Colours 8 to 15 are 0 to 7 with 0x55 added to each channel, except that colour 6 is brown, with
// its green halved to 0x55.
TEST(HtmlPicture, PaletteIsTheVgaTextPalette) {
  const std::string_view expected[16] = {
      "#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
      "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"};
  for (int color = 0; color < 16; ++color) {
    EXPECT_EQ(PaletteHex(color), expected[color]) << color;
  }
}

}  // namespace
}  // namespace pictures
