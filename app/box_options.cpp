/*
 * Turns the arguments into BoxOptions and an action, and builds the usage text from the same box
 * kinds. Parser moves through the arguments with at_, the index of the next unread one. Parse
 * tells help, version and box options from the rest; TakeBox fills a box's slots and hands its
 * items to TakeGroups; TakeCommon takes the other options, which may stand before or after the
 * box. A step that fails leaves its message in error_ and returns false, and Failed then chooses
 * between that message and the plain usage.
 */
#include "app/box_options.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <string>
#include <system_error>

namespace app {
namespace {

// The options that take a string, and where it goes. whiptail's button spellings are aliases.
struct StringOption {
  std::string_view option;
  std::optional<std::string> BoxOptions::*label;  // or, when null, one of the strings below
  // Each row sets exactly one of label and text: TakeCommon writes through text without a test
  // once label is null. The label fields are optional strings, so a label given as empty differs
  // from one not given.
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

// Takes the whole word or nothing: 12 and -1 are numbers, while 12x, +5, an empty word and a value
// too large for an int are not.
std::optional<int> Number(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) {
    return std::nullopt;
  }
  return value;
}

// Takes "on" in any mix of case. Every other word, such as off, 1 or yes, leaves the item off
// without an error.
bool IsOn(std::string_view status) {
  if (status.size() != 2) {
    return false;
  }
  return (status[0] == 'o' || status[0] == 'O') && (status[1] == 'n' || status[1] == 'N');
}

std::string_view WordName(ItemWord word) {
  switch (word) {
    case ItemWord::kTag:
      return "TAG";
    case ItemWord::kText:
      return "ITEM";
    case ItemWord::kStatus:
      return "STATUS";
  }
  return "";
}

std::string GroupUsage(std::span<const ItemWord> group) {
  std::string usage;
  for (const ItemWord word : group) {
    usage += (usage.empty() ? "" : " ") + std::string(WordName(word));
  }
  return usage;
}

class Parser {
 public:
  Parser(std::span<const std::string> args, std::span<const BoxKind> kinds)
      : args_(args), kinds_(kinds) {}

