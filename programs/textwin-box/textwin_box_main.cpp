// textwin-box: the dialog boxes shell scripts ask their users with (a message, a yes/no
// question, a menu, an input line, a password, a checklist, a radio list, a progress gauge),
// on the command lines dialog and whiptail take (called as whiptail, whiptail's), drawn by
// the ready-made dialogs in the PC look. The page is centred in the terminal on a screen of
// its own, so the shell's screen comes back at the end; the answer goes to standard error (or
// where --stdout and --output-fd say) once the terminal is given back, and the exit status
// says how the box ended. Without a terminal the screens go as text to the descriptor the
// answer does not use.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "programs/textwin-box/box_answer.h"
#include "programs/textwin-box/box_kinds.h"
#include "programs/textwin-box/box_options.h"
#include "textwin/textwin.h"

namespace {

namespace dialogs = textwin::dialogs;

// Which of descriptors 0-2 were closed when the program started. Each is opened on /dev/null
// at once, so that no descriptor of the program's own (the terminal's, the library's wake
// pipe) takes its number and receives what was meant for it.
using ClosedAtStart = std::array<bool, 3>;

ClosedAtStart OpenClosedStandardDescriptors() {
  ClosedAtStart closed{};
  for (int fd = 0; fd < 3; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      closed[static_cast<size_t>(fd)] = true;
      // The lowest free number is fd itself: 0, 1 and 2 below it are open by now.
      const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
      if (opened != fd && opened >= 0) {
        close(opened);
      }
    }
  }
  return closed;
}

bool WasClosed(const ClosedAtStart& closed, int fd) {
  return fd >= 0 && fd < 3 && closed[static_cast<size_t>(fd)];
}

// Whether fd is open for writing.
bool Writable(int fd) {
  const int flags = fcntl(fd, F_GETFL);
  return flags != -1 && (flags & O_ACCMODE) != O_RDONLY;
}

// A message for the user where one can go: standard error, else standard output, unless that
// was closed at the start.
void Complain(const ClosedAtStart& closed, const std::string& message) {
  for (const int fd : {2, 1}) {
    if (!WasClosed(closed, fd) && app::WriteAll(fd, "textwin-box: " + message + "\n")) {
      return;
    }
  }
}

// The largest box: the page, or the terminal where it is smaller.
std::string MaxSizeText() {
  int rows = textwin::kRows;
  int cols = textwin::kColumns;
  for (const int fd : {1, 2, 0}) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
      rows = std::min(rows, static_cast<int>(size.ws_row));
      cols = std::min(cols, static_cast<int>(size.ws_col));
      break;
    }
  }
  return "MaxSize: " + std::to_string(rows) + ", " + std::to_string(cols) + "\n";
}

// Whether the environment turns the opening animation off: TEXTWIN_BOX_NO_ANIMATION set, not
// empty and not "0".
bool AnimationOffInEnvironment() {
  const char* value = std::getenv("TEXTWIN_BOX_NO_ANIMATION");
  return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

// The box on a session of its own: the page centred, a screen of its own, the mouse and
// pastes on; the terminal is given back before the answer is written.
app::BoxAnswer Run(const app::BoxOptions& options) {
  // A box that stays on the terminal is kept open until the session has given it back.
  std::unique_ptr<dialogs::Dialog> kept;
  textwin::Settings settings = textwin::SettingsFromEnvironment();
  settings.placement = textwin::Placement::kCentered;
  settings.alternate_screen = !options.kind->stays_on_screen;
  settings.mouse = options.mouse;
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
  app::BoxRun where(session, room, std::chrono::seconds(options.timeout_seconds), kept);
  app::BoxAnswer answer = options.kind->run(options, where);
  if (answer.rows == 0) {
    answer.rows = where.rows();
    answer.cols = where.cols();
  }
  if (backdrop && !where.keeps()) {
    backdrop->Close();
  }
  return answer;
}

// The arguments with each --file FILE (dialog's) replaced by the words of the file, which
// files keeps for the whole run (the arguments are views of them); false, with a message,
// where a file cannot be read.
bool ExpandArgumentFiles(std::vector<std::string_view>& args,
                         std::deque<std::vector<std::string>>& files, std::string& error) {
  const auto end = std::find(args.begin(), args.end(), "--");
  if (std::find(args.begin(), end, "--file") == end) {
    return true;  // the common case: the arguments as they are, not copied
  }
  std::vector<std::string_view> expanded;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--") {
      expanded.insert(expanded.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
      break;
    }
    if (args[i] != "--file") {
      expanded.push_back(args[i]);
      continue;
    }
    if (i + 1 == args.size()) {
      error = "Expected a filename for --file.";
      return false;
    }
    const std::string path(args[++i]);
    std::ifstream file(path, std::ios::binary);
    if (!file) {
      error = "cannot read the arguments of " + path + ".";
      return false;
    }
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    // A deque's elements stay where they are as it grows: the views of their words stay good.
    const std::vector<std::string>& words = files.emplace_back(app::ArgumentsOfFile(text));
    expanded.insert(expanded.end(), words.begin(), words.end());
  }
  args = std::move(expanded);
  return true;
}

