// textwin-box's command line: each box with its arguments, the options around it, and what is
// refused (an error for standard error) or only the usage (no box named at all).
#include "programs/textwin-box/box_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "programs/textwin-box/box_kinds.h"

namespace app {
namespace {

using Action = ParsedCommandLine::Action;

// Leaves the personality to its default. Where a test reads the items of the result, it must pass
// a named vector: a braced list is destroyed at the end of the statement and the views would
// dangle.
ParsedCommandLine Parse(const std::vector<std::string>& args) {
  return ParseCommandLine(args);
}

TEST(BoxOptions, EachBoxWithItsArguments) {
  // The items are views of the arguments, which outlive what is parsed from them.
  const std::vector<std::string> menu_args = {
      "--menu", "Pick:", "10", "40", "3", "a", "Apple", "b", "Banana\\nsplit"};
  const ParsedCommandLine menu = Parse(menu_args);
  // Fatal, because the checks after it follow the kind pointer, which matters only for a command
  // line that is to be run.
  ASSERT_EQ(menu.action, Action::kRun) << menu.error;
  EXPECT_EQ(menu.options.kind->option, "--menu");
  EXPECT_EQ(menu.options.text, "Pick:");
  EXPECT_EQ(menu.options.height, 10);
  EXPECT_EQ(menu.options.width, 40);
  EXPECT_EQ(menu.options.list_height, 3);
  // A menu's groups are tag and text only, so the on flag stays false. The backslash and n in the
  // second text are still two characters at this point; the line break is made later, when
  // BoxItems hands the item out.
  EXPECT_EQ(menu.options.items,
            (std::vector<BoxItem>{{"a", "Apple", false}, {"b", "Banana\\nsplit", false}}));
  // Comparing addresses and not contents proves that the tag was not copied out of the arguments.
  EXPECT_EQ(menu.options.items[0].tag.data(), menu_args[5].data());  // held once

  // The status ignores case, so ON counts as on. A word that is neither on nor off, such as yes,
  // is taken as off and is not an error.
  const std::vector<std::string> checklist_args = {"--checklist", "T",  "0", "0", "0",   "a",
                                                   "A",           "on", "b", "B", "off", "c",
                                                   "C",           "ON", "d", "D", "yes"};
  const ParsedCommandLine checklist = Parse(checklist_args);
  ASSERT_EQ(checklist.action, Action::kRun) << checklist.error;
  EXPECT_EQ(checklist.options.items,
            (std::vector<BoxItem>{
                {"a", "A", true}, {"b", "B", false}, {"c", "C", true}, {"d", "D", false}}));

  struct Case {
    std::vector<std::string> args;
    std::string_view kind;
    std::string initial;
    int percent;
  };
  // The argument after the size is optional: an input box reads it as its starting text, a gauge
  // as its percentage. Left off, they are empty and 0. An empty argument, as given to
  // --passwordbox, is accepted like any other text.
  const Case cases[] = {
      {{"--msgbox", "Hi", "0", "0"}, "--msgbox", "", 0},
      {{"--yesno", "Hi", "0", "0"}, "--yesno", "", 0},
      {{"--inputbox", "Hi", "0", "0"}, "--inputbox", "", 0},
      {{"--inputbox", "Hi", "0", "0", "Grüße"}, "--inputbox", "Grüße", 0},
      {{"--passwordbox", "Hi", "0", "0", ""}, "--passwordbox", "", 0},
      {{"--radiolist", "Hi", "0", "0", "0", "a", "A", "off"}, "--radiolist", "", 0},
      {{"--gauge", "Hi", "0", "0"}, "--gauge", "", 0},
      {{"--gauge", "Hi", "0", "0", "45"}, "--gauge", "", 45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front() + " with " + std::to_string(c.args.size()) + " arguments");
    const ParsedCommandLine parsed = Parse(c.args);
    ASSERT_EQ(parsed.action, Action::kRun) << parsed.error;
    EXPECT_EQ(parsed.options.kind->option, c.kind);
    EXPECT_EQ(parsed.options.initial, c.initial);
    EXPECT_EQ(parsed.options.percent, c.percent);
  }
}

// The boxes whose arguments are numbers that may be left off, and whose groups are not a
// list's items: a tree's depths, a form's fields, a mixed gauge with no steps.
TEST(BoxOptions, NumbersLeftOffDepthsAndFormFields) {
  // The -5 must be read as the lower bound and not as an option, although it starts with a dash.
  const ParsedCommandLine range = Parse({"--rangebox", "V", "0", "0", "-5", "5"});
  ASSERT_EQ(range.action, Action::kRun) << range.error;
  EXPECT_EQ(range.options.range_min, -5);
  EXPECT_EQ(range.options.range_max, 5);
  // A value left off has a marker of its own, so it can't be mistaken for a number the caller
  // gave, such as 0 or a negative one.
  EXPECT_EQ(range.options.range_value, BoxOptions::kUnset);

  const ParsedCommandLine calendar = Parse({"--calendar", "D", "0", "0", "29"});
  ASSERT_EQ(calendar.action, Action::kRun) << calendar.error;
  EXPECT_EQ(calendar.options.day, 29);
  // Only the day was given. The parts left off are -1, while the day keeps its value.
  EXPECT_EQ(calendar.options.month, -1);
  EXPECT_EQ(calendar.options.year, -1);

  // The items are views of the arguments: those live as long as the parse.
  const std::vector<std::string> tree_args = {"--treeview", "T",   "0", "0",   "0", "a",
                                              "A",          "off", "0", "b",   "B", "on",
                                              "x",          "c",   "C", "off", "-3"};
  const ParsedCommandLine tree = Parse(tree_args);
  ASSERT_EQ(tree.action, Action::kRun) << tree.error;
  EXPECT_EQ(tree.options.items,
            (std::vector<BoxItem>{{"a", "A", false}, {"b", "B", true}, {"c", "C", false}}));
  // A tree's groups have four parts, the last being the depth. A depth that is no number (x) and a
  // negative one (-3) both become 0 and do not refuse the command line, unlike a bad box size.
  EXPECT_EQ(tree.options.item_depths, (std::vector<int>{0, 0, 0}));

  // The 4 is the list height; the nine arguments after it make one field: label, its row and
  // column, text, its row and column, field length, input length and type.
  const std::vector<std::string> form_args = {"--mixedform", "F",   "0", "0", "4",   "Name:", "1",
                                              "2",           "Bob", "1", "9", "-20", "30",    "1"};
  const ParsedCommandLine form = Parse(form_args);
  ASSERT_EQ(form.action, Action::kRun) << form.error;
  // Form groups go to form_fields alone, so code that looks only at items sees an empty box.
  EXPECT_TRUE(form.options.items.empty());
  EXPECT_EQ(form.options.list_height, 4);
  // The negative field length is passed on with its sign, not clamped or refused.
  EXPECT_EQ(form.options.form_fields, (std::vector<BoxFormField>{{.label = "Name:",
                                                                  .label_row = 1,
                                                                  .label_col = 2,
                                                                  .text = "Bob",
                                                                  .row = 1,
                                                                  .col = 9,
                                                                  .field_length = -20,
                                                                  .input_length = 30,
                                                                  .type = 1}}));
  // A --form field has no type, so dialog takes eight arguments for it. Only seven follow the list
  // height here, and an incomplete group is an error.
  EXPECT_EQ(Parse({"--form", "F", "0", "0", "0", "Name:", "1", "1", "Bob", "1", "9", "20"}).action,
            Action::kError);

  const ParsedCommandLine gauge = Parse({"--mixedgauge", "G", "0", "0", "40"});
  ASSERT_EQ(gauge.action, Action::kRun) << gauge.error;
  EXPECT_EQ(gauge.options.percent, 40);
  EXPECT_TRUE(gauge.options.items.empty());
  // For --mixedgauge the percentage is required, where --gauge may leave it off and start at 0.
  EXPECT_EQ(Parse({"--mixedgauge", "G", "0", "0"}).action, Action::kError);
}

TEST(BoxOptions, TheOptionsAroundTheBox) {
  // The -label and -button spellings are mixed on purpose of coverage: both must reach the same
  // kind of field. The two -1 at the end are the box's height and width, so they must not be taken
  // for options.
  const ParsedCommandLine parsed = Parse({"--title",     "T",          "--backtitle",    "B",
                                          "--yes-label", "Sure",       "--no-button",    "Never",
                                          "--ok-button", "Take",       "--cancel-label", "Leave",
                                          "--defaultno", "--insecure", "--default-item", "b",
                                          "--clear",     "--stdout",   "--yesno",        "Go?",
                                          "-1",          "-1"});
  ASSERT_EQ(parsed.action, Action::kRun) << parsed.error;
  const BoxOptions& o = parsed.options;
  EXPECT_EQ(o.title, "T");
  EXPECT_EQ(o.back_title, "B");
  EXPECT_EQ(o.yes_label, "Sure");
  EXPECT_EQ(o.no_label, "Never");
  EXPECT_EQ(o.ok_label, "Take");
  EXPECT_EQ(o.cancel_label, "Leave");
  EXPECT_TRUE(o.default_no);
  EXPECT_TRUE(o.insecure);
  EXPECT_EQ(o.default_item, "b");
  // --stdout came before the box and sets descriptor 1.
  EXPECT_EQ(o.output_fd, 1);
  EXPECT_EQ(o.height, -1);
  EXPECT_EQ(o.width, -1);

  // Where the answer goes: the last of --stdout, --stderr and --output-fd.
  struct Case {
    std::vector<std::string> options;
    int fd;
  };
  // With no option the answer goes to descriptor 2, standard error. Later options override earlier
  // ones whatever their form: --output-fd 4 and then --stdout gives 1.
  for (const Case& c : {Case{{}, 2}, Case{{"--stdout"}, 1}, Case{{"--stdout", "--stderr"}, 2},
                        Case{{"--output-fd", "3"}, 3}, Case{{"--output-fd", "4", "--stdout"}, 1}}) {
    std::vector<std::string> args = c.options;
    // The box is appended after the options, so args is never empty and front() below is valid
    // even for the case without options.
    args.insert(args.end(), {"--msgbox", "Hi", "0", "0"});
    EXPECT_EQ(Parse(args).options.output_fd, c.fd) << args.front();
  }
}

TEST(BoxOptions, RefusedWithAMessage) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Counts leave out the box's name, and tokens are numbered from the text as 1: the x in --msgbox
  // Hi x 0 is token 2, the height. A number must be the whole argument, so 12a is refused. A list
  // with no items gets the same message as one with a broken group.
  const Case cases[] = {
      {{"--bogus", "--msgbox", "Hi", "0", "0"}, "Unknown option --bogus."},
      {{"--msgbox", "Hi", "0"}, "Expected 3 arguments for --msgbox"},
      {{"--menu", "Hi", "0", "0"}, "Expected 4 arguments for --menu"},
      {{"--msgbox", "Hi", "x", "0"}, "Expected a number for token 2 of --msgbox"},
      {{"--msgbox", "Hi", "0", "12a"}, "Expected a number for token 3 of --msgbox"},
      {{"--menu", "Hi", "0", "0", "z"}, "Expected a number for token 4 of --menu"},
      {{"--gauge", "Hi", "0", "0", "half"}, "Expected a number for token 4 of --gauge"},
      {{"--msgbox", "Hi", "0", "0", "extra"}, "Expected at most 3 arguments for --msgbox"},
      {{"--inputbox", "Hi", "0", "0", "a", "b"}, "Expected at most 4 arguments for --inputbox"},
      {{"--menu", "Hi", "0", "0", "0"}, "Expected TAG ITEM for each item of --menu"},
      {{"--menu", "Hi", "0", "0", "0", "a"}, "Expected TAG ITEM for each item of --menu"},
      {{"--checklist", "Hi", "0", "0", "0", "a", "A"},
       "Expected TAG ITEM STATUS for each item of --checklist"},
      {{"--msgbox", "Hi", "0", "0", "--title"}, "Expected a string-parameter for --title."},
      {{"--output-fd", "x", "--msgbox", "Hi", "0", "0"}, "Expected a number for --output-fd"},
      {{"--msgbox", "Hi", "0", "0", "--yesno", "Go?", "0", "0"}, "Expected one box option"},
      {{"stray", "--msgbox", "Hi", "0", "0"}, "Expected a box option, found stray."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const ParsedCommandLine parsed = Parse(c.args);
    EXPECT_EQ(parsed.action, Action::kError);
    // The message only has to appear somewhere in the error, so text around it may change without
    // breaking the test.
    EXPECT_NE(parsed.error.find(c.message), std::string::npos) << parsed.error;
  }
}

// The wrong options listed here are the ones refused with a message when a box is named: --title
// without its value and --bogus. Without a box the usage wins. --help also wins over a complete
// and valid box.
TEST(BoxOptions, UsageHelpAndVersion) {
  // No box named at all is the usage, even where an option is wrong, as with the peers.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{},
                                             {"--help"},
                                             {"--title"},
                                             {"--bogus"},
                                             {"--title", "T"},
                                             {"--help", "--msgbox", "Hi", "0", "0"}}) {
    EXPECT_EQ(Parse(args).action, Action::kUsage) << args.size();
  }
  EXPECT_EQ(Parse({"--version"}).action, Action::kVersion);
  // The blanks are part of the match, so the column layout of the usage text is held as well as
  // its words.
  EXPECT_NE(UsageText().find("--checklist    TEXT HEIGHT WIDTH LIST-HEIGHT TAG ITEM STATUS..."),
            std::string::npos);
}

