// textwin-box: the dialog boxes shell scripts ask their users with (a message, a yes/no
// question, a menu, an input line, a password, a checklist, a radio list, a progress gauge),
// on the command lines the common dialog programs take, drawn by the ready-made dialogs in
// the PC look. The page is centred in the terminal on a screen of its own, so the shell's
// screen comes back at the end; the answer goes to standard error (or where --stdout and
// --output-fd say) once the terminal is given back, and the exit status says how the box
// ended. Without a terminal the screens go as text to the descriptor the answer does not use.
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "app/box_answer.h"
#include "app/box_kinds.h"
#include "app/box_options.h"
#include "textwin/textwin.h"

namespace {

namespace dialogs = textwin::dialogs;

// The box on a session of its own: the page centred, a screen of its own, the mouse and
// pastes on; the terminal is given back before the answer is written.
app::BoxAnswer Run(const app::BoxOptions& options) {
  textwin::Settings settings = textwin::SettingsFromEnvironment();
  settings.placement = textwin::Placement::kCentered;
  settings.alternate_screen = true;
  settings.mouse = true;
  settings.paste = true;
  settings.text_fd = options.output_fd == 1 ? 2 : 1;
  textwin::Session session(settings);
  std::optional<dialogs::Backdrop> backdrop;
  textwin::Rect room = textwin::kPage;
  if (!options.back_title.empty()) {
    backdrop.emplace(options.back_title);
    backdrop->Open();
    room = backdrop->room();
  }
  app::BoxRun where(session, room);
  app::BoxAnswer answer = options.kind->run(options, where);
  if (backdrop) {
    backdrop->Close();
  }
  return answer;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const app::ParsedCommandLine parsed = app::ParseCommandLine(args);
  switch (parsed.action) {
    case app::ParsedCommandLine::Action::kUsage:
      app::WriteAll(1, app::UsageText());
      return 0;
    case app::ParsedCommandLine::Action::kVersion:
      app::WriteAll(1, "textwin-box 1.0.0\n");
      return 0;
    case app::ParsedCommandLine::Action::kError:
      app::WriteAll(2, "textwin-box: " + parsed.error + "\n\n" + app::UsageText());
      return app::kStatusEscape;
    case app::ParsedCommandLine::Action::kRun:
      break;
  }
  app::BoxAnswer answer;
  try {
    answer = Run(parsed.options);
  } catch (const std::exception& error) {
    app::WriteAll(2, std::string("textwin-box: ") + error.what() + "\n");
    return app::kStatusEscape;
  }
  if (!answer.text.empty()) {
    app::WriteAll(parsed.options.output_fd, answer.text);
  }
  return answer.status;
}
