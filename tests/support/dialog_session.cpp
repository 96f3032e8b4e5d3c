// A program that runs one dialog's one-call form on a session with the mouse and bracketed
// paste on, for the tests of the dialogs on a real terminal (tests/e2e/dialogs_test.cpp). The
// environment variable DIALOG names the dialog:
//   ask    a question, Yes and No
//   input  an input line, starting with the text of INITIAL (any bytes) when it is set
// It writes what came back to standard error (the button, and the input's text) and ends with
// status 10 + the button taken, 20 for Escape, 30 for the end of the input.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "textwin/dialogs/dialogs.h"
#include "textwin/host/session.h"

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
  const dialogs::Outcome outcome = dialogs::Ask(session, {.text = "Go on?"});
  std::fprintf(stderr, "button %d\n", outcome.button);
  return StatusOf(outcome);
}
