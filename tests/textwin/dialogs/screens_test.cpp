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

screen_fixture::Screen Fixture(const std::string& name) {
  return screen_fixture::Load(std::string(TEST_FIXTURE_DIR) + "/dialogs/" + name);
}

class DialogScreensTest : public dialog_test::DialogTest {
 protected:
  // The page now against the fixture named.
  static void ExpectScreen(const std::string& name) {
    EXPECT_EQ(screen_fixture::Differences(Fixture(name),
                                          screen_fixture::FromPage(textwin::pc::TheMachine())),
              "")
        << name;
  }

  // Opens dialog, hands it events, compares the page, and closes it: the page is the power-on
  // page again.
  static void Check(dialogs::Dialog& dialog, const std::vector<textwin::pc::Event>& events,
                    const std::string& fixture) {
    const screen_fixture::Screen before = screen_fixture::FromPage(textwin::pc::TheMachine());
    dialog.Open();
    for (const textwin::pc::Event& event : events) {
      dialog.Take(event);
    }
    ExpectScreen(fixture);
    dialog.Close();
    EXPECT_EQ(
        screen_fixture::Differences(before, screen_fixture::FromPage(textwin::pc::TheMachine())),
        "")
        << fixture << " closed";
  }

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
  dialogs::MessageBox box({.title = "Licence",
                           .text = "Line one\nLine two\nLine three\nLine four\nLine five",
                           .height = 8,
                           .width = 30});
  Check(box, {Key(key::kDown)}, "message_scrolled.txt");
}

TEST_F(DialogScreensTest, QuestionWithTheSecondButtonChosen) {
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
  dialogs::Checklist list({.title = "Packages",
                           .text = "Install:",
                           .items = {{"curl", "URL fetcher", true},
                                     {"git", "version control", false},
                                     {"jq", "JSON filter", true}}});
  Check(list, {Key(key::kDown), Key(key::kSpace)}, "checklist.txt");
}

TEST_F(DialogScreensTest, RadioListAfterSpace) {
  dialogs::RadioList list({.title = "Shell",
                           .text = "Login shell:",
                           .items = {{"bash", "GNU shell", true},
                                     {"dash", "small shell", false},
                                     {"zsh", "Z shell", false}}});
  Check(list, {Key(key::kDown), Key(key::kSpace)}, "radio.txt");
}

TEST_F(DialogScreensTest, InputInOverwriteModeWithTheRightMark) {
  dialogs::InputBox input(
      {.title = "Name", .text = "Your name:", .width = 20, .initial = "Ångström-Zürich"});
  Check(input, {Key(key::kHome), Key(key::kRight), Key(key::kRight), Key(key::kIns)}, "input.txt");
}

TEST_F(DialogScreensTest, GaugeAtHalf) {
  dialogs::Gauge gauge({.title = "Copying", .text = "Copying the files...", .percent = 50});
  Check(gauge, {}, "gauge.txt");
}

TEST_F(DialogScreensTest, InfoBox) {
  dialogs::InfoBox box({.title = "Wait", .text = "Copying the files..."});
  Check(box, {}, "info.txt");
}

// The file read from the disk: a tab, two control bytes and a lone 0xE9, UTF-8, 12 lines.
TEST_F(DialogScreensTest, TextViewerScrolledDownByTwo) {
  const std::filesystem::path path =
      std::filesystem::path(::testing::TempDir()) / "dialog_screens_notes.txt";
  {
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
  Check(range, {Key(key::kLeft), Key(key::kDown)}, "range.txt");
}

TEST_F(DialogScreensTest, CalendarOnTheFirstOfTheNextMonth) {
  dialogs::Calendar calendar(
      {.title = "Date", .text = "Pick a day:", .date = {.day = 29, .month = 2, .year = 2024}});
  Check(calendar, {Key(key::kShiftTab), Key(key::kRight)}, "calendar.txt");
}

TEST_F(DialogScreensTest, TimeBoxWithTheSecondGoneRound) {
  dialogs::TimeBox box(
      {.title = "Alarm", .text = "Ring at:", .time = {.hour = 23, .minute = 59, .second = 58}});
  Check(box, {Key(key::kLeft), Key(key::kDown), Key(key::kDown)}, "timebox.txt");
}

TEST_F(DialogScreensTest, FormWithAMaskedFieldFocused) {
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
  Check(form, {Key(key::kDown), Key(key::kEnd), dialog_test::Char('x')}, "form.txt");
}

TEST_F(DialogScreensTest, TreeWithTheBarTwoLevelsDown) {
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
  const screen_fixture::Screen before = screen_fixture::FromPage(textwin::pc::TheMachine());
  dialogs::Backdrop backdrop("Setup");
  backdrop.Open();
  dialogs::MessageBox box({.text = "Ready.", .room = backdrop.room()});
  Check(box, {}, "backdrop.txt");
  backdrop.Close();
  EXPECT_EQ(
      screen_fixture::Differences(before, screen_fixture::FromPage(textwin::pc::TheMachine())), "");
}

}  // namespace
