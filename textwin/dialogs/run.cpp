/*
 * Runs dialogs from opening to closing and hands back how they ended. Most functions build a
 * dialog, pass it to Run, which feeds it events until it is done, and then read the outcome and
 * any value from it. The overloads on a session only supply the source of events. ShowPause has a
 * loop of its own because time must count as well, while ShowInfo and ShowMixedGauge return an
 * open box without waiting.
 */
#include <chrono>
#include <memory>
#include <utility>

#include "textwin/dialogs/dialogs.h"
#include "textwin/host/session.h"

namespace textwin::dialogs {
namespace {

// Holds the session by reference, so the function returned must not outlive it; here it is used
// only within a call.
NextEvent EventsOf(host::Session& session) {
  return [&session] { return session.WaitEvent(); };
}

}  // namespace

// A dialog that is already open is not opened again, so a caller may open it beforehand. One that
// is already done takes no event and is just closed.
void Run(Dialog& dialog, const NextEvent& next) {
  if (!dialog.is_open()) {
    dialog.Open();
  }
  while (!dialog.done()) {
    dialog.Take(next());
  }
  dialog.Close();
}

void Run(Dialog& dialog, host::Session& session) {
  Run(dialog, EventsOf(session));
}

// Run returns only when the box is done, so the outcome read afterwards is the final one; the box
// itself goes with this call.
Outcome ShowMessage(const NextEvent& next, const MessageOptions& options) {
  MessageBox box(options);
  Run(box, next);
  return box.outcome();
}

Outcome Ask(const NextEvent& next, const QuestionOptions& options) {
  Question question(options);
  Run(question, next);
  return question.outcome();
}

MenuResult ChooseItem(const NextEvent& next, const ListOptions& options) {
  Menu menu(options);
  Run(menu, next);
  return MenuResult{menu.outcome(), menu.item()};
}

ChecklistResult CheckItems(const NextEvent& next, const ListOptions& options) {
  Checklist list(options);
  Run(list, next);
  return ChecklistResult{list.outcome(), list.checked()};
}

RadioResult PickOne(const NextEvent& next, const ListOptions& options) {
  RadioList list(options);
  Run(list, next);
  return RadioResult{list.outcome(), list.chosen()};
}

InputResult ReadLine(const NextEvent& next, const InputOptions& options) {
  InputBox box(options);
  Run(box, next);
  return InputResult{box.outcome(), box.text()};
}

// The value is filled in however the dialog ended, after Escape too, so the caller has to look at
// the outcome before using it.
RangeResult ChooseValue(const NextEvent& next, const RangeOptions& options) {
  Range range(options);
  Run(range, next);
  return RangeResult{range.outcome(), range.value()};
}

DateResult PickDate(const NextEvent& next, const CalendarOptions& options) {
  Calendar calendar(options);
  Run(calendar, next);
  return DateResult{calendar.outcome(), calendar.date()};
}

TimeResult PickTime(const NextEvent& next, const TimeOptions& options) {
  TimeBox box(options);
  Run(box, next);
  return TimeResult{box.outcome(), box.time()};
}

FormResult FillForm(const NextEvent& next, const FormOptions& options) {
  Form form(options);
  Run(form, next);
  return FormResult{form.outcome(), form.values()};
}

TreeResult PickInTree(const NextEvent& next, const TreeOptions& options) {
  Tree tree(options);
  Run(tree, next);
  return TreeResult{tree.outcome(), tree.chosen(), tree.chosen_tag()};
}

// EventsOf gives a NextEvent, which picks the overload above and not this one again. Changes to
// how the dialog is run belong there, so that both ways in stay alike.
TreeResult PickInTree(host::Session& session, const TreeOptions& options) {
  return PickInTree(EventsOf(session), options);
}

FormResult FillForm(host::Session& session, const FormOptions& options) {
  return FillForm(EventsOf(session), options);
}

RangeResult ChooseValue(host::Session& session, const RangeOptions& options) {
  return ChooseValue(EventsOf(session), options);
}

DateResult PickDate(host::Session& session, const CalendarOptions& options) {
  return PickDate(EventsOf(session), options);
}

TimeResult PickTime(host::Session& session, const TimeOptions& options) {
  return PickTime(EventsOf(session), options);
}

Outcome ViewFile(const NextEvent& next, const ViewerOptions& options) {
  TextViewer viewer(options);
  Run(viewer, next);
  return viewer.outcome();
}

Outcome ShowScrollingMessage(const NextEvent& next, const MessageOptions& options) {
  ScrollingMessage box(options);
  Run(box, next);
  return box.outcome();
}

Outcome ShowPause(const TimedNextEvent& next, const PauseOptions& options, const Clock& clock) {
  Pause pause(options);
  pause.Open();
  // Read after Open, so that the time spent opening the box is not taken off the pause.
  auto last = clock();
  pause.Elapse(std::chrono::milliseconds(0));  // a pause of 0 seconds ends at once
  while (!pause.done()) {
    // Waiting no longer than NextWait() brings the loop back in time to redraw the count, even
    // when no key comes.
    const pc::Event event = next(pause.NextWait());
    const auto now = clock();
    // The time is counted before the event is taken: if it ran out during the wait, the pause ends
    // with button 0 before the key or click is looked at.
    pause.Elapse(std::chrono::duration_cast<std::chrono::milliseconds>(now - last));
    // The same reading closes this turn and starts the next, so time spent drawing and taking the
    // event is counted too.
    last = now;
    pause.Take(event);
  }
  pause.Close();
  return pause.outcome();
}

// The caller owns the box, which stays open after the return. No event loop follows here, so the
// mirror is told to show it at once.
std::unique_ptr<InfoBox> ShowInfo(host::Session& session, const InfoOptions& options) {
  auto box = std::make_unique<InfoBox>(options);
  box->Open();
  session.mirror().Show();
  return box;
}

// Returned open like the info box, for the caller to update through Set, SetStatus and SetText
// while its work goes on.
std::unique_ptr<MixedGauge> ShowMixedGauge(host::Session& session,
                                           const MixedGaugeOptions& options) {
  auto gauge = std::make_unique<MixedGauge>(options);
  gauge->Open();
  session.mirror().Show();
  return gauge;
}

Outcome ViewFile(host::Session& session, const ViewerOptions& options) {
  return ViewFile(EventsOf(session), options);
}

Outcome ShowScrollingMessage(host::Session& session, const MessageOptions& options) {
  return ShowScrollingMessage(EventsOf(session), options);
}

// The wait is passed on to the session as its timeout; the clock is left to the default in the
// declaration.
Outcome ShowPause(host::Session& session, const PauseOptions& options) {
  return ShowPause(
      [&session](std::chrono::milliseconds timeout) { return session.WaitEvent(timeout); },
      options);
}

Outcome ShowMessage(host::Session& session, const MessageOptions& options) {
  return ShowMessage(EventsOf(session), options);
}

Outcome Ask(host::Session& session, const QuestionOptions& options) {
  return Ask(EventsOf(session), options);
}

MenuResult ChooseItem(host::Session& session, const ListOptions& options) {
  return ChooseItem(EventsOf(session), options);
}

ChecklistResult CheckItems(host::Session& session, const ListOptions& options) {
  return CheckItems(EventsOf(session), options);
}

RadioResult PickOne(host::Session& session, const ListOptions& options) {
  return PickOne(EventsOf(session), options);
}

InputResult ReadLine(host::Session& session, const InputOptions& options) {
  return ReadLine(EventsOf(session), options);
}

}  // namespace textwin::dialogs