// A box's text as each peer reads it (the forms dialog 1.3 shows). dialog wraps a text without
// "\n" as it comes, its line feeds breaking lines and its blanks collapsed; one that breaks its
// lines with "\n" is taken as laid out: its line feeds are blanks, the blanks that start a line
// go. whiptail keeps the text.
TEST(BoxOptions, TheTextAsEachPeerReadsIt) {
  struct Case {
    std::vector<std::string> options;
    Personality personality;
    const char* given;
    const char* text;
  };
  // In the third case the text contains a written \n, so it counts as laid out: the line feed
  // right after the \n becomes a blank that starts a line and goes, the one between two and three
  // becomes a blank, and the three blanks before x stay. With --cr-wrap the same kind of line feed
  // stays a break, which gives two in a row.
  const Case cases[] = {
      {{}, Personality::kDialog, "one\ntwo   three\tfour", "one\ntwo three four"},
      {{"--no-collapse"}, Personality::kDialog, "one\ntwo   three\tfour", "one\ntwo   three\tfour"},
      {{}, Personality::kDialog, "one \\n\ntwo\nthree   x\\nfour", "one \ntwo three   x\nfour"},
      {{"--cr-wrap"}, Personality::kDialog, "one \\n\ntwo\\nthree", "one \n\ntwo\nthree"},
      {{}, Personality::kWhiptail, "one\ntwo   three\\nfour", "one\ntwo   three\nfour"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"--msgbox", c.given, "0", "0"});
    // Called directly and not through Parse, since the personality has to be passed.
    const ParsedCommandLine parsed = ParseCommandLine(args, c.personality);
    ASSERT_EQ(parsed.action, Action::kRun) << parsed.error;
    EXPECT_EQ(parsed.options.text, c.text) << c.given;
  }
}

