#include "programs/textwin-box/box_options.h"

#include <charconv>
#include <cstddef>
#include <string>
#include <system_error>

namespace app {
namespace {

// A box option: its spelling, its kind, its fixed arguments after TEXT HEIGHT WIDTH (a list's
// height), whether one more argument may follow (INIT, PERCENT), and the arguments an item of
// its list takes (0: no list).
struct BoxSpelling {
  std::string_view option;
  BoxKind kind;
  bool list_height;
  bool optional_last;
  int item_arguments;
};

constexpr BoxSpelling kBoxes[] = {
    {"--msgbox", BoxKind::kMessage, false, false, 0},
    {"--yesno", BoxKind::kQuestion, false, false, 0},
    {"--menu", BoxKind::kMenu, true, false, 2},
    {"--inputbox", BoxKind::kInput, false, true, 0},
    {"--passwordbox", BoxKind::kPassword, false, true, 0},
    {"--checklist", BoxKind::kChecklist, true, false, 3},
    {"--radiolist", BoxKind::kRadioList, true, false, 3},
    {"--gauge", BoxKind::kGauge, false, true, 0},
};

// The options that take a string, and where it goes. whiptail's button spellings are aliases.
struct StringOption {
  std::string_view option;
  std::optional<std::string> BoxOptions::*label;  // or, when null, one of the strings below
  std::string BoxOptions::*text;
};

constexpr StringOption kStringOptions[] = {
    {"--title", nullptr, &BoxOptions::title},
    {"--backtitle", nullptr, &BoxOptions::back_title},
    {"--yes-label", &BoxOptions::yes_label, nullptr},
    {"--yes-button", &BoxOptions::yes_label, nullptr},
    {"--no-label", &BoxOptions::no_label, nullptr},
    {"--no-button", &BoxOptions::no_label, nullptr},
    {"--ok-label", &BoxOptions::ok_label, nullptr},
    {"--ok-button", &BoxOptions::ok_label, nullptr},
    {"--cancel-label", &BoxOptions::cancel_label, nullptr},
    {"--cancel-button", &BoxOptions::cancel_label, nullptr},
    {"--default-item", &BoxOptions::default_item, nullptr},
};

std::optional<int> Number(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) {
    return std::nullopt;
  }
  return value;
}

bool IsOn(std::string_view status) {
  if (status.size() != 2) {
    return false;
  }
  return (status[0] == 'o' || status[0] == 'O') && (status[1] == 'n' || status[1] == 'N');
}

const BoxSpelling* BoxNamed(std::string_view option) {
  for (const BoxSpelling& box : kBoxes) {
    if (box.option == option) {
      return &box;
    }
  }
  return nullptr;
}

class Parser {
 public:
  explicit Parser(std::span<const std::string> args) : args_(args) {}

  ParsedCommandLine Parse() {
    ParsedCommandLine parsed;
    parsed.action = ParsedCommandLine::Action::kRun;
    const BoxSpelling* box = nullptr;
    while (at_ < args_.size()) {
      const std::string& arg = args_[at_++];
      if (arg == "--help") {
        return Usage();
      }
      if (arg == "--version") {
        parsed.action = ParsedCommandLine::Action::kVersion;
        return parsed;
      }
      if (const BoxSpelling* named = BoxNamed(arg)) {
        if (box != nullptr) {
          return Error("Expected one box option, found a second: " + arg + ".");
        }
        box = named;
        if (!TakeBox(*box, parsed.options)) {
          return Failed(box);
        }
        continue;
      }
      if (!TakeCommon(arg, parsed.options)) {
        return Failed(box);
      }
    }
    if (box == nullptr) {
      return Usage();
    }
    return parsed;
  }

 private:
  ParsedCommandLine Usage() const {
    ParsedCommandLine usage;
    usage.action = ParsedCommandLine::Action::kUsage;
    return usage;
  }
  static ParsedCommandLine Error(std::string message) {
    ParsedCommandLine error;
    error.error = std::move(message);
    return error;
  }
  // An error on a command line without a box is only the usage, as with the peers.
  ParsedCommandLine Failed(const BoxSpelling* box) {
    for (size_t i = at_; box == nullptr && i < args_.size(); ++i) {
      box = BoxNamed(args_[i]);
    }
    return box == nullptr ? Usage() : Error(error_);
  }

  bool TakeCommon(const std::string& arg, BoxOptions& options) {
    for (const StringOption& option : kStringOptions) {
      if (arg == option.option) {
        if (at_ >= args_.size()) {
          error_ = "Expected a string-parameter for " + arg + ".";
          return false;
        }
        const std::string& value = args_[at_++];
        if (option.label != nullptr) {
          options.*option.label = value;
        } else {
          options.*option.text = value;
        }
        return true;
      }
    }
    if (arg == "--output-fd") {
      const std::optional<int> fd = at_ < args_.size() ? Number(args_[at_]) : std::nullopt;
      if (!fd || *fd < 0) {
        error_ = "Expected a descriptor's number for --output-fd.";
        return false;
      }
      ++at_;
      options.output_fd = *fd;
      return true;
    }
    if (arg == "--stdout") {
      options.output_fd = 1;
    } else if (arg == "--stderr") {
      options.output_fd = 2;
    } else if (arg == "--defaultno") {
      options.default_no = true;
    } else if (arg == "--insecure") {
      options.insecure = true;
    } else if (arg == "--clear") {
      // The shell's screen comes back at the end in any case.
    } else if (arg.starts_with("--") && BoxNamed(arg) == nullptr) {
      error_ = "Unknown option " + arg + ".";
      return false;
    } else {
      error_ = "Expected a box option, found " + arg + ".";
      return false;
    }
    return true;
  }

