// textwin-box without a terminal: keys from standard input, each screen as text on the
// descriptor the answer does not use, so that a script's capture of the answer holds the
// answer alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/pty_session.h"

namespace box {
namespace {

// Each run gets a folder of its own and a UTF-8 locale, which the non-ASCII input needs. The exit
// report is optional, so callers assert that it is there before they read the status.
e2e::PipedRun RunWithoutTerminal(const std::vector<std::string>& args, std::string_view input) {
  const e2e::ProgramFolder folder(std::nullopt, false);
  return e2e::RunPiped(TEXTWIN_BOX, folder, input, {{"LANG", "C.UTF-8"}}, e2e::milliseconds(15000),
                       args);
}

const std::vector<std::string> kMenu = {"--menu", "Pick a fruit:", "0",     "0",
                                        "0",      "apple",         "Apple", "banana",
                                        "Banana", "cherry",        "Cherry"};

// Puts the options in front of the box and its items. The parameter is a copy, so kMenu itself
// stays unchanged.
std::vector<std::string> With(std::vector<std::string> options) {
  options.insert(options.end(), kMenu.begin(), kMenu.end());
  return options;
}

TEST(NoTerminal, TheScreensGoWhereTheAnswerDoesNot) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    bool answer_on_standard_output;
  };
  // The last row gives both options and expects the answer on descriptor 2, so --output-fd must
  // prevail over the earlier --stdout.
  const Case cases[] = {
      {"the answer on standard error", With({}), false},
      {"--stdout", With({"--stdout"}), true},
      {"--output-fd 1", With({"--output-fd", "1"}), true},
      {"--output-fd 2", With({"--stdout", "--output-fd", "2"}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The letter c moves to the item whose tag begins with it, cherry, and the carriage return
    // accepts it.
    const e2e::PipedRun run = RunWithoutTerminal(c.args, "c\r");
    ASSERT_TRUE(run.exit.has_value());
    EXPECT_EQ(run.exit->exit_status(), 0) << run.err;
    const std::string& answer = c.answer_on_standard_output ? run.out : run.err;
    const std::string& screens = c.answer_on_standard_output ? run.err : run.out;
    // The comparison is exact, so a single byte of screen text on the answer's descriptor, or a
    // newline after the answer, fails the test.
    EXPECT_EQ(answer, "cherry");
    EXPECT_NE(screens.find("Pick a fruit:"), std::string::npos) << screens;
    EXPECT_NE(screens.find("cherry  Cherry"), std::string::npos) << screens;
  }
}

TEST(NoTerminal, EachBoxTakesItsKeysFromStandardInput) {
  struct Case {
    std::vector<std::string> args;
    const char* input;
    int status;
    const char* answer;
  };
  const Case cases[] = {
      {{"--msgbox", "Saved.", "0", "0"}, "\r", 0, ""},
      {{"--yesno", "Go on?", "0", "0"}, "n", 1, ""},
      {{"--inputbox", "City:", "0", "0"},
       "Zürich\x7f\x7f"
       "ch\r",
       0,
       "Zürich"},
      // What is typed comes back as typed, characters beyond the code page included.
      {{"--inputbox", "Name:", "0", "0"}, "Łukasz€\r", 0, "Łukasz€"},
      {{"--passwordbox", "Password:", "0", "0"}, "zażółć\r", 0, "zażółć"},
      {{"--checklist", "Toppings:", "0", "0", "0", "cheese", "Cheese", "on", "green pepper",
        "Green pepper", "off"},
       "\x1bOB \r",
       0,
       "cheese \"green pepper\""},
      // The end of the input ends the box as Escape does.
      {{"--inputbox", "City:", "0", "0"}, "Bern", 255, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front() + " with " + c.input);
    const e2e::PipedRun run = RunWithoutTerminal(c.args, c.input);
    ASSERT_TRUE(run.exit.has_value());
    EXPECT_EQ(run.exit->exit_status(), c.status);
    EXPECT_EQ(run.err, c.answer);
  }
}

// Updates that come faster than a frame show as one screen: here the first and the last.
TEST(NoTerminal, AGaugeWritesItsScreensAsTheyComeAFrameApart) {
  const e2e::PipedRun run = RunWithoutTerminal({"--gauge", "Copying...", "0", "0"},
                                               "30\nXXX\n60\nCopying the second file\nXXX\n");
  ASSERT_TRUE(run.exit.has_value());
  EXPECT_EQ(run.exit->exit_status(), 0);
  EXPECT_EQ(run.err, "");
  for (const char* shown : {"0%", "60%", "Copying the second file"}) {
    EXPECT_NE(run.out.find(shown), std::string::npos) << shown << " in\n" << run.out;
  }
}

}  // namespace
}  // namespace box
