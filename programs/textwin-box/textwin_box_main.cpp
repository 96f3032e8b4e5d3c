// textwin-box: the dialog boxes shell scripts ask their users with (a message, a yes/no
// question, a menu, an input line, a password, a checklist, a radio list, a progress gauge),
// on the command lines the common dialog programs take, drawn by the ready-made dialogs in
// the PC look. The page is centred in the terminal on a screen of its own, so the shell's
// screen comes back at the end; the answer goes to standard error (or where --stdout and
// --output-fd say) once the terminal is given back, and the exit status says how the box
// ended. Without a terminal the screens go as text to the descriptor the answer does not use.
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "programs/textwin-box/box_answer.h"
#include "programs/textwin-box/box_options.h"
#include "textwin/dialogs/dialogs.h"
#include "textwin/host/output.h"
#include "textwin/host/page.h"
#include "textwin/host/session.h"
#include "textwin/host/text_mode.h"

namespace {

namespace dialogs = textwin::dialogs;
using app::BoxKind;
using app::BoxOptions;

struct Answer {
  int status = app::kStatusEscape;
  std::string text{};
};

// A negative size asks for the largest box: one larger than the page is cut to the largest.
int Size(int asked) {
  constexpr int kLargerThanThePage = 1000;
  return asked < 0 ? kLargerThanThePage : asked;
}

std::string LabelOr(const std::optional<std::string>& label, const char* fallback) {
  return label.value_or(fallback);
}

// The buttons of a box that asks for something: OK and Cancel, each as the options name it.
std::vector<dialogs::Button> OkCancel(const BoxOptions& options) {
  return dialogs::Buttons(
      {LabelOr(options.ok_label, "OK"), LabelOr(options.cancel_label, "Cancel")});
}

std::optional<int> ButtonOf(const dialogs::Outcome& outcome) {
  if (outcome.ending == dialogs::Ending::kButton) {
    return outcome.button;
  }
  return std::nullopt;
}

std::vector<dialogs::Item> ItemsOf(const BoxOptions& options) {
  std::vector<dialogs::Item> items;
  items.reserve(options.items.size());
  for (const app::BoxItem& item : options.items) {
    items.push_back({.tag = item.tag, .text = item.text, .on = item.on});
  }
  return items;
}

int DefaultItem(const BoxOptions& options) {
  for (size_t i = 0; options.default_item && i < options.items.size(); ++i) {
    if (options.items[i].tag == *options.default_item) {
      return static_cast<int>(i);
    }
  }
  return 0;
}

dialogs::ListOptions ListOf(const BoxOptions& options, textwin::pc::Rect room) {
  return {.title = options.title,
          .text = options.text,
          .height = Size(options.height),
          .width = Size(options.width),
          .list_height = options.list_height < 0 ? 0 : options.list_height,
          .items = ItemsOf(options),
          .default_item = DefaultItem(options),
          .buttons = OkCancel(options),
          .default_button = options.default_no ? 1 : 0,
          .room = room};
}

// The next line of standard input, without its line feed (a last line without one too);
// false at the end of the input. Read a byte at a time, so that nothing past the line is
// taken from a descriptor the gauge shares with whoever feeds it.
bool ReadLine(std::string& line) {
  line.clear();
  bool any = false;
  char ch = 0;
  while (true) {
    const ssize_t got = read(STDIN_FILENO, &ch, 1);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      return any;
    }
    any = true;
    if (ch == '\n') {
      return true;
    }
    line += ch;
  }
}

// The gauge, updated from standard input line by line until it ends. Without a display
// (no key wait writes its screens) each screen is written as text after each change.
Answer RunGauge(const BoxOptions& options, textwin::host::Session& session, textwin::pc::Rect room,
                int text_fd) {
  dialogs::Gauge gauge({.title = options.title,
                        .text = options.text,
                        .height = Size(options.height),
                        .width = Size(options.width),
                        .percent = options.percent,
                        .room = room});
  gauge.Open();
  const auto show = [&] {
    session.mirror().Show();
    if (!session.mirror().taken()) {
      textwin::host::WriteAll(text_fd, textwin::host::PageText(textwin::host::CurrentPage()));
    }
  };
  show();
  app::GaugeFeed feed;
  std::string line;
  while (ReadLine(line)) {
    const std::optional<app::GaugeFeed::Update> update = feed.Take(line);
    if (!update) {
      continue;
    }
    if (update->text) {
      gauge.SetText(*update->text);
    }
    if (update->percent) {
      gauge.Set(*update->percent);
    }
    show();
  }
  gauge.Close();
  return {.status = app::kStatusOk};
}