// dialog's --file: the words of a file of arguments, as pythondialog writes them.
TEST(BoxOptions, ArgumentsOfAFile) {
  struct Case {
    const char* text;
    std::vector<std::string> words;
  };
  // Quoted parts that touch join into one word, so 'it''s' is its. A backslash escapes a quote, a
  // blank or itself outside single quotes, but within them it is an ordinary character: 'a\b'
  // keeps it. A pair of quotes with nothing inside is still a word, while blanks alone make none.
  // CR LF separates words like any blank.
  const Case cases[] = {
      {"", {}},
      {" \n\t ", {}},
      {R"("--menu" "Pick a fruit:" "0")", {"--menu", "Pick a fruit:", "0"}},
      {R"("B \"x\"" 'it''s' a\ b)", {"B \"x\"", "its", "a b"}},
      {"one\ntwo\r\nthree", {"one", "two", "three"}},
      {R"("" '' x)", {"", "", "x"}},
      {R"('a\b' "c\\d")", {"a\\b", "c\\d"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ArgumentsOfFile(c.text), c.words) << c.text;
  }
}

TEST(BoxOptions, LineBreaks) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Only a backslash followed by n is changed. A backslash at the very end must not make the scan
  // read past the text, \t stays two characters, and a real line feed passes through.
  for (const Case c : {Case{"", ""}, Case{"a\\nb", "a\nb"}, Case{"\\n\\n", "\n\n"},
                       Case{"a\\", "a\\"}, Case{"a\\tb", "a\\tb"}, Case{"a\nb", "a\nb"}}) {
    EXPECT_EQ(ExpandLineBreaks(c.in), c.out) << c.in;
  }
}

