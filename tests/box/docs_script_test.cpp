// docs/dialogs.md's script of "Coming from the dialog programs", as printed there, run with
// BOX=dialog and with BOX=textwin-box in a pseudo-terminal: the same keys give the same line on
// the shell's screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "box/box_run.h"
#include "support/pty_session.h"

namespace box {
namespace {

using e2e::milliseconds;

// The first sh block after the section's heading.
std::string DocsScript() {
  std::ifstream doc(DIALOGS_DOC);
  std::stringstream text;
  text << doc.rdbuf();
  const std::string all = text.str();
  const size_t section = all.find("## Coming from the dialog programs");
  const size_t open = all.find("```sh\n", section);
  const size_t close = all.find("```\n", open + 6);
  if (section == std::string::npos || open == std::string::npos || close == std::string::npos) {
    return {};
  }
  return all.substr(open + 6, close - open - 6);
}

// Each box of the script: what its screen shows, and the keys typed at it.
struct Step {
  const char* shows;
  const char* keys;
};
constexpr Step kSteps[] = {
    {"Pick a fruit:", "{Down}{Enter}"},
    {"Your name:", "Ann{Enter}"},
    {"Extras:", "{Down}{Space}{Enter}"},
    {"Send the banana to Ann?", "{Enter}"},
};

std::string RunScript(const std::string& program, const std::string& script_path) {
  const e2e::ProgramFolder folder(std::nullopt, false);
  e2e::PtySession session("/bin/sh", folder,
                          {.env = {{"BOX", program}, {"LANG", "C.UTF-8"}, {"ESCDELAY", "25"}},
                           .args = {"-c", "sh '" + script_path + "'"},
                           .error_apart = true});
  for (const Step& step : kSteps) {
    EXPECT_TRUE(session.WaitForScreenText(step.shows)) << step.shows << "\n"
                                                       << session.screen().ScreenText();
    session.WaitSettled(milliseconds(300), milliseconds(10000));
    for (const std::string& piece : KeyPieces(step.keys)) {
      session.Type(piece);
      session.WaitSettled(milliseconds(150), milliseconds(5000));
    }
  }
  const auto exit = session.WaitExit();
  EXPECT_TRUE(exit && exit->exited() && exit->exit_status() == 0)
      << (exit ? exit->Describe() : "still running");
  // What the script printed last, on the shell's screen that came back.
  return session.screen().RowText(session.screen().CursorRow() - 1);
}

TEST(DocsScript, RunsUnchangedWithDialogAndWithTextwinBox) {
  const std::string script = DocsScript();
  ASSERT_NE(script.find("\"$BOX\" --stdout"), std::string::npos) << script;
  e2e::ProgramFolder folder(std::nullopt, false);
  folder.Write("order.sh", script, std::filesystem::perms::owner_all);
  const std::string path = (folder.path() / "order.sh").string();
  const std::optional<std::string> dialog = FindOnPath("dialog");
  ASSERT_TRUE(dialog.has_value()) << "dialog is not on PATH (scripts/install-deps.sh)";
  for (const std::string& program : {*dialog, std::string(TEXTWIN_BOX)}) {
    SCOPED_TRACE(program);
    EXPECT_EQ(RunScript(program, path), "sent: banana, Ann, \"dark chocolate\"");
  }
}

}  // namespace
}  // namespace box
