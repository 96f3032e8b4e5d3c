// A program that runs one dialog's one-call form on a session with the mouse and bracketed
// paste on, for the tests of the dialogs on a real terminal (tests/e2e/dialogs_test.cpp). The
// environment variable DIALOG names the dialog:
//   ask    a question, Yes and No
//   input  an input line, starting with the text of INITIAL (any bytes) when it is set
//   message  the message box "Notice" of docs/dialogs.md's displays smaller than the page
//   menu     the menu "Editor" of eight editors there (the item chosen on standard error)
//   own      that menu driven by the program's own loop, opened with no Fit before
//   status   that menu driven by the program, with a status line of its own on the last row
//            the display shows, as docs/dialogs.md has the pattern
// It writes what came back to standard error (the button, and the input's text) and ends with
// status 10 + the button taken, 20 for Escape, 30 for the end of the input.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "textwin/dialogs/dialogs.h"
#include "textwin/host/placement.h"
#include "textwin/host/session.h"
#include "textwin/window/window.h"

namespace {

namespace dialogs = textwin::dialogs;

int StatusOf(const dialogs::Outcome& outcome) {
  switch (outcome.ending) {
    case dialogs::Ending::kButton:
      return 10 + outcome.button;
    case dialogs::Ending::kEscape:
      return 20;
    case dialogs::Ending::kInputEnded:
      return 30;
    case dialogs::Ending::kNotYet:
      break;
  }
  return 1;
}

dialogs::ListOptions Editors() {
  return {.title = "Editor",
          .text = "Choose an editor:",
          .items = {{"ed", "line editor"},
                    {"nano", "small and simple"},
                    {"vi", "modal editor"},
                    {"joe", "Joe's own editor"},
                    {"mg", "micro emacs"},
                    {"jed", "programmer's editor"},
                    {"ne", "nice editor"},
                    {"zile", "lightweight"}}};
}

// The part of the page the display shows, less its last row: the status line's.
textwin::pc::Rect Above(const textwin::host::Session& session) {
  textwin::pc::Rect shown = textwin::host::ShownPart(session.display_size());
  shown.rows -= 1;
  return shown;
}

// The pattern of docs/dialogs.md: the old line cleared before the box moves, the new one
// written after.
dialogs::MenuResult MenuWithStatusLine(textwin::host::Session& session) {
  int status_row = Above(session).bottom();
  textwin::typed::ScreenWrite(status_row, 1, 0x70, " F1 Help ");
  dialogs::Menu menu(Editors());
  menu.Fit(Above(session));
  menu.Open();
  while (!menu.done()) {
    const textwin::pc::Event event = session.WaitEvent();
    if (event.kind != textwin::pc::Event::Kind::kResize) {
      menu.Take(event);
      continue;
    }
    textwin::typed::ScreenFill(status_row, 1, 1, textwin::pc::kColumns, 0x07, U' ');
    menu.Fit(Above(session));
    status_row = Above(session).bottom();
    textwin::typed::ScreenWrite(status_row, 1, 0x70, " F1 Help ");
  }
  menu.Close();
  return {menu.outcome(), menu.item()};
}

}  // namespace

int main() {
  const char* named = std::getenv("DIALOG");
  const std::string dialog = named != nullptr ? named : "ask";
  textwin::host::Settings settings = textwin::host::SettingsFromEnvironment();
  settings.mouse = true;
  settings.paste = true;
  textwin::host::Session session(settings);
  if (dialog == "input") {
    const char* initial = std::getenv("INITIAL");
    const dialogs::InputResult result =
        dialogs::ReadLine(session, {.text = "Name:", .initial = initial != nullptr ? initial : ""});
    std::fprintf(stderr, "button %d text %s\n", result.button, result.text.c_str());
    return StatusOf(result);
  }
  if (dialog == "message") {
    const dialogs::Outcome outcome = dialogs::ShowMessage(
        session, {.title = "Notice",
                  .text = "This is a fairly long message line that a script might show its user."});
    std::fprintf(stderr, "button %d\n", outcome.button);
    return StatusOf(outcome);
  }
  if (dialog == "own") {
    dialogs::Menu menu(Editors());
    menu.Open();
    while (!menu.done()) {
      menu.Take(session.WaitEvent());
    }
    menu.Close();
    std::fprintf(stderr, "button %d item %d\n", menu.outcome().button, menu.item().value_or(-1));
    return StatusOf(menu.outcome());
  }
  if (dialog == "menu" || dialog == "status") {
    const dialogs::MenuResult result =
        dialog == "menu" ? dialogs::ChooseItem(session, Editors()) : MenuWithStatusLine(session);
    std::fprintf(stderr, "button %d item %d\n", result.button, result.item.value_or(-1));
    return StatusOf(result);
  }
  const dialogs::Outcome outcome = dialogs::Ask(session, {.text = "Go on?"});
  std::fprintf(stderr, "button %d\n", outcome.button);
  return StatusOf(outcome);
}
