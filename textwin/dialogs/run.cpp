#include <utility>

#include "textwin/dialogs/dialogs.h"
#include "textwin/host/session.h"

namespace textwin::dialogs {
namespace {

NextEvent EventsOf(host::Session& session) {
  return [&session] { return session.WaitEvent(); };
}

}  // namespace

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
