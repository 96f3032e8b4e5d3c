// Each dialog's screen, cell by cell, against the fixtures written out from the layout tables
// of docs/dialogs.md (tests/fixtures/dialogs), in the default theme on the power-on page; and
// the screen given back as it was when the dialog closes.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/dialog_machine.h"
#include "support/screen_fixture.h"

namespace {

using dialog_test::Key;
namespace dialogs = textwin::dialogs;
namespace key = textwin::pc::key;

// Takes a bare file name: "menu.txt" becomes TEST_FIXTURE_DIR/dialogs/menu.txt.
screen_fixture::Screen Fixture(const std::string& name) {
  return screen_fixture::Load(std::string(TEST_FIXTURE_DIR) + "/dialogs/" + name);
}

// The tests draw on the one machine that TheMachine() returns, so a page left changed by one step
// is what the next step starts from. That is why Check() closes the dialog it opened, and why
// tests that open something themselves also close it.
class DialogScreensTest : public dialog_test::DialogTest {
 protected:
  // The page now against the fixture named.
  static void ExpectScreen(const std::string& name) {
    // Differences() gives text, empty when the two screens agree, so a failure prints what
    // differs. EXPECT rather than ASSERT lets Check() go on and close the dialog after a mismatch.
    EXPECT_EQ(screen_fixture::Differences(Fixture(name),
                                          screen_fixture::FromPage(textwin::pc::TheMachine())),
              "")
        << name;
  }

  // Opens dialog, hands it events, compares the page, and closes it: the page is the power-on
  // page again.
  static void Check(dialogs::Dialog& dialog, const std::vector<textwin::pc::Event>& events,
                    const std::string& fixture) {
    // The dialog is already constructed here, so only what Open() and later steps draw has to be
    // undone by Close(). The page need not be blank: with a backdrop open, this snapshot holds the
    // backdrop.
    const screen_fixture::Screen before = screen_fixture::FromPage(textwin::pc::TheMachine());
    dialog.Open();
    for (const textwin::pc::Event& event : events) {
      // Events go to the dialog directly and in order, with no session or wait between them, so
      // the screen compared below is the one left by the last event.
      dialog.Take(event);
    }
    ExpectScreen(fixture);
    dialog.Close();
    EXPECT_EQ(
        screen_fixture::Differences(before, screen_fixture::FromPage(textwin::pc::TheMachine())),
        "")
        << fixture << " closed";
  }

  // The first and third items start on and the second off. Down then Space therefore turns on git,
  // and all of 0, 1 and 2 end up checked.
  static std::vector<dialogs::Item> Packages() {
    return {{"curl", "URL fetcher", true},
            {"git", "version control", false},
            {"jq", "JSON filter", true}};
  }

  // bash starts as the chosen one. Down then Space moves the choice to dash, index 1, which must
  // also clear the mark on bash.
  static std::vector<dialogs::Item> Shells() {
    return {{"bash", "GNU shell", true}, {"dash", "small shell", false}, {"zsh", "Z shell", false}};
  }

