#include "programs/textwin-box/box_kinds.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "programs/textwin-box/box_answer.h"

namespace app {
namespace {

namespace dialogs = textwin::dialogs;
using Type = Slot::Type;

// A negative size asks for the largest box: one larger than the page is cut to the largest.
int Size(int asked) {
  constexpr int kLargerThanThePage = 1000;
  return asked < 0 ? kLargerThanThePage : asked;
}

// The look: the PC's, with the rows the common dialog programs give a box (so a box of the
// size a script computed for them shows all of its text), and without the opening animation
// where the options turn it off.
dialogs::Theme ThemeOf(const BoxOptions& options) {
  dialogs::Theme theme;
  theme.spaced_text = false;
  if (!options.animation) {
    theme.explode = textwin::Explode::kNone;
  }
  return theme;
}

// A dialog's options with what every box takes from the command line: its title, text and
// size, its look, and the room it is centred in.
template <typename DialogOptions>
DialogOptions Common(const BoxOptions& options, BoxRun& where) {
  DialogOptions dialog;
  dialog.title = options.title;
  if constexpr (requires { dialog.text; }) {
    dialog.text = options.text;
  }
  dialog.height = Size(options.height);
  dialog.width = Size(options.width);
  dialog.theme = ThemeOf(options);
  dialog.room = where.room();
  return dialog;
}

std::string LabelOr(const std::optional<std::string>& label, const char* fallback) {
  return label.value_or(fallback);
}

// The buttons of a box that asks for something: OK and Cancel (OK alone with --no-cancel),
// each as the options name it.
std::vector<dialogs::Button> OkCancel(const BoxOptions& options) {
  if (options.no_cancel) {
    return dialogs::Buttons({LabelOr(options.ok_label, "OK")});
  }
  return dialogs::Buttons(
      {LabelOr(options.ok_label, "OK"), LabelOr(options.cancel_label, "Cancel")});
}

// The button chosen at the start: --defaultno chooses the second; whiptail heeds it in a
// yes/no question only.
int DefaultButton(const BoxOptions& options, bool question, size_t buttons) {
  if (!options.default_no || buttons < 2) {
    return 0;
  }
  return question || options.personality == Personality::kDialog ? 1 : 0;
}

int StatusOfOutcome(const dialogs::Outcome& outcome) {
  if (outcome.ending == dialogs::Ending::kButton) {
    return StatusOf(outcome.button);
  }
  return StatusOf(std::nullopt);
}

int DefaultItem(const BoxOptions& options) {
  for (size_t i = 0; options.default_item && i < options.items.size(); ++i) {
    if (options.items[i].tag == *options.default_item) {
      return static_cast<int>(i);
    }
  }
  return 0;
}

// The list's options; its items come from items, which reads options' own.
dialogs::ListOptions ListOf(const BoxOptions& options, BoxRun& where, const BoxItems& items) {
  auto list = Common<dialogs::ListOptions>(options, where);
  list.list_height = options.list_height < 0 ? 0 : options.list_height;
  list.source = &items;
  list.default_item = DefaultItem(options);
  list.buttons = OkCancel(options);
  list.default_button = DefaultButton(options, false, list.buttons.size());
  // whiptail's Tab goes from the list to OK first.
  list.list_is_tab_stop = options.personality == Personality::kWhiptail;
  return list;
}

ChecklistForm AnswerFormOf(const BoxOptions& options) {
  ChecklistForm form{.one_a_line = options.separate_output, .separator = options.output_separator};
  if (options.personality == Personality::kWhiptail) {
    form.quoting = ChecklistForm::Quoting::kAlways;
  } else if (options.single_quoted) {
    form.quoting = ChecklistForm::Quoting::kSingleWhereNeeded;
  }
  return form;
}

// The tag of the item at index, where the box ended with OK.
BoxAnswer TagAnswer(const BoxOptions& options, const dialogs::Outcome& outcome,
                    std::optional<int> index) {
  BoxAnswer answer{.status = StatusOfOutcome(outcome)};
  if (answer.status == kStatusOk && index) {
    answer.text = std::string(options.items[static_cast<size_t>(*index)].tag);
  }
  return answer;
}

// A message box; with --scrolltext, one whose text scrolls and that only its button ends.
BoxAnswer RunMessage(const BoxOptions& options, BoxRun& where) {
  auto message = Common<dialogs::MessageOptions>(options, where);
  message.button = dialogs::Button{LabelOr(options.ok_label, "OK")};
  if (options.scroll_text) {
    dialogs::ScrollingMessage box(message);
    where.Run(box);
    return {.status = StatusOfOutcome(box.outcome())};
  }
  dialogs::MessageBox box(message);
  where.Run(box);
  return {.status = StatusOfOutcome(box.outcome())};
}

// The info box: shown, and left on the terminal as the program ends.
BoxAnswer RunInfo(const BoxOptions& options, BoxRun& where) {
  std::unique_ptr<dialogs::InfoBox> box =
      dialogs::ShowInfo(where.session(), Common<dialogs::InfoOptions>(options, where));
  where.Note(*box);
  where.Keep(std::move(box));
  return {.status = kStatusOk};
}

// The text box: the file in the text viewer (an unreadable one refused before anything is
// drawn).
BoxAnswer RunText(const BoxOptions& options, BoxRun& where) {
  auto viewer = Common<dialogs::ViewerOptions>(options, where);
  viewer.path = options.file;
  viewer.button = dialogs::Button{LabelOr(options.ok_label, "Exit")};
  viewer.tab_stop = options.tab_len;
  dialogs::TextViewer box(viewer);
  where.Run(box);
  return {.status = StatusOfOutcome(box.outcome())};
}

// The pause: OK when the time is over.
BoxAnswer RunPause(const BoxOptions& options, BoxRun& where) {
  auto pause = Common<dialogs::PauseOptions>(options, where);
  pause.seconds = std::max(0, options.seconds);
  pause.buttons = OkCancel(options);
  pause.default_button = DefaultButton(options, false, pause.buttons.size());
  where.Note(dialogs::Pause(pause));
  return {.status = StatusOfOutcome(dialogs::ShowPause(where.session(), pause))};
}

BoxAnswer RunQuestion(const BoxOptions& options, BoxRun& where) {
  auto question = Common<dialogs::QuestionOptions>(options, where);
  question.buttons =
      dialogs::Buttons({LabelOr(options.yes_label, "Yes"), LabelOr(options.no_label, "No")});
  question.default_button = DefaultButton(options, true, question.buttons.size());
  dialogs::Question box(question);
  where.Run(box);
  return {.status = StatusOfOutcome(box.outcome())};
}

BoxAnswer RunMenu(const BoxOptions& options, BoxRun& where) {
  const BoxItems items(options.items);
  dialogs::Menu menu(ListOf(options, where, items));
  where.Run(menu);
  return TagAnswer(options, menu.outcome(), menu.item());
}

BoxAnswer RunRadioList(const BoxOptions& options, BoxRun& where) {
  const BoxItems items(options.items);
  dialogs::RadioList list(ListOf(options, where, items));
  where.Run(list);
  return TagAnswer(options, list.outcome(), list.chosen());
}

BoxAnswer RunChecklist(const BoxOptions& options, BoxRun& where) {
  const BoxItems items(options.items);
  dialogs::Checklist list(ListOf(options, where, items));
  where.Run(list);
  BoxAnswer answer{.status = StatusOfOutcome(list.outcome())};
  if (answer.status == kStatusOk) {
    std::vector<std::string> tags;
    for (const int index : list.checked()) {
      tags.emplace_back(options.items[static_cast<size_t>(index)].tag);
    }
    answer.text = ChecklistAnswer(tags, AnswerFormOf(options));
  }
  return answer;
}

BoxAnswer RunLine(const BoxOptions& options, BoxRun& where, dialogs::Echo echo) {
  auto input = Common<dialogs::InputOptions>(options, where);
  input.initial = options.initial;
  input.echo = echo;
  input.buttons = OkCancel(options);
  input.default_button = DefaultButton(options, false, input.buttons.size());
  dialogs::InputBox box(input);
  where.Run(box);
  BoxAnswer answer{.status = StatusOfOutcome(box.outcome())};
  if (answer.status == kStatusOk) {
    answer.text = box.text();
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
  return {.status = kStatusOk, .rows = gauge.rect().rows, .cols = gauge.rect().cols};
}

// The range: its value on OK. A least above the largest leaves one value, the least, as
// dialog's does.
BoxAnswer RunRange(const BoxOptions& options, BoxRun& where) {
  auto range = Common<dialogs::RangeOptions>(options, where);
  range.min = options.range_min;
  range.max = std::max(options.range_min, options.range_max);
  range.value = options.range_value == BoxOptions::kUnset ? options.range_min : options.range_value;
  range.buttons = OkCancel(options);
  range.default_button = DefaultButton(options, false, range.buttons.size());
  dialogs::Range box(range);
  where.Run(box);
  BoxAnswer answer{.status = StatusOfOutcome(box.outcome())};
  if (answer.status == kStatusOk) {
    answer.text = std::to_string(box.value());
  }
  return answer;
}

std::tm Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

// The calendar's day at the start, as dialog reads DAY MONTH YEAR: a year or month left off,
// 0 or negative is today's; a month past 12 goes on into the years after; a day left off, 0
// or past the month's end is today's (the month's last where today's is past it too).
dialogs::Date StartDate(const BoxOptions& options) {
  const std::tm today = Now();
  dialogs::Date date;
  date.year = options.year > 0 ? options.year : today.tm_year + 1900;
  date.month = options.month > 0 ? options.month : today.tm_mon + 1;
  date.year += (date.month - 1) / 12;
  date.month = (date.month - 1) % 12 + 1;
  // The calendar's years end with 9999.
  date.year = std::min(date.year, 9999);
  const int days = dialogs::DaysInMonth(date.month, date.year);
  date.day = options.day > 0 && options.day <= days ? options.day : std::min(today.tm_mday, days);
  return date;
}

BoxAnswer RunCalendar(const BoxOptions& options, BoxRun& where) {
  auto calendar = Common<dialogs::CalendarOptions>(options, where);
  calendar.date = StartDate(options);
  calendar.buttons = OkCancel(options);
  calendar.default_button = DefaultButton(options, false, calendar.buttons.size());
  dialogs::Calendar box(calendar);
  where.Run(box);
  BoxAnswer answer{.status = StatusOfOutcome(box.outcome())};
  if (answer.status == kStatusOk) {
    answer.text = dialogs::FormatDate(box.date());
  }
  return answer;
}

// The time box's time at the start: each of HOUR MINUTE SECOND left off or negative is now's;
// one past its range (24, 60) is refused, as dialog refuses it.
dialogs::TimeOfDay StartTime(const BoxOptions& options) {
  const std::tm now = Now();
  const auto field = [](int given, int current, int largest, const char* name) {
    if (given > largest) {
      throw std::invalid_argument(std::string("--timebox: the ") + name + " " +
                                  std::to_string(given) + " is past " + std::to_string(largest) +
                                  ".");
    }
    return given < 0 ? current : given;
  };
  return {.hour = field(options.hour, now.tm_hour, 23, "hour"),
          .minute = field(options.minute, now.tm_min, 59, "minute"),
          .second = field(options.second, std::min(now.tm_sec, 59), 59, "second")};
}

BoxAnswer RunTime(const BoxOptions& options, BoxRun& where) {
  auto time = Common<dialogs::TimeOptions>(options, where);
  time.time = StartTime(options);
  time.buttons = OkCancel(options);
  time.default_button = DefaultButton(options, false, time.buttons.size());
  dialogs::TimeBox box(time);
  where.Run(box);
  BoxAnswer answer{.status = StatusOfOutcome(box.outcome())};
  if (answer.status == kStatusOk) {
    answer.text = dialogs::FormatTime(box.time());
  }
  return answer;
}

// The tree: the chosen item's tag on OK, nothing where none is chosen.
BoxAnswer RunTree(const BoxOptions& options, BoxRun& where) {
  auto tree = Common<dialogs::TreeOptions>(options, where);
  tree.list_height = options.list_height < 0 ? 0 : options.list_height;
  tree.items.reserve(options.items.size());
  const BoxItems source(options.items);  // each text's "\n" a line break
  for (size_t i = 0; i < options.items.size(); ++i) {
    const dialogs::ItemView item = source.at(static_cast<int>(i));
    tree.items.push_back({.tag = std::string(item.tag),
                          .text = std::string(item.text),
                          .on = item.on,
                          .depth = i < options.item_depths.size() ? options.item_depths[i] : 0});
  }
  tree.buttons = OkCancel(options);
  tree.default_button = DefaultButton(options, false, tree.buttons.size());
  dialogs::Tree box(tree);
  where.Run(box);
  BoxAnswer answer{.status = StatusOfOutcome(box.outcome())};
  if (answer.status == kStatusOk) {
    answer.text = box.chosen_tag();
  }
  return answer;
}

// The mixed gauge: shown with its steps' statuses, and left on the terminal as the program
// ends, as the info box is.
BoxAnswer RunMixedGauge(const BoxOptions& options, BoxRun& where) {
  auto gauge = Common<dialogs::MixedGaugeOptions>(options, where);
  gauge.percent = options.percent;
  gauge.items.reserve(options.items.size());
  for (const BoxItem& item : options.items) {
    gauge.items.push_back({.name = std::string(item.tag), .status = std::string(item.text)});
  }
  std::unique_ptr<dialogs::MixedGauge> box = dialogs::ShowMixedGauge(where.session(), gauge);
  where.Note(*box);
  where.Keep(std::move(box));
  return {.status = kStatusOk};
}

// The form boxes: on OK each field's text, a line each, but for those of a FLEN of 0 or below
// (read-only by ITYPE 2 they are given), as dialog's are. masked: every field hidden
// (--passwordform), shown as '*' a character with --insecure.
BoxAnswer RunForm(const BoxOptions& options, BoxRun& where, bool masked) {
  auto form = Common<dialogs::FormOptions>(options, where);
  form.form_height = std::max(0, options.list_height);
  const dialogs::Echo hidden = options.insecure ? dialogs::Echo::kMasked : dialogs::Echo::kHidden;
  form.fields.reserve(options.form_fields.size());
  for (const BoxFormField& given : options.form_fields) {
    dialogs::FormField field;
    field.label = given.label;
    field.label_row = std::max(1, given.label_row);
    field.label_col = std::max(1, given.label_col);
    field.text = given.text;
    field.row = std::max(1, given.row);
    field.col = std::max(1, given.col);
    field.width = given.field_length < 0 ? -given.field_length : given.field_length;
    // ILEN 0 takes as many characters as dialog's input line does.
    constexpr int kLongestInput = 2048;
    field.max_length = given.input_length > 0 ? given.input_length : kLongestInput;
    field.read_only = given.field_length <= 0 || (given.type & 2) != 0;
    field.echo = masked || (given.type & 1) != 0 ? hidden : dialogs::Echo::kShown;
    form.fields.push_back(std::move(field));
  }
  form.buttons = OkCancel(options);
  form.default_button = DefaultButton(options, false, form.buttons.size());
  dialogs::Form box(form);
  where.Run(box);
  BoxAnswer answer{.status = StatusOfOutcome(box.outcome())};
  if (answer.status == kStatusOk) {
    const std::vector<std::string> values = box.values();
    for (size_t i = 0; i < values.size(); ++i) {
      if (options.form_fields[i].field_length > 0) {
        answer.text += values[i] + "\n";
      }
    }
  }
  return answer;
}

BoxAnswer RunPlainForm(const BoxOptions& options, BoxRun& where) {
  return RunForm(options, where, false);
}

BoxAnswer RunPasswordForm(const BoxOptions& options, BoxRun& where) {
  return RunForm(options, where, true);
}

// The slots the boxes share.
constexpr Slot kText{.name = "TEXT", .type = Type::kText, .text = &BoxOptions::text};
constexpr Slot kHeight{.name = "HEIGHT", .type = Type::kNumber, .number = &BoxOptions::height};
constexpr Slot kWidth{.name = "WIDTH", .type = Type::kNumber, .number = &BoxOptions::width};
constexpr Slot kInit{
    .name = "INIT", .type = Type::kString, .optional = true, .text = &BoxOptions::initial};
constexpr ItemWord kTagItem[] = {ItemWord::kTag, ItemWord::kText};
constexpr ItemWord kTagItemStatus[] = {ItemWord::kTag, ItemWord::kText, ItemWord::kStatus};
constexpr ItemWord kTreeItem[] = {ItemWord::kTag, ItemWord::kText, ItemWord::kStatus,
                                  ItemWord::kDepth};
constexpr ItemWord kTagStatus[] = {ItemWord::kTag, ItemWord::kText};
constexpr ItemWord kFormField[] = {
    ItemWord::kLabel,    ItemWord::kLabelRow, ItemWord::kLabelCol,    ItemWord::kFieldText,
    ItemWord::kFieldRow, ItemWord::kFieldCol, ItemWord::kFieldLength, ItemWord::kInputLength};
constexpr ItemWord kMixedFormField[] = {
    ItemWord::kLabel,       ItemWord::kLabelRow,    ItemWord::kLabelCol,
    ItemWord::kFieldText,   ItemWord::kFieldRow,    ItemWord::kFieldCol,
    ItemWord::kFieldLength, ItemWord::kInputLength, ItemWord::kFieldType};
constexpr Slot kMenuItems{.type = Type::kGroup, .group = kTagItem};
constexpr Slot kStatusItems{.type = Type::kGroup, .group = kTagItemStatus};
constexpr Slot kMenuHeight{
    .name = "MENU-HEIGHT", .type = Type::kNumber, .number = &BoxOptions::list_height};
constexpr Slot kListHeight{
    .name = "LIST-HEIGHT", .type = Type::kNumber, .number = &BoxOptions::list_height};
constexpr Slot kPercent{
    .name = "PERCENT", .type = Type::kNumber, .optional = true, .number = &BoxOptions::percent};

constexpr Slot kTreeSlots[] = {
    kText, kHeight, kWidth, kListHeight, {.type = Type::kGroup, .group = kTreeItem}};
constexpr Slot kMixedGaugeSlots[] = {
    kText,
    kHeight,
    kWidth,
    {.name = "PERCENT", .type = Type::kNumber, .number = &BoxOptions::percent},
    {.type = Type::kGroup, .optional = true, .group = kTagStatus}};
constexpr Slot kFormHeight{
    .name = "FORM-HEIGHT", .type = Type::kNumber, .number = &BoxOptions::list_height};
constexpr Slot kFormSlots[] = {
    kText, kHeight, kWidth, kFormHeight, {.type = Type::kGroup, .group = kFormField}};
constexpr Slot kMixedFormSlots[] = {
    kText, kHeight, kWidth, kFormHeight, {.type = Type::kGroup, .group = kMixedFormField}};
constexpr Slot kTextSize[] = {kText, kHeight, kWidth};
constexpr Slot kMenuSlots[] = {kText, kHeight, kWidth, kMenuHeight, kMenuItems};
constexpr Slot kInputSlots[] = {kText, kHeight, kWidth, kInit};
constexpr Slot kListSlots[] = {kText, kHeight, kWidth, kListHeight, kStatusItems};
constexpr Slot kGaugeSlots[] = {kText, kHeight, kWidth, kPercent};
constexpr Slot kFileSlots[] = {
    {.name = "FILE", .type = Type::kFile, .text = &BoxOptions::file}, kHeight, kWidth};
constexpr Slot kPauseSlots[] = {
    kText,
    kHeight,
    kWidth,
    {.name = "SECONDS", .type = Type::kNumber, .number = &BoxOptions::seconds}};

constexpr Slot kRangeSlots[] = {
    kText,
    kHeight,
    kWidth,
    {.name = "MIN", .type = Type::kNumber, .number = &BoxOptions::range_min},
    {.name = "MAX", .type = Type::kNumber, .number = &BoxOptions::range_max},
    {.name = "DEFAULT",
     .type = Type::kNumber,
     .optional = true,
     .number = &BoxOptions::range_value}};
constexpr Slot kCalendarSlots[] = {
    kText,
    kHeight,
    kWidth,
    {.name = "DAY", .type = Type::kNumber, .optional = true, .number = &BoxOptions::day},
    {.name = "MONTH", .type = Type::kNumber, .optional = true, .number = &BoxOptions::month},
    {.name = "YEAR", .type = Type::kNumber, .optional = true, .number = &BoxOptions::year}};
constexpr Slot kTimeSlots[] = {
    kText,
    kHeight,
    kWidth,
    {.name = "HOUR", .type = Type::kNumber, .optional = true, .number = &BoxOptions::hour},
    {.name = "MINUTE", .type = Type::kNumber, .optional = true, .number = &BoxOptions::minute},
    {.name = "SECOND", .type = Type::kNumber, .optional = true, .number = &BoxOptions::second}};

constexpr BoxKind kKinds[] = {
    {"--msgbox", kTextSize, RunMessage},
    {"--yesno", kTextSize, RunQuestion},
    {"--menu", kMenuSlots, RunMenu},
    {"--inputbox", kInputSlots, RunInput},
    {"--passwordbox", kInputSlots, RunPassword},
    {"--checklist", kListSlots, RunChecklist},
    {"--radiolist", kListSlots, RunRadioList},
    {"--gauge", kGaugeSlots, RunGauge},
    {"--infobox", kTextSize, RunInfo, true},
    {"--textbox", kFileSlots, RunText},
    {"--pause", kPauseSlots, RunPause},
    {"--rangebox", kRangeSlots, RunRange},
    {"--calendar", kCalendarSlots, RunCalendar},
    {"--timebox", kTimeSlots, RunTime},
    {"--treeview", kTreeSlots, RunTree},
    {"--mixedgauge", kMixedGaugeSlots, RunMixedGauge, true},
    {"--form", kFormSlots, RunPlainForm},
    {"--passwordform", kFormSlots, RunPasswordForm},
    {"--mixedform", kMixedFormSlots, RunPlainForm},
};

}  // namespace

textwin::dialogs::ItemView BoxItems::at(int index) const {
  const BoxItem& item = items_[static_cast<size_t>(index)];
  textwin::dialogs::ItemView view{.tag = item.tag, .text = item.text, .on = item.on};
  if (item.text.find("\\n") != std::string_view::npos) {
    auto [broken, made] = broken_.try_emplace(index);
    if (made) {
      broken->second = ExpandLineBreaks(item.text);
    }
    view.text = broken->second;
  }
  return view;
}

std::span<const BoxKind> BoxKinds() {
  return kKinds;
}

void BoxRun::Note(const textwin::dialogs::Dialog& dialog) {
  rows_ = dialog.rect().rows;
  cols_ = dialog.rect().cols;
}

void BoxRun::Keep(std::unique_ptr<textwin::dialogs::Dialog> dialog) {
  kept_ = std::move(dialog);
}

void BoxRun::Run(textwin::dialogs::Dialog& dialog) {
  rows_ = dialog.rect().rows;
  cols_ = dialog.rect().cols;
  if (timeout_.count() == 0) {
    dialogs::Run(dialog, session_);
    return;
  }
  // Each event may take the time the timeout gives; none in time ends the box as Escape does.
  dialogs::Run(dialog, [this] {
    textwin::Event event = session_.WaitEvent(timeout_);
    if (event.kind == textwin::Event::Kind::kTimeout) {
      event = textwin::Event{};
      event.kind = textwin::Event::Kind::kKey;
      event.key = textwin::key::kEscape;
    }
    return event;
  });
}

}  // namespace app
