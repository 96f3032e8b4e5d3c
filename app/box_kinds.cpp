/*
 * Ties each box option to the slots its arguments fill and to the function that shows the box. A
 * run function copies BoxOptions into a ready-made dialog's options, with Common and ListOf doing
 * the shared part, runs the dialog on the session and gives a BoxAnswer. Except for the gauge, the
 * status comes from StatusOfOutcome, and text goes into the answer only when that status is
 * kStatusOk. The slot arrays fix both the order of a box's arguments and the field each one lands
 * in.
 */
#include "app/box_kinds.h"

#include <unistd.h>

#include <cerrno>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/box_answer.h"

namespace app {
namespace {

namespace dialogs = textwin::dialogs;
using Type = Slot::Type;

// A negative size asks for the largest box: one larger than the page is cut to the largest.
int Size(int asked) {
  constexpr int kLargerThanThePage = 1000;
  // Zero goes through unchanged: the usage text gives it as the size that fits the box to its
  // contents.
  return asked < 0 ? kLargerThanThePage : asked;
}

// A dialog's options with what every box takes from the command line: its title, text and
// size, and the room it is centred in.
template <typename DialogOptions>
DialogOptions Common(const BoxOptions& options, BoxRun& where) {
  DialogOptions dialog;
  dialog.title = options.title;
  dialog.text = options.text;
  dialog.height = Size(options.height);
  dialog.width = Size(options.width);
  dialog.room = where.room();
  return dialog;
}

std::string LabelOr(const std::optional<std::string>& label, const char* fallback) {
  return label.value_or(fallback);
}

// The buttons of a box that asks for something: OK and Cancel, each as the options name it.
std::vector<dialogs::Button> OkCancel(const BoxOptions& options) {
  return dialogs::Buttons(
      {LabelOr(options.ok_label, "OK"), LabelOr(options.cancel_label, "Cancel")});
}

// An index into the button pair: 0 is OK or Yes, 1 is Cancel or No. The order in which OkCancel
// and RunQuestion list their labels must agree with this and with StatusOf.
int DefaultButton(const BoxOptions& options) {
  return options.default_no ? 1 : 0;
}

int StatusOfOutcome(const dialogs::Outcome& outcome) {
  if (outcome.ending == dialogs::Ending::kButton) {
    return StatusOf(outcome.button);
  }
  // An ending without a button is passed on as no button, which StatusOf turns into kStatusEscape.
  return StatusOf(std::nullopt);
}

// Walks from the front, so the first match wins: tags a, b, b with --default-item b give 1.
// Without the option, or when no tag matches, the first item is the default.
int DefaultItem(const BoxOptions& options) {
  for (size_t i = 0; options.default_item && i < options.items.size(); ++i) {
    if (options.items[i].tag == *options.default_item) {
      return static_cast<int>(i);
    }
  }
  return 0;
}

dialogs::ListOptions ListOf(const BoxOptions& options, BoxRun& where) {
  auto list = Common<dialogs::ListOptions>(options, where);
  // A negative list height becomes 0, unlike a negative box size, which Size turns into the
  // largest.
  list.list_height = options.list_height < 0 ? 0 : options.list_height;
  // The items keep the order of options.items, because TagAnswer and RunChecklist look tags up
  // there by the dialog's indexes.
  list.items.reserve(options.items.size());
  for (const BoxItem& item : options.items) {
    list.items.push_back({.tag = item.tag, .text = item.text, .on = item.on});
  }
  list.default_item = DefaultItem(options);
  list.buttons = OkCancel(options);
  list.default_button = DefaultButton(options);
  return list;
}

// The tag of the item at index, where the box ended with OK.
BoxAnswer TagAnswer(const BoxOptions& options, const dialogs::Outcome& outcome,
                    std::optional<int> index) {
  BoxAnswer answer{.status = StatusOfOutcome(outcome)};
  // If OK comes without an index, the text stays empty and the status is still kStatusOk.
  if (answer.status == kStatusOk && index) {
    answer.text = options.items[static_cast<size_t>(*index)].tag;
  }
  return answer;
}

BoxAnswer RunMessage(const BoxOptions& options, BoxRun& where) {
  auto message = Common<dialogs::MessageOptions>(options, where);
  message.button = dialogs::Button{LabelOr(options.ok_label, "OK")};
  return {.status = StatusOfOutcome(dialogs::ShowMessage(where.session(), message))};
}

BoxAnswer RunQuestion(const BoxOptions& options, BoxRun& where) {
  auto question = Common<dialogs::QuestionOptions>(options, where);
  // Yes stands first so that its index 0 gives kStatusOk; No at index 1 gives kStatusCancel.
  question.buttons =
      dialogs::Buttons({LabelOr(options.yes_label, "Yes"), LabelOr(options.no_label, "No")});
  question.default_button = DefaultButton(options);
  return {.status = StatusOfOutcome(dialogs::Ask(where.session(), question))};
}

BoxAnswer RunMenu(const BoxOptions& options, BoxRun& where) {
  const dialogs::MenuResult result = dialogs::ChooseItem(where.session(), ListOf(options, where));
  return TagAnswer(options, result, result.item);
}

BoxAnswer RunRadioList(const BoxOptions& options, BoxRun& where) {
  const dialogs::RadioResult result = dialogs::PickOne(where.session(), ListOf(options, where));
  return TagAnswer(options, result, result.chosen);
}

BoxAnswer RunChecklist(const BoxOptions& options, BoxRun& where) {
  const dialogs::ChecklistResult result =
      dialogs::CheckItems(where.session(), ListOf(options, where));
  BoxAnswer answer{.status = StatusOfOutcome(result)};
  if (answer.status == kStatusOk) {
    std::vector<std::string> tags;
    tags.reserve(result.checked.size());
    for (const int index : result.checked) {
      tags.push_back(options.items[static_cast<size_t>(index)].tag);
    }
    // Several tags share one line here, so they are quoted where needed; TagAnswer gives its
    // single tag as it is. With nothing checked the text is empty.
    answer.text = ChecklistAnswer(tags);
  }
  return answer;
}

BoxAnswer RunLine(const BoxOptions& options, BoxRun& where, dialogs::Echo echo) {
  auto input = Common<dialogs::InputOptions>(options, where);
  input.initial = options.initial;
  input.echo = echo;
  input.buttons = OkCancel(options);
  input.default_button = DefaultButton(options);
  const dialogs::InputResult result = dialogs::ReadLine(where.session(), input);
  BoxAnswer answer{.status = StatusOfOutcome(result)};
  // After Cancel or Escape the typed text is dropped.
  if (answer.status == kStatusOk) {
    answer.text = result.text;
  }
  return answer;
}

BoxAnswer RunInput(const BoxOptions& options, BoxRun& where) {
  return RunLine(options, where, dialogs::Echo::kShown);
}

BoxAnswer RunPassword(const BoxOptions& options, BoxRun& where) {
  return RunLine(options, where,
                 options.insecure ? dialogs::Echo::kMasked : dialogs::Echo::kHidden);
}

// Standard input in blocks, as it comes.
size_t ReadStandardInput(std::span<char> buffer) {
  while (true) {
    const ssize_t got = read(STDIN_FILENO, buffer.data(), buffer.size());
    if (got >= 0) {
      return static_cast<size_t>(got);
    }
    if (errno != EINTR) {
      // A read error other than an interrupted call gives 0, the same value as the end of input.
      return 0;
    }
  }
}

// The gauge, fed from standard input until it ends.
BoxAnswer RunGauge(const BoxOptions& options, BoxRun& where) {
  auto common = Common<dialogs::GaugeOptions>(options, where);
  common.percent = options.percent;
  dialogs::Gauge gauge(common);
  dialogs::FeedGauge(gauge, where.session(), ReadStandardInput);
  // The gauge has no buttons to report, so the status is kStatusOk whatever percentage it reached.
  return {.status = kStatusOk};
}

// The slots the boxes share.
constexpr Slot kText{.name = "TEXT", .type = Type::kText, .text = &BoxOptions::text};
constexpr Slot kHeight{.name = "HEIGHT", .type = Type::kNumber, .number = &BoxOptions::height};
constexpr Slot kWidth{.name = "WIDTH", .type = Type::kNumber, .number = &BoxOptions::width};
// The type is kString, not kText: a backslash and an n in the initial line stay two characters,
// where TEXT would get a line break.
constexpr Slot kInit{
    .name = "INIT", .type = Type::kString, .optional = true, .text = &BoxOptions::initial};
// The order here is the order of one item's words on the command line. For a menu, a A b B is two
// items; a checklist or radio list needs a third word for each.
constexpr ItemWord kTagItem[] = {ItemWord::kTag, ItemWord::kText};
constexpr ItemWord kTagItemStatus[] = {ItemWord::kTag, ItemWord::kText, ItemWord::kStatus};
constexpr Slot kMenuItems{.type = Type::kGroup, .group = kTagItem};
constexpr Slot kStatusItems{.type = Type::kGroup, .group = kTagItemStatus};
// MENU-HEIGHT and LIST-HEIGHT fill the same field, which ListOf reads; the two slots differ in the
// name that usage and error texts show.
constexpr Slot kMenuHeight{
    .name = "MENU-HEIGHT", .type = Type::kNumber, .number = &BoxOptions::list_height};
constexpr Slot kListHeight{
    .name = "LIST-HEIGHT", .type = Type::kNumber, .number = &BoxOptions::list_height};
constexpr Slot kPercent{
    .name = "PERCENT", .type = Type::kNumber, .optional = true, .number = &BoxOptions::percent};

// Slots stand in argument order. Required ones come first, since TakeBox names them by index in
// its error, and a group comes last, since TakeBox leaves its loop there.
constexpr Slot kTextSize[] = {kText, kHeight, kWidth};
constexpr Slot kMenuSlots[] = {kText, kHeight, kWidth, kMenuHeight, kMenuItems};
constexpr Slot kInputSlots[] = {kText, kHeight, kWidth, kInit};
constexpr Slot kListSlots[] = {kText, kHeight, kWidth, kListHeight, kStatusItems};
constexpr Slot kGaugeSlots[] = {kText, kHeight, kWidth, kPercent};

constexpr BoxKind kKinds[] = {
    {"--msgbox", kTextSize, RunMessage},
    {"--yesno", kTextSize, RunQuestion},
    {"--menu", kMenuSlots, RunMenu},
    {"--inputbox", kInputSlots, RunInput},
    {"--passwordbox", kInputSlots, RunPassword},
    {"--checklist", kListSlots, RunChecklist},
    {"--radiolist", kListSlots, RunRadioList},
    {"--gauge", kGaugeSlots, RunGauge},
};

}  // namespace

// The rows have static storage, so the pointer the parser keeps in BoxOptions::kind stays valid
// for the whole run.
std::span<const BoxKind> BoxKinds() {
  return kKinds;
}

}  // namespace app