  // Eight items, twice the four rows the menus give them, so the list has to scroll. Five Downs
  // counted from the first item reach index 5, "jed", with "ne" and "zile" still after it. The
  // third member of Item is left to its default, as a menu has no on or off marks to set.
  static std::vector<dialogs::Item> Editors() {
    return {{"ed", "line editor"},  {"nano", "small and simple"},
            {"vi", "modal editor"}, {"joe", "Joe's own editor"},
            {"mg", "micro emacs"},  {"jed", "programmer's editor"},
            {"ne", "nice editor"},  {"zile", "lightweight"}};
  }
};

TEST_F(DialogScreensTest, MessageBox) {
  dialogs::MessageBox box({.title = "Saved", .text = "The file was written to disk."});
  Check(box, {}, "message.txt");
}

TEST_F(DialogScreensTest, MessageBoxScrolledShowsMarksAboveAndBelow) {
  // For marks on both sides after a single Down, at most three of the five lines can be in view:
  // one hidden above and at least one below. A larger height would lose the lower mark.
  dialogs::MessageBox box({.title = "Licence",
                           .text = "Line one\nLine two\nLine three\nLine four\nLine five",
                           .height = 8,
                           .width = 30});
  Check(box, {Key(key::kDown)}, "message_scrolled.txt");
}

TEST_F(DialogScreensTest, QuestionWithTheSecondButtonChosen) {
  // Buttons count from 0, so 1 is the second. It is chosen from the start, which is why no events
  // are sent.
  dialogs::Question question({.title = "Confirm",
                              .text = "Delete «Café menu.txt»?\nIt cannot be brought back.",
                              .default_button = 1});
  Check(question, {}, "question.txt");
}

TEST_F(DialogScreensTest, MenuScrolledWithMarks) {
  dialogs::Menu menu(
      {.title = "Editor", .text = "Choose an editor:", .list_height = 4, .items = Editors()});
  const textwin::pc::Event down = Key(key::kDown);
  Check(menu, {down, down, down, down, down}, "menu.txt");
}

TEST_F(DialogScreensTest, ChecklistAfterSpace) {
  dialogs::Checklist list({.title = "Packages", .text = "Install:", .items = Packages()});
  Check(list, {Key(key::kDown), Key(key::kSpace)}, "checklist.txt");
}

TEST_F(DialogScreensTest, RadioListAfterSpace) {
  dialogs::RadioList list({.title = "Shell", .text = "Login shell:", .items = Shells()});
  Check(list, {Key(key::kDown), Key(key::kSpace)}, "radio.txt");
}

// Items held by the caller as words, three an item (tag, text, "on" or "off"), as a program's
// arguments hold them: the list reads them through views, and counts how often it does.
class WordsSource final : public dialogs::ItemSource {
 public:
  // Only a reference is kept, so the vector has to outlive the source, and the source the dialog
  // that points to it. The tests hold both in named locals declared before the dialog; a temporary
  // from WordsOf() passed here would leave the reference dangling.
  explicit WordsSource(const std::vector<std::string>& words) : words_(words) {}
  // Whole items only: integer division drops an incomplete group at the end, so 7 words count as 2
  // items.
  int count() const override { return static_cast<int>(words_.size() / 3); }
  // The index is not checked; callers stay within 0 to count() - 1. Index 2 starts at word 6 and
  // takes words 6, 7 and 8. Only the exact word "on" turns an item on.
  dialogs::ItemView at(int index) const override {
    ++reads;
    const size_t first = static_cast<size_t>(index) * 3;
    return {.tag = words_[first], .text = words_[first + 1], .on = words_[first + 2] == "on"};
  }
  // Mutable because at() is const yet has to count its calls. Public so that a test can set it
  // back to 0 between two phases.
  mutable int reads = 0;

