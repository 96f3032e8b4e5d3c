// Screens as text without a terminal: the attribute layer after the glyphs, in the form of the
// test fixtures, and the setting and environment variable that turn it on.
#include "textwin/host/text_mode.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "support/screen_fixture.h"
#include "textwin/host/mirror.h"
#include "textwin/host/terminal/terminal_device.h"
#include "textwin/pc/cp437.h"
#include "textwin/pc/utf8.h"

namespace {

// Packs each cell as attribute in the high byte and code in the low one: attribute 1F with 'A'
// (41) gives 0x1F41. A glyph that has no code becomes '?', which costs nothing here: the caller
// writes the glyph lines from the screen itself and uses this page for the attribute layer only.
textwin::host::Page PageOf(const screen_fixture::Screen& screen) {
  textwin::host::Page page{};
  for (int i = 0; i < textwin::pc::kPageCells; ++i) {
    const uint8_t code = textwin::pc::UnicodeToCp437(screen.glyphs[i]).value_or('?');
    page[i] = static_cast<uint16_t>(screen.attrs[i] << 8 | code);
  }
  return page;
}

// Reads an attribute layer back: the legend's symbols (UTF-8, one code point each) and the
// 25 rows of 80 symbols between bars. Fails the test on anything malformed.
std::array<uint8_t, textwin::pc::kPageCells> ReadAttributeLayer(const std::string& text) {
  std::array<uint8_t, textwin::pc::kPageCells> attrs{};
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  EXPECT_TRUE(line.starts_with("attributes ")) << line;
  std::map<char32_t, uint8_t> legend;
  // Position 10 is the blank after "attributes"; the stream skips it when it reads the first
  // entry.
  std::istringstream entries(line.substr(10));
  std::string entry;
  while (entries >> entry) {
    // An entry ends in '=' and two hex digits, so the symbol is whatever precedes the last three
    // bytes, however many bytes it takes: one of the four in "A=70", two of the five in "Ā=7E".
    const std::u32string symbol = screen_fixture::DecodeUtf8(entry.substr(0, entry.size() - 3));
    EXPECT_EQ(symbol.size(), 1u) << entry;
    EXPECT_EQ(entry[entry.size() - 3], '=') << entry;
    // emplace refuses a symbol that is already there, so a symbol given to two attributes fails
    // here instead of the later entry being lost unnoticed.
    EXPECT_TRUE(
        legend.emplace(symbol[0], std::stoi(entry.substr(entry.size() - 2), nullptr, 16)).second)
        << entry << " twice";
  }
  for (int row = 0; row < textwin::pc::kRows; ++row) {
    EXPECT_TRUE(std::getline(in, line)) << "row " << row + 1;
    const std::u32string cells = screen_fixture::DecodeUtf8(line);
    EXPECT_EQ(cells.size(), textwin::pc::kColumns + 2u) << line;
    // EXPECT does not leave the function, so a row of the wrong length must return here, before
    // the loop indexes past its end.
    if (cells.size() != textwin::pc::kColumns + 2u) {
      return attrs;
    }
    EXPECT_EQ(cells.front(), U'|');
    EXPECT_EQ(cells.back(), U'|');
    for (int col = 0; col < textwin::pc::kColumns; ++col) {
      // Index 0 is the left bar, so column col is at col + 1.
      const auto found = legend.find(cells[col + 1]);
      EXPECT_NE(found, legend.end()) << "row " << row + 1 << " col " << col + 1;
      if (found != legend.end()) {
        attrs[row * textwin::pc::kColumns + col] = found->second;
      }
    }
  }
  EXPECT_FALSE(std::getline(in, line)) << "after the 25 rows: " << line;
  return attrs;
}

TEST(PageAttributeTextTest, LegendInOrderOfFirstAppearanceAndOneSymbolPerCell) {
  textwin::host::Page page = textwin::host::PowerOnPage();
  // The blanks' attribute 07 is shown as '.' and uses up no letter: 70 takes A, and 1F, the next
  // new one, takes B.
  page[0] = 0x7041;                            // row 1: attribute 70 before any 07
  page[textwin::pc::kPageCells - 1] = 0x1F5A;  // row 25 col 80
  std::string expected = "attributes A=70 .=07 B=1F\n|A" + std::string(79, '.') + "|\n";
  for (int row = 2; row < 25; ++row) {
    expected += "|" + std::string(80, '.') + "|\n";
  }
  expected += "|" + std::string(79, '.') + "B|\n";
  EXPECT_EQ(textwin::host::PageAttributeText(page), expected);
}

// After A-Z, a-z and 0-9 (62 symbols) the symbols go on from U+0100, one after another.
TEST(PageAttributeTextTest, SymbolsAfterTheSixtySecondGoOnFromU0100) {
  textwin::host::Page page = textwin::host::PowerOnPage();
  // Attributes 40 to 80, all different and none of them 07: cell 61 (7D) takes the 62nd symbol, 9,
  // and cells 62 to 64 take U+0100 to U+0102.
  for (int i = 0; i < 65; ++i) {
    page[static_cast<size_t>(i)] = static_cast<uint16_t>((0x40 + i) << 8 | 'x');
  }
  const std::string text = textwin::host::PageAttributeText(page);
  const std::string legend = text.substr(0, text.find('\n'));
  // The blank that ends each entry is there even for the 65th, since .=07 follows it: 07 first
  // appears in cell 65.
  for (const char* entry : {" A=40 ", " 9=7D ", " \u0100=7E ", " \u0101=7F ", " \u0102=80 "}) {
    EXPECT_NE(legend.find(entry), std::string::npos) << entry << " in " << legend;
  }
  const size_t row1 = text.find('\n') + 1;
  EXPECT_EQ(text.substr(row1, text.find('\n', row1) - row1),
            "|ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789\u0100\u0101\u0102" +
                std::string(15, '.') + "|");
}

// A message screen's layer reads back, through the fixtures' own loader, as the fixture's
// attributes; a page with all 256 attributes reads back with the reader above.
TEST(PageAttributeTextTest, ReadsBackAsTheAttributesOfEveryCell) {
  const screen_fixture::Screen printer = screen_fixture::LoadNamed("printer.txt");
  std::string fixture = "glyphs\n";
  for (int row = 1; row <= textwin::pc::kRows; ++row) {
    fixture += '|';
    for (int col = 1; col <= textwin::pc::kColumns; ++col) {
      fixture += textwin::pc::Utf8(printer.glyph(row, col));
    }
    fixture += "|\n";
  }
  fixture += textwin::host::PageAttributeText(PageOf(printer));
  char path[] = "/tmp/attribute-layer-XXXXXX";
  // mkstemp fills in the name in place and creates the file; the descriptor is not needed, as the
  // stream opens the file by name.
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  // The unnamed stream is destroyed at the end of this statement, so the text is flushed and the
  // file closed before Load reads it.
  std::ofstream(path) << fixture;
  const screen_fixture::Screen loaded = screen_fixture::Load(path);
  unlink(path);
  EXPECT_EQ(screen_fixture::Differences(printer, loaded), "");

  textwin::host::Page every{};
  for (int i = 0; i < textwin::pc::kPageCells; ++i) {
    // 7 and 256 have no common factor, so any 256 cells in a row hold every attribute once, and
    // neighbours always differ.
    every[i] = static_cast<uint16_t>(((i * 7) % 256) << 8 | 'x');
  }
  const std::array<uint8_t, textwin::pc::kPageCells> attrs =
      ReadAttributeLayer(textwin::host::PageAttributeText(every));
  for (int i = 0; i < textwin::pc::kPageCells; ++i) {
    ASSERT_EQ(attrs[i], every[i] >> 8) << "cell " << i;
  }
}

TEST(PageAttributeTextTest, OnlyWhereTheSettingOrTheEnvironmentAsksForIt) {
  struct Case {
    const char* value;  // nullptr: unset
    bool on;
  };
  for (const Case c : {Case{nullptr, false}, Case{"", false}, Case{"0", false}, Case{"1", true},
                       Case{"yes", true}}) {
    SCOPED_TRACE(c.value == nullptr ? "unset" : c.value);
    if (c.value == nullptr) {
      unsetenv("TEXTWIN_TEXT_ATTRIBUTES");
    } else {
      setenv("TEXTWIN_TEXT_ATTRIBUTES", c.value, 1);
    }
    EXPECT_EQ(textwin::host::SettingsFromEnvironment().text_attributes, c.on);
  }
  // Leaves the variable unset for whatever runs next; the part below passes the setting directly.
  unsetenv("TEXTWIN_TEXT_ATTRIBUTES");

  // A wait writes the glyph lines, then the layer when it is on.
  for (const bool on : {false, true}) {
    SCOPED_TRACE(on ? "on" : "off");
    int keys[2];
    int text[2];
    ASSERT_EQ(pipe(keys), 0);
    ASSERT_EQ(pipe(text), 0);
    // The test keeps the writing end open, so reading an empty pipe would block for good; this way
    // read fails and the comparison reports empty output.
    fcntl(text[0], F_SETFL, O_NONBLOCK);
    textwin::pc::TheMachine().PowerOn(3);
    {
      textwin::host::TerminalOptions options;
      options.channel.key_fd = keys[0];
      textwin::host::Mirror host(std::make_unique<textwin::host::TerminalDevice>(options),
                                 textwin::host::TextOutput{.text_fd = text[1], .attributes = on});
      // An 'A' in attribute 4F in the first cell, so that the layer has more to show than the
      // power-on attribute.
      textwin::pc::TheMachine().WriteWord(textwin::pc::kColorSegment, 0, 0x4F41);
      // The key is in the pipe before ReadKey waits for it, so the wait ends without a second
      // thread.
      ASSERT_EQ(write(keys[1], "k", 1), 1);
      EXPECT_EQ(textwin::pc::TheMachine().ReadKey(), textwin::pc::CharKey('k'));
    }
    textwin::host::Page page;
    textwin::pc::TheMachine().CopyPage(page);
    std::string out(16384, '\0');
    const ssize_t got = read(text[0], out.data(), out.size());
    // A failed read returns -1, which must not become a huge size.
    out.resize(got > 0 ? static_cast<size_t>(got) : 0);
    EXPECT_EQ(out,
              textwin::host::PageText(page) + (on ? textwin::host::PageAttributeText(page) : ""));
    for (const int fd : {keys[0], keys[1], text[0], text[1]}) {
      close(fd);
    }
  }
}

}  // namespace
