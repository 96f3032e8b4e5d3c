// A gauge's input lines as its updates: percentages, XXX blocks with a new text, and lines that
// change nothing.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "textwin/dialogs/gauge.h"

namespace {

using textwin::dialogs::GaugeFeed;

TEST(GaugeFeed, LinesAsUpdates) {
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
