// The dialogs' text rules on their own: wrapping at blanks and line breaks, the longest line a
// box fits, the cut mark, case folding and the code page 437 form, counted in characters.
#include "textwin/dialogs/text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

namespace dialogs = textwin::dialogs;

std::vector<std::string> Wrap(const std::string& utf8, int width) {
  std::vector<std::string> out;
  for (const std::u32string& line : dialogs::WrapText(dialogs::Characters(utf8), width)) {
    out.push_back(dialogs::Utf8Of(line));
  }
  return out;
}

TEST(DialogTextTest, WrapsAtBlanksAndLineBreaks) {
  struct Case {
    std::string text;
    int width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", 10, {}},
      {"Hello", 10, {"Hello"}},
      {"Hello\n", 10, {"Hello"}},  // a final line break adds no line
      {"\n", 10, {""}},
      {"a\n\nb", 10, {"a", "", "b"}},
      {"one two three", 7, {"one two", "three"}},  // "one two" fills the line exactly
      {"one two three", 6, {"one", "two", "three"}},
      {"one  two", 20, {"one  two"}},    // blanks within a line stay
      {"one   two", 4, {"one", "two"}},  // and go where the line breaks
      {"  indented text", 20, {"  indented text"}},
      {"  abcdef", 6, {"abcdef"}},  // an indent that does not fit with its word
      {"trailing   ", 20, {"trailing"}},
      {"   ", 20, {""}},
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},  // a word longer than the box
      {"ab abcdefghij", 4, {"ab", "abcd", "efgh", "ij"}},
      {"abcdefgh", 4, {"abcd", "efgh"}},
      {"tab\there", 20, {"tab here"}},
      {"cr\r\nx", 20, {"cr", "x"}},
      {"Grüße aus Köln", 6, {"Grüße", "aus", "Köln"}},  // characters, not bytes
      {"€€€ €", 3, {"€€€", "€"}},
      {"abc d", 1, {"a", "b", "c", "d"}},  // the narrowest box: a character a line
      {"ab", 0, {"a", "b"}},               // none narrower
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Wrap(c.text, c.width), c.lines) << '"' << c.text << "\" at " << c.width;
  }
}

TEST(DialogTextTest, LongestLineLeavesOutTrailingBlanks) {
  EXPECT_EQ(dialogs::LongestLine(U""), 0);
  EXPECT_EQ(dialogs::LongestLine(U"ab\ncdef  \ng"), 4);
  EXPECT_EQ(dialogs::LongestLine(U"\tx"), 2);
  EXPECT_EQ(dialogs::LongestLine(dialogs::Characters("Grüße")), 5);
}

TEST(DialogTextTest, CutToWidthEndsWithTheMark) {
  struct Case {
    std::u32string text;
    int width;
    std::u32string cut;
  };
  const Case cases[] = {
      {U"abc", 3, U"abc"}, {U"abcd", 3, U"ab»"}, {U"abcd", 1, U"»"},
      {U"a", 1, U"a"},     {U"abc", 0, U""},     {U"", 2, U""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dialogs::CutToWidth(c.text, c.width), c.cut)
        << dialogs::Utf8Of(c.text) << " at " << c.width;
  }
}

TEST(DialogTextTest, FoldsTheCapitalsTheCodePageHas) {
  EXPECT_EQ(dialogs::FoldCase(U'A'), U'a');
  EXPECT_EQ(dialogs::FoldCase(U'z'), U'z');
  EXPECT_EQ(dialogs::FoldCase(U'Ä'), U'ä');
  EXPECT_EQ(dialogs::FoldCase(U'É'), U'é');
  EXPECT_EQ(dialogs::FoldCase(U'×'), U'×');
  EXPECT_EQ(dialogs::FoldCase(U'ß'), U'ß');
  EXPECT_EQ(dialogs::FoldCase(U'7'), U'7');
  // Beyond the code page: the letters a key can carry.
  for (const auto& [capital, small] :
       {std::pair{U'Ā', U'ā'}, std::pair{U'Ł', U'ł'}, std::pair{U'Ń', U'ń'}, std::pair{U'Ś', U'ś'},
        std::pair{U'Ž', U'ž'}, std::pair{U'Ÿ', U'ÿ'}, std::pair{U'Ω', U'ω'}, std::pair{U'Я', U'я'},
        std::pair{U'Ё', U'ё'}}) {
    EXPECT_EQ(dialogs::FoldCase(capital), small) << static_cast<unsigned>(capital);
    EXPECT_EQ(dialogs::FoldCase(small), small) << static_cast<unsigned>(small);
  }
  EXPECT_EQ(dialogs::FoldCase(U'İ'), U'İ') << "no single small form";
  EXPECT_EQ(dialogs::FoldCase(U'ĸ'), U'ĸ');
}

// Counted without decoding, as many as decoding gives: each malformed piece one character.
TEST(DialogTextTest, CharacterCountIsTheDecodedLength) {
  for (const std::string_view text :
       {"", "ed", "Grüße", "€uro", "\xF0\x9F\x98\x80!", "\xC3", "a\x80\x80\x62", "\xE2\x82",
        "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF\x78"}) {
    EXPECT_EQ(dialogs::CharacterCount(text), static_cast<int>(dialogs::Characters(text).size()))
        << text;
  }
}

TEST(DialogTextTest, CodePageFormHasOneByteACharacter) {
  EXPECT_EQ(dialogs::Cp437Of(dialogs::Characters("é€x")), "\x82?x");
  EXPECT_EQ(dialogs::Cp437Of(dialogs::Characters("\xC3")), "?");  // a sequence cut short
  EXPECT_EQ(dialogs::Utf8Of(dialogs::Characters("Grüße")), "Grüße");
}

}  // namespace
