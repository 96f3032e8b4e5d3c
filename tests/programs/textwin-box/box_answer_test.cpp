// What textwin-box gives its caller: the statuses, a checklist's tags quoted as dialog quotes
// them (the expected forms are dialog's output for the same tags).
#include "programs/textwin-box/box_answer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace app {
namespace {

TEST(BoxAnswer, Statuses) {
  EXPECT_EQ(StatusOf(0), 0);
  EXPECT_EQ(StatusOf(1), 1);
  EXPECT_EQ(StatusOf(std::nullopt), 255);
}

TEST(BoxAnswer, TagsQuotedWhereAShellWouldNeedIt) {
  struct Case {
    std::string tag;
    std::string answer;
  };
  const Case cases[] = {
      {"plain", "plain"},       {"a-b.c_d/e:f=g,h+i@j%k!l'm", "a-b.c_d/e:f=g,h+i@j%k!l'm"},
      {"Grüße", "Grüße"},       {"", R"("")"},
      {"a b", R"("a b")"},      {"a\tb", "\"a\tb\""},
      {"a\"b", R"("a\"b")"},    {"a\\b", R"("a\\b")"},
      {"$HOME", R"("\$HOME")"}, {"*.txt", R"("\*.txt")"},
      {"a#b", R"("a\#b")"},     {"a&b", R"("a\&b")"},
      {"(a)", R"q("\(a\)")q"},  {"a;b", R"("a\;b")"},
      {"<a>", R"("\<a\>")"},    {"a?", R"("a\?")"},
      {"[a]", R"("\[a\]")"},    {"a^b", R"("a\^b")"},
      {"`a`", R"("\`a\`")"},    {"{a|b}", R"("\{a\|b\}")"},
      {"~a", R"("\~a")"},       {"a $b", R"("a \$b")"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QuotedTag(c.tag), c.answer) << c.tag;
  }
  EXPECT_EQ(ChecklistAnswer({}), "");
  EXPECT_EQ(ChecklistAnswer({"a", "c d", "e"}), R"(a "c d" e)");
}

}  // namespace
}  // namespace app
