/*
 * Feeds bytes to a scanner piece by piece and checks the item it cuts out. Piece borders must not
 * matter, and an item of the greatest length must end the scan.
 */
#include "platform/first_item_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace platform {
namespace {

// The item is the same whatever pieces the bytes arrive in.
TEST(FirstItemScanner, CutsTheSameItemInAnyPieces) {
  using namespace std::string_literals;
  struct Case {
    std::string bytes;
    std::string item;
    bool found;
  };
  const Case cases[] = {
      {"53\r\n", "53", true}, {" \t\r\n -1.5E3,7", "-1.5E3", true},
      {",12", "", true},      {" \r\n\t", "", false},
      {"", "", false},        {"7", "7", true},
      {"\0 5"s, "\0"s, true}, {"ab\tcd", "ab", true},
  };
  for (const Case& c : cases) {
    // Sizes run from single bytes to more than the whole input. With empty bytes Take is never
    // called, so the fresh scanner itself is checked.
    for (std::size_t piece = 1; piece <= c.bytes.size() + 1; ++piece) {
      SCOPED_TRACE(testing::Message()
                   << testing::PrintToString(c.bytes) << " in pieces of " << piece);
      FirstItemScanner scanner;
      for (std::size_t at = 0; at < c.bytes.size() && !scanner.complete(); at += piece) {
        scanner.Take(std::string_view(c.bytes).substr(at, piece));
      }
      EXPECT_EQ(scanner.item(), c.item);
      // An item may be found yet empty, as for ",12"; blanks alone find nothing.
      EXPECT_EQ(scanner.found(), c.found);
    }
  }
}

// An item of kMaxItemBytes is complete at once; further bytes are ignored.
TEST(FirstItemScanner, StopsAtTheLongestItem) {
  FirstItemScanner scanner;
  // Two halves reach the limit exactly only if kMaxItemBytes is even.
  const std::string half(kMaxItemBytes / 2, '9');
  EXPECT_FALSE(scanner.Take(half));
  EXPECT_TRUE(scanner.Take(half));
  EXPECT_TRUE(scanner.Take("123"));
  EXPECT_EQ(scanner.item().size(), kMaxItemBytes);
}

}  // namespace
}  // namespace platform
