// The ready-made dialogs, in one header: a message box, a question with a row of buttons, a
// menu, a checklist, a radio list, an input line, a progress gauge, an info box, a text viewer,
// a scrolling message, a pause, a mixed gauge, a range, a calendar, a time box, a form and the back
// title behind them, in the look of one theme value (docs/dialogs.md). Each is an object a program
// drives (Open, Take each event until done, Close); the one-call forms here run that loop on the
// session's WaitEvent and give what the user chose.
//
//   host::Session session;
//   namespace dialogs = textwin::dialogs;
//   if (dialogs::Ask(session, {.title = "Confirm", .text = "Delete it?"}).took(0)) { ... }
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "textwin/dialogs/backdrop.h"
#include "textwin/dialogs/calendar.h"
#include "textwin/dialogs/dialog.h"
#include "textwin/dialogs/form.h"
#include "textwin/dialogs/gauge.h"
#include "textwin/dialogs/info.h"
#include "textwin/dialogs/input.h"
#include "textwin/dialogs/list.h"
#include "textwin/dialogs/message.h"
#include "textwin/dialogs/mixed_gauge.h"
#include "textwin/dialogs/pause.h"
#include "textwin/dialogs/range.h"
#include "textwin/dialogs/scrolling.h"
#include "textwin/dialogs/text.h"
#include "textwin/dialogs/text_file.h"
#include "textwin/dialogs/theme.h"
#include "textwin/dialogs/time_box.h"
#include "textwin/dialogs/tree.h"
#include "textwin/dialogs/viewer.h"
#include "textwin/pc/events.h"

namespace textwin::host {
class Session;
}  // namespace textwin::host

namespace textwin::dialogs {

// The next event for a dialog, waiting as long as it takes (session.WaitEvent()).
using NextEvent = std::function<pc::Event()>;
// The next event, waiting at most the time given (session.WaitEvent(timeout)): kTimeout when
// none came in time.
using TimedNextEvent = std::function<pc::Event(std::chrono::milliseconds)>;
// What time it is now, for the dialogs that count time (the steady clock's).
using Clock = std::function<std::chrono::steady_clock::time_point()>;

// Opens the dialog (unless it is open), hands it events until it is done, closes it. The box is
// laid out for the display as it opens and again at each resize (Dialog::Open, Dialog::Fit).
void Run(Dialog& dialog, const NextEvent& next);
void Run(Dialog& dialog, host::Session& session);

struct MenuResult : Outcome {
  std::optional<int> item{};  // the item the bar was on; nullopt with no items
};
struct ChecklistResult : Outcome {
  std::vector<int> checked{};  // the checked items, in list order
};
struct RadioResult : Outcome {
  std::optional<int> chosen{};  // nullopt when none was chosen
};
struct InputResult : Outcome {
  std::string text{};  // UTF-8
};
struct RangeResult : Outcome {
  int value = 0;
};
struct DateResult : Outcome {
  Date date{};
};
struct TimeResult : Outcome {
  TimeOfDay time{};
};
struct TreeResult : Outcome {
  std::optional<int> chosen{};  // nullopt when none was chosen
  std::string tag{};            // the chosen item's tag; empty when none was
};
struct FormResult : Outcome {
  std::vector<std::string> values{};  // each field's text, in the order given
};

// Each dialog in one call: made from its options, run, closed; what the user chose.
Outcome ShowMessage(host::Session& session, const MessageOptions& options);
Outcome ShowMessage(const NextEvent& next, const MessageOptions& options);
Outcome Ask(host::Session& session, const QuestionOptions& options);
Outcome Ask(const NextEvent& next, const QuestionOptions& options);
MenuResult ChooseItem(host::Session& session, const ListOptions& options);
MenuResult ChooseItem(const NextEvent& next, const ListOptions& options);
ChecklistResult CheckItems(host::Session& session, const ListOptions& options);
ChecklistResult CheckItems(const NextEvent& next, const ListOptions& options);
RadioResult PickOne(host::Session& session, const ListOptions& options);
RadioResult PickOne(const NextEvent& next, const ListOptions& options);
InputResult ReadLine(host::Session& session, const InputOptions& options);
InputResult ReadLine(const NextEvent& next, const InputOptions& options);
// The info box opened and the screen shown; the program goes on, and closes the box given back
// when it wants (or lets it go out of scope while it is on top).
[[nodiscard]] std::unique_ptr<InfoBox> ShowInfo(host::Session& session, const InfoOptions& options);
// The mixed gauge opened and the screen shown, as ShowInfo: the program sets it as its work
// goes on (session.mirror().Show() after each change) and closes it.
[[nodiscard]] std::unique_ptr<MixedGauge> ShowMixedGauge(host::Session& session,
                                                         const MixedGaugeOptions& options);
// The file of options.path in the text viewer; throws FileError, before anything is drawn,
// when it cannot be read.
Outcome ViewFile(host::Session& session, const ViewerOptions& options);
Outcome ViewFile(const NextEvent& next, const ViewerOptions& options);
Outcome ShowScrollingMessage(host::Session& session, const MessageOptions& options);
Outcome ShowScrollingMessage(const NextEvent& next, const MessageOptions& options);
// The pause on timed waits: each wait lasts until the count shown changes at most, and the time
// that passed (by clock) is counted off. Button 0 when the time ran out.
Outcome ShowPause(host::Session& session, const PauseOptions& options);
Outcome ShowPause(const TimedNextEvent& next, const PauseOptions& options,
                  const Clock& clock = std::chrono::steady_clock::now);
RangeResult ChooseValue(host::Session& session, const RangeOptions& options);
RangeResult ChooseValue(const NextEvent& next, const RangeOptions& options);
DateResult PickDate(host::Session& session, const CalendarOptions& options);
DateResult PickDate(const NextEvent& next, const CalendarOptions& options);
TimeResult PickTime(host::Session& session, const TimeOptions& options);
TimeResult PickTime(const NextEvent& next, const TimeOptions& options);
FormResult FillForm(host::Session& session, const FormOptions& options);
FormResult FillForm(const NextEvent& next, const FormOptions& options);
TreeResult PickInTree(host::Session& session, const TreeOptions& options);
TreeResult PickInTree(const NextEvent& next, const TreeOptions& options);

}  // namespace textwin::dialogs
