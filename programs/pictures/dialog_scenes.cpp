/*
 * Builds dialogs from fixed data, brings each to a chosen state without a user, and calls the
 * caller's callback once while the dialog is open. Most scenes hand a key list to Picture, which
 * opens, feeds, pictures and closes; Pause does these steps itself because it needs time to pass,
 * not keys. The scenes are reached through the table at the end, whose titles describe the state
 * the keys lead to, so keys, data and title have to change together.
 */
#include "programs/pictures/dialog_scenes.h"

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "textwin/dialogs/dialogs.h"
#include "textwin/pc/keys.h"

namespace demo {
namespace {

namespace dialogs = textwin::dialogs;

// Opens dialog, hands it the keys, takes the picture and closes it.
void Picture(dialogs::Dialog& dialog, const std::vector<textwin::pc::Key>& keys,
             const std::function<void()>& picture) {
  dialog.Open();
  for (const textwin::pc::Key key : keys) {
    dialog.Take(textwin::pc::KeyEvent(key));
  }
  // The picture has to come before Close, which takes the dialog off the page. No scene's key list
  // holds Enter or Escape; the keys only move, edit or toggle.
  picture();
  dialog.Close();
}

// An empty key list pictures the dialog just as it opens.
void Message(const std::function<void()>& picture) {
  dialogs::MessageBox box({.title = "Saved", .text = "The file was written to disk."});
  Picture(box, {}, picture);
}

void Question(const std::function<void()>& picture) {
  // Buttons count from 0, so 1 is the second one, No, as the scene's title says. The line feed
  // splits the text into two lines.
  dialogs::Question question({.title = "Confirm",
                              .text = "Delete «Café menu.txt»?\nIt cannot be brought back.",
                              .default_button = 1});
  Picture(question, {}, picture);
}

void Menu(const std::function<void()>& picture) {
  dialogs::Menu menu({.title = "Editor",
                      .text = "Choose an editor:",
                      .list_height = 4,
                      .items = {{"ed", "line editor"},
                                {"nano", "small and simple"},
                                {"vi", "modal editor"},
                                {"joe", "Joe's own editor"},
                                {"mg", "micro emacs"},
                                {"jed", "programmer's editor"},
                                {"ne", "nice editor"},
                                {"zile", "lightweight"}}});
  // Five Downs from the first item lead to the sixth, jed. With only four rows in the list, the
  // menu has to scroll to show it, which is the point of the scene.
  const textwin::pc::Key down = textwin::pc::key::kDown;
  Picture(menu, {down, down, down, down, down}, picture);
}

void Checklist(const std::function<void()>& picture) {
  dialogs::Checklist list({.title = "Packages",
                           .text = "Install:",
                           .items = {{"curl", "URL fetcher", true},
                                     {"git", "version control", false},
                                     {"jq", "JSON filter", true}}});
  // Down goes from curl to git, the one item that starts unticked, and Space then acts on it.
  Picture(list, {textwin::pc::key::kDown, textwin::pc::key::kSpace}, picture);
}

void Input(const std::function<void()>& picture) {
  dialogs::InputBox input(
      {.title = "Name", .text = "Your name:", .width = 20, .initial = "Ångström-Zürich"});
  // Home and two Rights put the cursor on the third character, the g of Ångström; Ins then
  // switches to overwriting. The text is 15 characters and so fits the width of 20, though in
  // UTF-8 it takes 18 bytes.
  Picture(input,
          {textwin::pc::key::kHome, textwin::pc::key::kRight, textwin::pc::key::kRight,
           textwin::pc::key::kIns},
          picture);
}

void Gauge(const std::function<void()>& picture) {
  dialogs::Gauge gauge({.title = "Copying", .text = "Copying the files...", .percent = 50});
  Picture(gauge, {}, picture);
}

void Info(const std::function<void()>& picture) {
  dialogs::InfoBox box({.title = "Wait", .text = "Copying the files..."});
  Picture(box, {}, picture);
}

// The file the viewer's picture shows (docs/dialogs.md, "Text viewer").
std::string Notes() {
  // Holds tabs, control bytes, a lone E9 byte that is not valid UTF-8, and a well-formed é (C3
  // A9), so the viewer meets each kind. A hex escape swallows every hex digit after it, so a
  // letter from a to f must not directly follow one.
  std::string text =
      "Notes for the week\n\tMonday: the market\n\tTuesday: the dentist\n"
      "Bytes: \x01\x02\xE9\nCaf\xC3\xA9\n";
  // The text above makes five lines, so counting from 6 gives each added line its true number. The
  // total of 12 is more than the viewer's height of 10, which leaves something to scroll.
  for (int line = 6; line <= 12; ++line) {
    text += "Line " + std::to_string(line) + "\n";
  }
  return text;
}

void Viewer(const std::function<void()>& picture) {
  dialogs::TextViewer viewer({.title = "notes.txt", .height = 10, .width = 40},
                             dialogs::TextOf(Notes()));
  Picture(viewer, {textwin::pc::key::kDown, textwin::pc::key::kDown}, picture);
}

void Scrolling(const std::function<void()>& picture) {
  // Each line spells its own number, so the picture shows how far the text has moved: at one line
  // a key, two Downs put "three" at the top.
  dialogs::ScrollingMessage box({.title = "Notes",
                                 .text = "one\ntwo\nthree\nfour\nfive\nsix\nseven",
                                 .height = 8,
                                 .width = 30});
  Picture(box, {textwin::pc::key::kDown, textwin::pc::key::kDown}, picture);
}

void Pause(const std::function<void()>& picture) {
  dialogs::Pause pause({.title = "Pause", .text = "Starting in 10 seconds.", .seconds = 10});
  pause.Open();
  // The time is handed in rather than waited for: 10 - 3 leaves the 7 seconds that the scene's
  // title names.
  pause.Elapse(std::chrono::seconds(3));
  picture();
  pause.Close();
}

void MixedGauge(const std::function<void()>& picture) {
  dialogs::MixedGauge gauge({.title = "Setup",
                             .text = "Installing the packages:",
                             .percent = 60,
                             .items = {{"Download", "0"},
                                       {"Verify", "5"},
                                       {"Unpack", "-45"},
                                       {"Configure", "7"},
                                       {"Docs", "6"}}});
  Picture(gauge, {}, picture);
}

void Range(const std::function<void()>& picture) {
  // Starting at 7 leaves room on both sides, so a step of one either way stays within 0 to 10.
  dialogs::Range range(
      {.title = "Volume", .text = "Set the volume:", .min = 0, .max = 10, .value = 7});
  Picture(range, {textwin::pc::key::kLeft, textwin::pc::key::kDown}, picture);
}

void Calendar(const std::function<void()>& picture) {
  // The last day of February in a leap year: with the days focused, one step to the right crosses
  // into the next month, to 1 March 2024.
  dialogs::Calendar calendar(
      {.title = "Date", .text = "Pick a day:", .date = {.day = 29, .month = 2, .year = 2024}});
  Picture(calendar, {textwin::pc::key::kShiftTab, textwin::pc::key::kRight}, picture);
}

void TimeBox(const std::function<void()>& picture) {
  // Two steps on from second 58 pass 59 and come round to 0, the wrap the scene's title speaks of.
  dialogs::TimeBox box(
      {.title = "Alarm", .text = "Ring at:", .time = {.hour = 23, .minute = 59, .second = 58}});
  Picture(box, {textwin::pc::key::kLeft, textwin::pc::key::kDown, textwin::pc::key::kDown},
          picture);
}

void Form(const std::function<void()>& picture) {
  // The single Down goes from Name to Password, passing over Id, which is read-only. End and x
  // then make the masked text "secretx". Designated initializers must keep the order in which the
  // struct declares its members, or this does not compile.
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
  Picture(form, {textwin::pc::key::kDown, textwin::pc::key::kEnd, textwin::pc::CharKey('x')},
          picture);
}

void Tree(const std::function<void()>& picture) {
  // The tree is a flat list in which the last number is an item's level: x86 at level 2 belongs to
  // lib, the level 1 item before it. Three Downs from usr pass bin and lib and stop on x86, so
  // reordering the items moves the bar elsewhere.
  dialogs::Tree tree({.title = "Where",
                      .text = "Install into:",
                      .items = {{"usr", "/usr", false, 0},
                                {"bin", "bin", false, 1},
                                {"lib", "lib", true, 1},
                                {"x86", "x86_64-linux-gnu", false, 2},
                                {"share", "share", false, 1},
                                {"opt", "/opt", false, 0}}});
  const textwin::pc::Key down = textwin::pc::key::kDown;
  Picture(tree, {down, down, down}, picture);
}

void Backdrop(const std::function<void()>& picture) {
  dialogs::Backdrop backdrop("Setup");
  backdrop.Open();
  // The backdrop is already open when its room is asked for, and it closes only after Picture has
  // closed the box, so the two come off the page in reverse order.
  dialogs::MessageBox box({.text = "Ready.", .room = backdrop.room()});
  Picture(box, {}, picture);
  backdrop.Close();
}

// Lookups by name take the first match, so names must be unique. The size must match the entries:
// a larger one would leave scenes with an empty name and a null show, a smaller one does not
// compile.
constexpr std::array<DialogScene, 17> kScenes = {{
    {"dialog_message", "A message box", Message},
    {"dialog_question", "A question, No chosen", Question},
    {"dialog_menu", "A menu scrolled", Menu},
    {"dialog_checklist", "A checklist", Checklist},
    {"dialog_input", "An input line in overwrite mode", Input},
    {"dialog_gauge", "A gauge at 50%", Gauge},
    {"dialog_info", "An info box", Info},
    {"dialog_viewer", "A text viewer scrolled", Viewer},
    {"dialog_scrolling", "A scrolling message", Scrolling},
    {"dialog_pause", "A pause, 7 seconds left", Pause},
    {"dialog_mixedgauge", "A mixed gauge", MixedGauge},
    {"dialog_range", "A range, the value focused", Range},
    {"dialog_calendar", "A calendar, the days focused", Calendar},
    {"dialog_timebox", "A time box, the second gone round", TimeBox},
    {"dialog_form", "A form, a masked field focused", Form},
    {"dialog_tree", "A tree, the bar two levels down", Tree},
    {"dialog_backdrop", "A back title and a message box", Backdrop},
}};

}  // namespace

std::span<const DialogScene> DialogScenes() {
  // The table has static storage, so the span stays valid for the whole run.
  return kScenes;
}

}  // namespace demo