  // The box's arguments: every one up to the next that starts with "--", or the end.
  bool TakeBox(const BoxSpelling& box, BoxOptions& options) {
    std::vector<std::string_view> own;
    while (at_ < args_.size() && !args_[at_].starts_with("--")) {
      own.push_back(args_[at_++]);
    }
    const size_t fixed = box.list_height ? 4 : 3;
    if (own.size() < fixed) {
      error_ = "Expected " + std::to_string(fixed) + " arguments for " + std::string(box.option) +
               " (TEXT HEIGHT WIDTH" + (box.list_height ? " LIST-HEIGHT" : "") + "), found " +
               std::to_string(own.size()) + ".";
      return false;
    }
    options.kind = box.kind;
    options.text = ExpandLineBreaks(own[0]);
    for (size_t i = 1; i < fixed; ++i) {
      const std::optional<int> number = Number(own[i]);
      if (!number) {
        error_ = "Expected a number for token " + std::to_string(i + 1) + " of " +
                 std::string(box.option) + ", found \"" + std::string(own[i]) + "\".";
        return false;
      }
      (i == 1 ? options.height : i == 2 ? options.width : options.list_height) = *number;
    }
    const std::span<const std::string_view> rest(own.begin() + static_cast<ptrdiff_t>(fixed),
                                                 own.end());
    if (box.item_arguments > 0) {
      return TakeItems(box, rest, options);
    }
    if (rest.size() > (box.optional_last ? 1U : 0U)) {
      error_ = "Expected at most " + std::to_string(fixed + (box.optional_last ? 1 : 0)) +
               " arguments for " + std::string(box.option) + ", found " +
               std::to_string(own.size()) + ".";
      return false;
    }
    if (rest.empty()) {
      return true;
    }
    if (box.kind != BoxKind::kGauge) {
      options.initial = std::string(rest[0]);
      return true;
    }
    const std::optional<int> percent = Number(rest[0]);
    if (!percent) {
      error_ = "Expected a number for token 4 of --gauge, found \"" + std::string(rest[0]) + "\".";
      return false;
    }
    options.percent = *percent;
    return true;
  }

  bool TakeItems(const BoxSpelling& box, std::span<const std::string_view> rest,
                 BoxOptions& options) {
    const auto per_item = static_cast<size_t>(box.item_arguments);
    if (rest.empty() || rest.size() % per_item != 0) {
      error_ = "Expected " + std::string(per_item == 2 ? "TAG ITEM" : "TAG ITEM STATUS") +
               " for each item of " + std::string(box.option) + ", found " +
               std::to_string(rest.size()) + " arguments.";
      return false;
    }
    for (size_t i = 0; i < rest.size(); i += per_item) {
      BoxItem item{.tag = std::string(rest[i]), .text = ExpandLineBreaks(rest[i + 1])};
      item.on = per_item == 3 && IsOn(rest[i + 2]);
      options.items.push_back(std::move(item));
    }
    return true;
  }

  std::span<const std::string> args_;
  size_t at_ = 0;
  std::string error_;
};

}  // namespace

ParsedCommandLine ParseCommandLine(std::span<const std::string> args) {
  return Parser(args).Parse();
}

std::string ExpandLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string UsageText() {
  return R"(Usage: textwin-box [OPTION]... BOX
Dialog boxes for shell scripts, in the look of a PC's text screen.

Boxes:
  --msgbox      TEXT HEIGHT WIDTH
  --yesno       TEXT HEIGHT WIDTH
  --menu        TEXT HEIGHT WIDTH MENU-HEIGHT TAG ITEM...
  --inputbox    TEXT HEIGHT WIDTH [INIT]
  --passwordbox TEXT HEIGHT WIDTH [INIT]
  --checklist   TEXT HEIGHT WIDTH LIST-HEIGHT TAG ITEM STATUS...
  --radiolist   TEXT HEIGHT WIDTH LIST-HEIGHT TAG ITEM STATUS...
  --gauge       TEXT HEIGHT WIDTH [PERCENT]
A HEIGHT, WIDTH or LIST-HEIGHT of 0 fits the box to its contents; "\n" in a text breaks a line.

Options:
  --title TITLE           --backtitle TITLE
  --yes-label LABEL       --no-label LABEL       (or --yes-button, --no-button)
  --ok-label LABEL        --cancel-label LABEL   (or --ok-button, --cancel-button)
  --defaultno             --default-item TAG     --insecure
  --stdout                --stderr               --output-fd FD
  --help                  --version

The answer (a tag, the checked tags, the text typed) goes to standard error, unless --stdout
or --output-fd says otherwise. Exit status: 0 OK or Yes, 1 Cancel or No, 255 Escape or an
error.
)";
}

}  // namespace app