// dialog's exit codes as its environment sets them (DIALOG_OK, DIALOG_CANCEL, DIALOG_ESC for a
// box's ending, DIALOG_ERROR for a failure, as pythondialog sets them), where the personality
// is dialog's; fallback otherwise.
int ExitCode(app::Personality personality, const char* variable, int fallback) {
  if (personality != app::Personality::kDialog) {
    return fallback;
  }
  const char* value = std::getenv(variable);
  if (value == nullptr || *value == '\0') {
    return fallback;
  }
  char* end = nullptr;
  const long code = std::strtol(value, &end, 10);
  return *end == '\0' && code >= 0 && code <= 255 ? static_cast<int>(code) : fallback;
}

int Failure(app::Personality personality) {
  return ExitCode(personality, "DIALOG_ERROR", app::kStatusEscape);
}

int BoxStatus(app::Personality personality, int status) {
  switch (status) {
    case app::kStatusOk:
      return ExitCode(personality, "DIALOG_OK", status);
    case app::kStatusCancel:
      return ExitCode(personality, "DIALOG_CANCEL", status);
    default:
      return ExitCode(personality, "DIALOG_ESC", status);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const ClosedAtStart closed = OpenClosedStandardDescriptors();
  // Views of the arguments, which live as long as the program: a list's items are held there
  // (and in files, the words of each --file FILE).
  std::vector<std::string_view> args(argv + 1, argv + argc);
  std::deque<std::vector<std::string>> files;
  const app::Personality personality =
      app::PersonalityOf(argc > 0 ? argv[0] : "", std::getenv("TEXTWIN_BOX_PERSONALITY"), args);
  if (std::string error; !ExpandArgumentFiles(args, files, error)) {
    Complain(closed, error);
    return Failure(personality);
  }
  app::ParsedCommandLine parsed = app::ParseCommandLine(args, personality);
  switch (parsed.action) {
    case app::ParsedCommandLine::Action::kUsage:
      app::WriteAll(1, app::UsageText());
      return 0;
    case app::ParsedCommandLine::Action::kVersion:
      app::WriteAll(1, app::VersionText(personality));
      return 0;
    case app::ParsedCommandLine::Action::kError:
      app::WriteAll(2, "textwin-box: " + parsed.error + "\n" +
                           (parsed.with_usage ? "\n" + app::UsageText() : std::string()));
      return parsed.status == app::kStatusEscape ? Failure(personality) : parsed.status;
    case app::ParsedCommandLine::Action::kRun:
      break;
  }
  app::BoxOptions& options = parsed.options;
  if (AnimationOffInEnvironment()) {
    options.animation = false;
  }
  const int fd = options.output_fd;
  if (!Writable(fd)) {
    Complain(closed, "the answer's descriptor " + std::to_string(fd) + " is not open for writing.");
    return Failure(personality);
  }
  app::BoxAnswer answer{.status = app::kStatusOk};
  if (options.kind != nullptr) {
    try {
      answer = Run(options);
    } catch (const std::exception& error) {
      Complain(closed, error.what());
      return Failure(personality);
    }
  }
  if (options.sleep_seconds > 0) {
    std::this_thread::sleep_for(std::chrono::seconds(options.sleep_seconds));
  }
  std::string output;
  if (options.print_version) {
    output += app::VersionText(app::Personality::kDialog);
  }
  if (options.print_maxsize) {
    output += MaxSizeText();
  }
  if (options.print_size && options.kind != nullptr) {
    output += "Size: " + std::to_string(answer.rows) + ", " + std::to_string(answer.cols) + "\n";
  }
  output += answer.text;
  if (output.empty()) {
    return BoxStatus(personality, answer.status);
  }
  if (WasClosed(closed, fd) || !app::WriteAll(fd, output)) {
    Complain(closed, "the answer could not be written to descriptor " + std::to_string(fd) +
                         (WasClosed(closed, fd) ? " (closed when the program started)."
                                                : std::string(": ") + std::strerror(errno) + "."));
    return answer.status == app::kStatusOk ? Failure(personality)
                                           : BoxStatus(personality, answer.status);
  }
  return BoxStatus(personality, answer.status);
}