Answer RunBox(const BoxOptions& options, textwin::host::Session& session, textwin::pc::Rect room,
              int text_fd) {
  const int height = Size(options.height);
  const int width = Size(options.width);
  const int default_button = options.default_no ? 1 : 0;
  switch (options.kind) {
    case BoxKind::kMessage: {
      const dialogs::Outcome outcome =
          dialogs::ShowMessage(session, {.title = options.title,
                                         .text = options.text,
                                         .height = height,
                                         .width = width,
                                         .button = dialogs::Button{LabelOr(options.ok_label, "OK")},
                                         .room = room});
      return {.status = app::StatusOf(ButtonOf(outcome))};
    }
    case BoxKind::kQuestion: {
      const dialogs::Outcome outcome =
          dialogs::Ask(session, {.title = options.title,
                                 .text = options.text,
                                 .height = height,
                                 .width = width,
                                 .buttons = dialogs::Buttons({LabelOr(options.yes_label, "Yes"),
                                                              LabelOr(options.no_label, "No")}),
                                 .default_button = default_button,
                                 .room = room});
      return {.status = app::StatusOf(ButtonOf(outcome))};
    }
    case BoxKind::kMenu: {
      const dialogs::MenuResult result = dialogs::ChooseItem(session, ListOf(options, room));
      Answer answer{.status = app::StatusOf(ButtonOf(result))};
      if (answer.status == app::kStatusOk && result.item) {
        answer.text = options.items[static_cast<size_t>(*result.item)].tag;
      }
      return answer;
    }
    case BoxKind::kChecklist: {
      const dialogs::ChecklistResult result = dialogs::CheckItems(session, ListOf(options, room));
      Answer answer{.status = app::StatusOf(ButtonOf(result))};
      if (answer.status == app::kStatusOk) {
        std::vector<std::string> tags;
        for (const int index : result.checked) {
          tags.push_back(options.items[static_cast<size_t>(index)].tag);
        }
        answer.text = app::ChecklistAnswer(tags);
      }
      return answer;
    }
    case BoxKind::kRadioList: {
      const dialogs::RadioResult result = dialogs::PickOne(session, ListOf(options, room));
      Answer answer{.status = app::StatusOf(ButtonOf(result))};
      if (answer.status == app::kStatusOk && result.chosen) {
        answer.text = options.items[static_cast<size_t>(*result.chosen)].tag;
      }
      return answer;
    }
    case BoxKind::kInput:
    case BoxKind::kPassword: {
      dialogs::Echo echo = dialogs::Echo::kShown;
      if (options.kind == BoxKind::kPassword) {
        echo = options.insecure ? dialogs::Echo::kMasked : dialogs::Echo::kHidden;
      }
      const dialogs::InputResult result =
          dialogs::ReadLine(session, {.title = options.title,
                                      .text = options.text,
                                      .height = height,
                                      .width = width,
                                      .initial = options.initial,
                                      .echo = echo,
                                      .buttons = OkCancel(options),
                                      .default_button = default_button,
                                      .room = room});
      Answer answer{.status = app::StatusOf(ButtonOf(result))};
      if (answer.status == app::kStatusOk) {
        answer.text = result.text;
      }
      return answer;
    }
    case BoxKind::kGauge:
      return RunGauge(options, session, room, text_fd);
  }
  return {};
}

// The box on a session of its own: the page centred, a screen of its own, the mouse and
// pastes on; the terminal is given back before the answer is written.
Answer Run(const BoxOptions& options) {
  textwin::host::Settings settings = textwin::host::SettingsFromEnvironment();
  settings.placement = textwin::host::Placement::kCentered;
  settings.alternate_screen = true;
  settings.mouse = true;
  settings.paste = true;
  settings.text_fd = options.output_fd == 1 ? 2 : 1;
  textwin::host::Session session(settings);
  std::optional<dialogs::Backdrop> backdrop;
  textwin::pc::Rect room = textwin::pc::kPage;
  if (!options.back_title.empty()) {
    backdrop.emplace(options.back_title);
    backdrop->Open();
    room = backdrop->room();
  }
  Answer answer = RunBox(options, session, room, settings.text_fd);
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
      textwin::host::WriteAll(1, app::UsageText());
      return 0;
    case app::ParsedCommandLine::Action::kVersion:
      textwin::host::WriteAll(1, "textwin-box 1.0.0\n");
      return 0;
    case app::ParsedCommandLine::Action::kError:
      textwin::host::WriteAll(2, "textwin-box: " + parsed.error + "\n\n" + app::UsageText());
      return app::kStatusEscape;
    case app::ParsedCommandLine::Action::kRun:
      break;
  }
  Answer answer;
  try {
    answer = Run(parsed.options);
  } catch (const std::exception& error) {
    textwin::host::WriteAll(2, std::string("textwin-box: ") + error.what() + "\n");
    return app::kStatusEscape;
  }
  if (!answer.text.empty()) {
    textwin::host::WriteAll(parsed.options.output_fd, answer.text);
  }
  return answer.status;
}
