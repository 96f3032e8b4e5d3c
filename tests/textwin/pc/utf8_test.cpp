// The one UTF-8 decoder at its edges (lead bytes whose continuation range is narrower or wider
// than 80-BF, a continuation that is none) and UTF-16 beyond the basic plane, as the Windows
// console is given it, checked natively.
#include "textwin/pc/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace textwin::pc {
namespace {

TEST(Utf8, ABadContinuationIsAReplacementAndThenItsOwnCharacter) {
  struct Case {
    const char* what;
    std::string bytes;
    std::u32string chars;
  };
  const Case cases[] = {
      {"F1 before DEL", "\xF1\x7F", U"\uFFFD\x7F"},
      {"F2 before DEL", "\xF2\x7F", U"\uFFFD\x7F"},
      {"F3 before DEL", "\xF3\x7F", U"\uFFFD\x7F"},
      {"F4 before DEL", "\xF4\x7F", U"\uFFFD\x7F"},
      {"F0 before DEL", "\xF0\x7F", U"\uFFFD\x7F"},
      {"E1 before DEL", "\xE1\x7F", U"\uFFFD\x7F"},
      {"C3 before DEL", "\xC3\x7F", U"\uFFFD\x7F"},
      {"F1 with the least continuation", "\xF1\x80\x80\x80", U"\U00040000"},
      {"F4 past its range", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(DecodeUtf8(c.bytes), c.chars);
  }
}

// A character outside the basic plane is a surrogate pair: the high half from its upper ten
// bits, the low half from its lower ten.
TEST(Utf8, Utf16OfCharactersOutsideTheBasicPlaneIsASurrogatePair) {
  EXPECT_EQ(Utf8ToUtf16("a\xC3\xA9\xE2\x82\xAC"), u"a\u00E9\u20AC");
  EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x98\x80"), (std::u16string{0xD83D, 0xDE00}));  // U+1F600
  EXPECT_EQ(Utf8ToUtf16("\xF0\x90\x80\x80"), (std::u16string{0xD800, 0xDC00}));  // U+10000
  EXPECT_EQ(Utf8ToUtf16("\xF4\x8F\xBF\xBF"), (std::u16string{0xDBFF, 0xDFFF}));  // U+10FFFF
  EXPECT_EQ(Utf8ToUtf16("x\xF0\x9D\x84\x9Ey"), (std::u16string{'x', 0xD834, 0xDD1E, 'y'}));
}

}  // namespace
}  // namespace textwin::pc
