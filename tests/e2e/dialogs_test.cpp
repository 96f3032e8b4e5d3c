// The dialogs' one-call forms on a session in a pseudo-terminal, as a person uses them: keys,
// a click of the mouse (SGR reports) and a bracketed paste reach the dialog through the
// mirror, and what the dialog gave comes back. The program is tests/support/dialog_session.cpp.
#include <gtest/gtest.h>

#include <string>

#include "support/pty_session.h"
#include "support/run_end.h"

namespace e2e {
namespace {

struct DialogRun {
  int status = -1;
  std::string error;
};

DialogRun RunDialog(const std::string& dialog, const std::string& typed,
                    const std::string& initial = "") {
  ProgramFolder folder(std::nullopt, false);
  PtySession session(
      DIALOG_SESSION, folder,
      {.env = {{"DIALOG", dialog}, {"ESCDELAY", "25"}, {"INITIAL", initial}}, .error_apart = true});
  EXPECT_TRUE(session.WaitShown()) << session.log();
  session.Type(typed);
  const auto exit = session.WaitExit();
  EXPECT_TRUE(exit.has_value()) << session.log();
  ExpectTerminalGivenBack(session);
  DialogRun run;
  run.status = exit && exit->exited() ? exit->exit_status() : -1;
  run.error = session.ErrorText();
  return run;
}

TEST(DialogSessions, AQuestionTakesKeysAndClicks) {
  // "Go on?": a box of 19 x 6 at row 10, column 31; Yes at columns 33-39, No at 42-47, row 14.
  struct Case {
    const char* what;
    std::string typed;
    int status;
  };
  const Case cases[] = {
      {"Enter", "\r", 10},
      {"Tab, Enter", "\t\r", 11},
      {"n", "n", 11},
      {"a click on No", "\x1b[<0;44;14M\x1b[<0;44;14m", 11},
      {"a click beside the buttons, then y", "\x1b[<0;41;14M\x1b[<0;41;14my", 10},
      {"Escape", "\x1b", 20},
  };
  for (const Case& c : cases) {
    const DialogRun run = RunDialog("ask", c.typed);
    EXPECT_EQ(run.status, c.status) << c.what << ": " << run.error;
  }
}

TEST(DialogSessions, AnInputLineTakesTypingAndAPaste) {
  const DialogRun typed = RunDialog("input",
                                    "Zürich\x7f\x7f"
                                    "ch\r");
  EXPECT_EQ(typed.status, 10);
  EXPECT_EQ(typed.error, "button 0 text Zürich\n");
  const DialogRun pasted = RunDialog("input", "\x1b[200~Grüße\naus Köln\x1b[201~\r");
  EXPECT_EQ(pasted.status, 10);
  EXPECT_EQ(pasted.error, "button 0 text Grüßeaus Köln\n");
}

// What is typed comes back as typed, characters beyond the code page included; an initial text
// that is no UTF-8 comes back as given, and its bytes that an edit did not touch too.
TEST(DialogSessions, AnInputLineKeepsEveryCharacterTyped) {
  struct Case {
    const char* what;
    std::string initial;
    std::string typed;
    std::string answer;
    int status;
  };
  const Case cases[] = {
      {"a name beyond the code page", "", "Łukasz€\r", "Łukasz€", 10},
      {"4 bytes, and a Backspace over 3", "", "a😀€\x7f\r", "a😀", 10},
      {"Tab, Enter accepts", "", "Łódź\t\r", "Łódź", 10},
      {"an untouched initial text", "caf\xE9 \xFF", "\r", "caf\xE9 \xFF", 10},
      {"an edited one", "caf\xE9 \xFF", "\x1b[H\x1b[3~C€\r", "C€af\xE9 \xFF", 10},
  };
  for (const Case& c : cases) {
    const DialogRun run = RunDialog("input", c.typed, c.initial);
    EXPECT_EQ(run.status, c.status) << c.what << ": " << run.error;
    EXPECT_EQ(run.error, "button 0 text " + c.answer + "\n") << c.what;
  }
}

}  // namespace
}  // namespace e2e