 private:
  const std::vector<std::string>& words_;
};

std::vector<std::string> WordsOf(const std::vector<dialogs::Item>& items) {
  std::vector<std::string> words;
  for (const dialogs::Item& item : items) {
    // The order tag, text, state is the one WordsSource::at() reads back; change both together.
    words.insert(words.end(), {item.tag, item.text, item.on ? "on" : "off"});
  }
  return words;
}

// The same screens from a source of items as from the items themselves.
TEST_F(DialogScreensTest, ListsFromASourceShowTheSameScreens) {
  const std::vector<std::string> editors = WordsOf(Editors());
  const WordsSource editor_source(editors);
  dialogs::Menu menu(
      {.title = "Editor", .text = "Choose an editor:", .list_height = 4, .source = &editor_source});
  const textwin::pc::Event down = Key(key::kDown);
  Check(menu, {down, down, down, down, down}, "menu.txt");

  const std::vector<std::string> packages = WordsOf(Packages());
  const WordsSource package_source(packages);
  dialogs::Checklist checklist(
      {.title = "Packages", .text = "Install:", .source = &package_source});
  Check(checklist, {Key(key::kDown), Key(key::kSpace)}, "checklist.txt");
  // Asked after Check() has closed the dialog: the result stays readable then. Items 0 and 2 were
  // on in the source, and Space added 1.
  EXPECT_EQ(checklist.checked(), (std::vector<int>{0, 1, 2}));

  const std::vector<std::string> shells = WordsOf(Shells());
  const WordsSource shell_source(shells);
  dialogs::RadioList radio({.title = "Shell", .text = "Login shell:", .source = &shell_source});
  Check(radio, {Key(key::kDown), Key(key::kSpace)}, "radio.txt");
  EXPECT_EQ(radio.chosen(), 1);
}

// The list keeps no copy of a source's items: what the caller's words say when the list is
// drawn is what it shows (here words of the same widths, written after the dialog was made).
TEST_F(DialogScreensTest, AListFromASourceShowsItsWordsAsTheyAreWhenDrawn) {
  const std::vector<std::string> editors = WordsOf(Editors());
  std::vector<std::string> words;
  words.reserve(editors.size());
  for (const std::string& word : editors) {
    // Filler of the same byte length as the real word, so every column measured while the menu is
    // made fits the real words too. Any x on the screen would come from a copy made too early.
    words.push_back(std::string(word.size(), 'x'));
  }
  const WordsSource source(words);
  dialogs::Menu menu(
      {.title = "Editor", .text = "Choose an editor:", .list_height = 4, .source = &source});
  for (size_t i = 0; i < words.size(); ++i) {
    // Equal length means the string neither grows nor moves its storage.
    words[i].replace(0, words[i].size(), editors[i]);  // in place: the views stay valid
  }
  const textwin::pc::Event down = Key(key::kDown);
  Check(menu, {down, down, down, down, down}, "menu.txt");
}

// A long list of the sizes given is read once through before its first screen (the longest
// tag sets the tag column) and then only where it is drawn: the rows in view.
TEST_F(DialogScreensTest, ALongListIsReadOnceAndThenOnlyWhereDrawn) {
  std::vector<std::string> words;
  constexpr int kItems = 30000;
  for (int i = 0; i < kItems; ++i) {
    words.insert(words.end(), {std::to_string(i), "item " + std::to_string(i), "off"});
  }
  const WordsSource source(words);
  dialogs::Menu menu(
      {.text = "x", .height = 20, .width = 60, .list_height = 12, .source = &source});
  EXPECT_EQ(menu.item_count(), kItems);
  // Nothing is open yet, so the full pass belongs to making the menu, and item_count() adds no
  // reads of its own.
  EXPECT_EQ(source.reads, kItems);
  const dialogs::ItemView last = menu.item_at(kItems - 1);
  // Compares addresses, not contents: the last tag is word 3 * 29999 = 89997, and a copy with
  // equal text would fail.
  EXPECT_EQ(last.tag.data(), words[size_t{3} * (kItems - 1)].data());  // a view, not a copy
  // Drops the first pass and the item_at() call above, leaving only what Open() reads.
  source.reads = 0;
  menu.Open();
  EXPECT_EQ(source.reads, menu.list_rows());  // the rows in view, once
  menu.Take(Key(key::kEnd));
  EXPECT_EQ(menu.item(), kItems - 1);
  menu.Close();
}

TEST_F(DialogScreensTest, InputInOverwriteModeWithTheRightMark) {
  dialogs::InputBox input(
      {.title = "Name", .text = "Your name:", .width = 20, .initial = "Ångström-Zürich"});
  // Home brings the start of the text into view, so what does not fit is cut off at the right,
  // where the mark belongs. Two Rights put the cursor on the third character, "g", and Ins
  // switches to overwriting.
  Check(input, {Key(key::kHome), Key(key::kRight), Key(key::kRight), Key(key::kIns)}, "input.txt");
}

TEST_F(DialogScreensTest, GaugeAtHalf) {
  dialogs::Gauge gauge({.title = "Copying", .text = "Copying the files...", .percent = 50});
  Check(gauge, {}, "gauge.txt");
}

TEST_F(DialogScreensTest, InfoBox) {
  // Title and text match those in SessionFormsTest, which compares its info box with the same
  // info.txt; change them together.
  dialogs::InfoBox box({.title = "Wait", .text = "Copying the files..."});
  Check(box, {}, "info.txt");
}

// The file read from the disk: a tab, two control bytes and a lone 0xE9, UTF-8, 12 lines.
TEST_F(DialogScreensTest, TextViewerScrolledDownByTwo) {
  const std::filesystem::path path =
      std::filesystem::path(::testing::TempDir()) / "dialog_screens_notes.txt";
  {
    // Binary mode keeps the bytes as written on every platform. The enclosing block closes the
    // stream, and so flushes it, before the viewer reads the file.
    std::ofstream out(path, std::ios::binary);
    out << "Notes for the week\n\tMonday: the market\n\tTuesday: the dentist\n"
           "Bytes: \x01\x02\xE9\nCaf\xC3\xA9\n";
    for (int line = 6; line <= 12; ++line) {
      out << "Line " << line << "\n";
    }
  }
  dialogs::TextViewer viewer(
      {.title = "notes.txt", .path = path.string(), .height = 10, .width = 40});
  Check(viewer, {Key(key::kDown), Key(key::kDown)}, "viewer.txt");
  std::filesystem::remove(path);
}

TEST_F(DialogScreensTest, ScrollingMessageScrolledDownByTwo) {
  dialogs::ScrollingMessage box({.title = "Notes",
                                 .text = "one\ntwo\nthree\nfour\nfive\nsix\nseven",
                                 .height = 8,
                                 .width = 30});
  Check(box, {Key(key::kDown), Key(key::kDown)}, "scrolling.txt");
}

TEST_F(DialogScreensTest, PauseWithSevenSecondsLeft) {
  dialogs::Pause pause({.title = "Pause", .text = "Starting in 10 seconds.", .seconds = 10});
  pause.Open();
  // Time is handed in, not waited for: 1000 ms and 2000 ms add up to 3 of the 10 seconds, leaving
  // 7. Check() passes only events, so this test opens, compares and closes by itself.
  pause.Elapse(std::chrono::milliseconds(1000));
  pause.Elapse(std::chrono::milliseconds(2000));
  ExpectScreen("pause.txt");
  pause.Close();
}

TEST_F(DialogScreensTest, MixedGaugeWithEveryKindOfStatus) {
  dialogs::MixedGauge gauge({.title = "Setup",
                             .text = "Installing the packages:",
                             .percent = 60,
                             .items = {{"Download", "0"},
                                       {"Verify", "5"},
                                       {"Unpack", "-45"},
                                       {"Configure", "7"},
                                       {"Docs", "6"}}});
  Check(gauge, {}, "mixedgauge.txt");
}

TEST_F(DialogScreensTest, RangeWithTheValueFocused) {
  dialogs::Range range(
      {.title = "Volume", .text = "Set the volume:", .min = 0, .max = 10, .value = 7});
  // Left takes the focus from the buttons to the value, so that Down acts on the value.
  Check(range, {Key(key::kLeft), Key(key::kDown)}, "range.txt");
}

TEST_F(DialogScreensTest, CalendarOnTheFirstOfTheNextMonth) {
  // 2024 is a leap year, so 29 February is a valid date and the last of its month. Shift-Tab moves
  // the focus back to the days, and Right steps to 1 March.
  dialogs::Calendar calendar(
      {.title = "Date", .text = "Pick a day:", .date = {.day = 29, .month = 2, .year = 2024}});
  Check(calendar, {Key(key::kShiftTab), Key(key::kRight)}, "calendar.txt");
}

TEST_F(DialogScreensTest, TimeBoxWithTheSecondGoneRound) {
  dialogs::TimeBox box(
      {.title = "Alarm", .text = "Ring at:", .time = {.hour = 23, .minute = 59, .second = 58}});
  // Left moves from the buttons to the nearest field, the seconds. Each Down adds one: 58 becomes
  // 59, then 0.
  Check(box, {Key(key::kLeft), Key(key::kDown), Key(key::kDown)}, "timebox.txt");
}

TEST_F(DialogScreensTest, FormWithAMaskedFieldFocused) {
  // Designated initializers have to follow the order in which the members are declared, hence
  // .label_row before .text and .row after it.
  dialogs::Form form({.title = "Account",
                      .text = "Your account:",
                      .fields = {{.label = "Name:", .text = "Ann", .col = 10, .width = 20},
                                 {.label = "Id:",
                                  .label_row = 2,
                                  .text = "42",
                                  .row = 2,
                                  .col = 10,
                                  .width = 8,
                                  .read_only = true},
                                 {.label = "Password:",
                                  .label_row = 3,
                                  .text = "secret",
                                  .row = 3,
                                  .col = 11,
                                  .width = 12,
                                  .echo = dialogs::Echo::kMasked}}});
  // One Down goes from Name to Password, passing over the read-only Id. End puts the cursor after
  // "secret", so the x makes seven masked characters in a field 12 wide.
  Check(form, {Key(key::kDown), Key(key::kEnd), dialog_test::Char('x')}, "form.txt");
}

TEST_F(DialogScreensTest, TreeWithTheBarTwoLevelsDown) {
  // The last number is the depth, and each item follows its parent directly or after earlier
  // siblings and their children. Three Downs from usr pass bin and lib and land on x86, at depth
  // 2.
  dialogs::Tree tree({.title = "Where",
                      .text = "Install into:",
                      .items = {{"usr", "/usr", false, 0},
                                {"bin", "bin", false, 1},
                                {"lib", "lib", true, 1},
                                {"x86", "x86_64-linux-gnu", false, 2},
                                {"share", "share", false, 1},
                                {"opt", "/opt", false, 0}}});
  Check(tree, {Key(key::kDown), Key(key::kDown), Key(key::kDown)}, "tree.txt");
}

TEST_F(DialogScreensTest, BackTitleAndAMessageInItsRoom) {
  // Taken before the backdrop opens, since the snapshot inside Check() already includes it.
  const screen_fixture::Screen before = screen_fixture::FromPage(textwin::pc::TheMachine());
  dialogs::Backdrop backdrop("Setup");
  backdrop.Open();
  dialogs::MessageBox box({.text = "Ready.", .room = backdrop.room()});
  // Closing the box must bring back the backdrop, not the bare page; the comparison after
  // backdrop.Close() covers the rest. The two close in the reverse of the order they opened.
  Check(box, {}, "backdrop.txt");
  backdrop.Close();
  EXPECT_EQ(
      screen_fixture::Differences(before, screen_fixture::FromPage(textwin::pc::TheMachine())), "");
}

}  // namespace