  ParsedCommandLine Parse() {
    ParsedCommandLine parsed;
    parsed.action = ParsedCommandLine::Action::kRun;
    const BoxKind* box = nullptr;
    while (at_ < args_.size()) {
      const std::string& arg = args_[at_++];
      // Help and version end the parse at once, even after a complete box, and the arguments
      // behind them aren't looked at.
      if (arg == "--help") {
        return Usage();
      }
      if (arg == "--version") {
        parsed.action = ParsedCommandLine::Action::kVersion;
        return parsed;
      }
      if (const BoxKind* named = BoxNamed(arg)) {
        if (box != nullptr) {
          return Error("Expected one box option, found a second: " + arg + ".");
        }
        // Set before TakeBox runs, so that on failure Failed has a box and reports the message
        // instead of the usage.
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
    // Reached without an error but also without a box, as with no arguments or with --title X
    // alone.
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
  ParsedCommandLine Failed(const BoxKind* box) {
    // Looks ahead for a box not yet read: --bogus --msgbox hi 0 0 reports the unknown option,
    // while --bogus alone gives the usage. With a box already known the loop doesn't start.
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
        // The next word is the value whatever it looks like, so --title --help makes --help the
        // title.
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
      // at_ moves on only after the number is accepted. In --output-fd --msgbox hi 0 0, Failed
      // therefore still finds --msgbox and gives the message.
      const std::optional<int> fd = at_ < args_.size() ? Number(args_[at_]) : std::nullopt;
      if (!fd || *fd < 0) {
        error_ = "Expected a descriptor's number for --output-fd.";
        return false;
      }
      ++at_;
      options.output_fd = *fd;
      return true;
    }
    // --stdout, --stderr and --output-fd write the same field, so the last one given wins.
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
      // A word without leading dashes that no option has taken ends up here, such as x in
      // --defaultno x.
      error_ = "Expected a box option, found " + arg + ".";
      return false;
    }
    return true;
  }

  const BoxKind* BoxNamed(std::string_view option) const {
    for (const BoxKind& kind : kinds_) {
      if (kind.option == option) {
        return &kind;
      }
    }
    return nullptr;
  }

  // The box's arguments: every one up to the next that starts with "--", or the end, slot by
  // slot.
  bool TakeBox(const BoxKind& box, BoxOptions& options) {
    // Only two dashes end the list, so a size of -1 stays among the box's arguments. The views
    // point into args_, which outlives them.
    std::vector<std::string_view> own;
    while (at_ < args_.size() && !args_[at_].starts_with("--")) {
      own.push_back(args_[at_++]);
    }
    options.kind = &box;
    // A group isn't counted: --menu requires 4 arguments, TEXT to MENU-HEIGHT, and TakeGroups
    // checks the items after them.
    size_t required = 0;
    size_t single = 0;  // the slots that take one argument each
    for (const Slot& slot : box.slots) {
      if (slot.type != Slot::Type::kGroup) {
        ++single;
        required += slot.optional ? 0 : 1;
      }
    }
    if (own.size() < required) {
      std::string names;
      // Naming the first slots by index is right only while the required ones stand before the
      // optional ones.
      for (size_t i = 0; i < required; ++i) {
        names += (i == 0 ? "" : " ") + std::string(box.slots[i].name);
      }
      error_ = "Expected " + std::to_string(required) + " arguments for " +
               std::string(box.option) + " (" + names + "), found " + std::to_string(own.size()) +
               ".";
      return false;
    }
    size_t at = 0;
    for (const Slot& slot : box.slots) {
      if (slot.type == Slot::Type::kGroup) {
        // The group takes all the words left, possibly none, and ends the loop, so a slot placed
        // after it would never be filled.
        return TakeGroups(box, slot, std::span(own).subspan(at), options);
      }
      if (at == own.size()) {
        continue;  // an optional slot left off
      }
      const std::string_view word = own[at++];
      if (slot.type != Slot::Type::kNumber) {
        // Both arms become a string_view. The expanded string is a temporary that lives until the
        // assignment has copied its characters.
        options.*slot.text = slot.type == Slot::Type::kText ? ExpandLineBreaks(word) : word;
        continue;
      }
      const std::optional<int> number = Number(word);
      if (!number) {
        // at has already moved past the word and so counts from 1: in --msgbox hi x 40 the word x
        // is token 2.
        error_ = "Expected a number for token " + std::to_string(at) + " of " +
                 std::string(box.option) + ", found \"" + std::string(word) + "\".";
        return false;
      }
      options.*slot.number = *number;
    }
    // Only boxes without a group get here. --msgbox hi 0 0 5 has 4 words for 3 slots and is
    // refused.
    if (at < own.size()) {
      error_ = "Expected at most " + std::to_string(single) + " arguments for " +
               std::string(box.option) + ", found " + std::to_string(own.size()) + ".";
      return false;
    }
    return true;
  }

  bool TakeGroups(const BoxKind& box, const Slot& slot, std::span<const std::string_view> rest,
                  BoxOptions& options) {
    const size_t per_item = slot.group.size();
    // At least one item is needed, and each must be complete: 7 words for a checklist make two
    // items of 3 with 1 left over, which is an error.
    if (rest.empty() || rest.size() % per_item != 0) {
      error_ = "Expected " + GroupUsage(slot.group) + " for each item of " +
               std::string(box.option) + ", found " + std::to_string(rest.size()) + " arguments.";
      return false;
    }
    for (size_t i = 0; i < rest.size(); i += per_item) {
      BoxItem item;
      for (size_t w = 0; w < per_item; ++w) {
        const std::string_view word = rest[i + w];
        switch (slot.group[w]) {
          case ItemWord::kTag:
            item.tag = word;
            break;
          case ItemWord::kText:
            item.text = ExpandLineBreaks(word);
            break;
          case ItemWord::kStatus:
            item.on = IsOn(word);
            break;
        }
      }
      options.items.push_back(std::move(item));
    }
    return true;
  }

  // Both are views of the caller's storage. The arguments are needed only while Parse runs, but
  // the kinds must outlive the result, whose options point to one of them.
  std::span<const std::string> args_;
  std::span<const BoxKind> kinds_;
  size_t at_ = 0;
  std::string error_;
};

}  // namespace

ParsedCommandLine ParseCommandLine(std::span<const std::string> args,
                                   std::span<const BoxKind> kinds) {
  return Parser(args, kinds).Parse();
}

// The four characters a\nb become three, with a line break in the middle. A backslash before
// another character or at the end stays, and of two backslashes before an n the first stays while
// the second makes the break.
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

// For --menu this gives TEXT HEIGHT WIDTH MENU-HEIGHT TAG ITEM..., and for --inputbox TEXT HEIGHT
// WIDTH [INIT].
std::string SlotsUsage(const BoxKind& kind) {
  std::string usage;
  for (const Slot& slot : kind.slots) {
    usage += usage.empty() ? "" : " ";
    if (slot.type == Slot::Type::kGroup) {
      usage += GroupUsage(slot.group) + "...";
    } else if (slot.optional) {
      usage += "[" + std::string(slot.name) + "]";
    } else {
      usage += slot.name;
    }
  }
  return usage;
}

std::string UsageText(std::span<const BoxKind> kinds) {
  size_t widest = 0;
  for (const BoxKind& kind : kinds) {
    widest = std::max(widest, kind.option.size());
  }
  std::string boxes;
  for (const BoxKind& kind : kinds) {
    // Pads to one column past the widest option, so that the slots line up: with --passwordbox at
    // 13 characters, --msgbox at 8 gets 6 spaces.
    boxes += "  " + std::string(kind.option) + std::string(widest + 1 - kind.option.size(), ' ') +
             SlotsUsage(kind) + "\n";
  }
  return "Usage: textwin-box [OPTION]... BOX\n"
         "Dialog boxes for shell scripts, in the look of a PC's text screen.\n"
         "\n"
         "Boxes:\n" +
         boxes +
         R"(A HEIGHT, WIDTH or LIST-HEIGHT of 0 fits the box to its contents; "\n" in a text breaks a line.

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