// The list dialog reads the items as the command line holds them: the tags and the texts are
// the arguments' own bytes, but a text's "\n" is a line break, made once.
TEST(BoxOptions, ListItemsAreReadFromTheArguments) {
  const std::vector<std::string> args = {
      "--checklist", "T", "0", "0", "0", "a", "Apple", "on", "b", "Banana\\nsplit", "off"};
  const ParsedCommandLine parsed = Parse(args);
  ASSERT_EQ(parsed.action, Action::kRun) << parsed.error;
  // The items are built over the parsed options, whose tags and texts are views of args, so args
  // and parsed are both named here and outlive it.
  const BoxItems items(parsed.options.items);
  ASSERT_EQ(items.count(), 2);
  const textwin::dialogs::ItemView apple = items.at(0);
  EXPECT_EQ(apple.tag.data(), args[5].data());
  // Apple has no \n in its text, so the view must point straight into the arguments, with no copy
  // made.
  EXPECT_EQ(apple.text.data(), args[6].data());
  EXPECT_TRUE(apple.on);
  const textwin::dialogs::ItemView banana = items.at(1);
  EXPECT_EQ(banana.tag, "b");
  // This text can't be a view of the argument, because the two characters \n become one line feed;
  // it needs storage of its own.
  EXPECT_EQ(banana.text, "Banana\nsplit");
  EXPECT_FALSE(banana.on);
  // Asking again must give the same address. A list that reads its items repeatedly then doesn't
  // convert the text each time, and the view taken earlier stays good.
  EXPECT_EQ(items.at(1).text.data(), banana.text.data());  // broken once, then kept
}

}  // namespace
}  // namespace app
