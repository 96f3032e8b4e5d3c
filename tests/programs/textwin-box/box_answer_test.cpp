// What textwin-box gives its caller: the statuses, a checklist's tags quoted as dialog quotes
// them (the expected forms are dialog's output for the same tags), and a gauge's input lines.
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

TEST(BoxAnswer, AGaugeFeed) {
  using Update = GaugeFeed::Update;
  struct Step {
    const char* line;
    std::optional<int> percent;  // of the update, where the line makes one
    std::optional<std::string> text;
    bool updates;
  };
  const Step steps[] = {
      {"10", 10, std::nullopt, true},
      {" 20 ", 20, std::nullopt, true},
      {"30\r", 30, std::nullopt, true},
      {"not a number", std::nullopt, std::nullopt, false},
      {"XXX", std::nullopt, std::nullopt, false},
      {"40", std::nullopt, std::nullopt, false},
      {"Copying", std::nullopt, std::nullopt, false},
      {"the second\\nfile", std::nullopt, std::nullopt, false},
      {"XXX", 40, "Copying\nthe second\nfile", true},
      // A block without a percentage, and one without a text.
      {"XXX", std::nullopt, std::nullopt, false},
      {"Done", std::nullopt, std::nullopt, false},
      {"XXX", std::nullopt, "Done", true},
      {"XXX", std::nullopt, std::nullopt, false},
      {"100", std::nullopt, std::nullopt, false},
      {"XXX", 100, std::nullopt, true},
      // Lines ended by CR LF: the marks are marks.
      {"XXX\r", std::nullopt, std::nullopt, false},
      {"70\r", std::nullopt, std::nullopt, false},
      {"XXX\r", 70, std::nullopt, true},
      {"XX\r", std::nullopt, std::nullopt, false},
      {"XXX\r\r", std::nullopt, std::nullopt, false},
  };
  GaugeFeed feed;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.line);
    const std::optional<Update> update = feed.Take(step.line);
    ASSERT_EQ(update.has_value(), step.updates);
    if (update) {
      EXPECT_EQ(update->percent, step.percent);
      EXPECT_EQ(update->text, step.text);
    }
  }
}

}  // namespace
}  // namespace app
