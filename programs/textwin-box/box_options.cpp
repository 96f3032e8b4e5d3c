/*
 * Turns a dialog or whiptail command line into a ParsedCommandLine: a box to run with its options,
 * a request for usage or version, or an error message. PersonalityOf settles first whose rules
 * apply, and ParseCommandLine then hands the words to a Parser, used once. The Parser moves an
 * index over the words, finds options in kOptionRows and boxes in the caller's BoxKind rows, and
 * fills one BoxOptions as it goes. The helpers that take arguments return false and leave their
 * message in a shared string, which the two parse loops turn into the error result. UsageText is
 * built from the same two tables, so a new row shows up in the help by itself.
 */
#include "programs/textwin-box/box_options.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>

namespace app {
namespace {

using Action = ParsedCommandLine::Action;
using Words = std::span<const std::string_view>;

// The whole word must be a decimal int: "-1" gives -1, while "12x", "+5", " 5", an empty word and
// a number too large for int all give nullopt. Callers choose between refusing that and reading it
// as 0.
std::optional<int> Number(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // from_chars stops quietly at the first character it can't use, so for "12x" it reports success
  // with stop at the "x"; comparing stop with end is what refuses such a word.
  if (text.empty() || error != std::errc() || stop != end) {
    return std::nullopt;
  }
  return value;
}

// "on" in any mix of cases is on. Every other word, such as "off", "1" or "true", counts as off
// and is no error.
bool IsOn(std::string_view status) {
  if (status.size() != 2) {
    return false;
  }
  return (status[0] == 'o' || status[0] == 'O') && (status[1] == 'n' || status[1] == 'N');
}

// The options around a box, one row each: every option of dialog's --help and of whiptail's
// manual page. Those with no meaning here are taken with their arguments and do nothing
// (docs/textwin-box.1 says which).
enum Peers : uint8_t {
  kDialogOnly = 1,  // whiptail lacks it: the whiptail personality takes it as dialog does
  kBoth = 3,        // dialog and whiptail
};
// Decides whether TakeOptionRow checks the words as numbers before the row sees them, and whether
// the usage shows TEXT or N. For a row without arguments it has no effect.
enum class Argument : uint8_t {
  kString,  // any word
  kNumber,  // a whole number
};
// A row's take runs only after TakeOptionRow has gathered the stated number of words and checked
// the numeric ones, so a take function may index its words up to that number without a check of
// its own.
struct OptionRow {
  std::string_view option;
  Peers peers;
  int arguments;  // how many words follow it
  Argument type;
  // A plain function pointer, so the lambdas in the table must capture nothing; whatever they
  // change has to be reached through the options passed in.
  void (*take)(BoxOptions& options, Words words);
};

// An option that does nothing still needs its right argument count in the table: "--aspect 9" must
// use up the 9, or it would be read next as a word of its own.
void Nothing(BoxOptions& /*options*/, Words /*words*/) {}

// The fallback to 0 only satisfies the type for kNumber rows, since their words have passed Number
// before take is called.
int NumberOf(std::string_view word) {
  return Number(word).value_or(0);
}

// whiptail's "--fb" and the other spellings of one option are rows of their own.
constexpr OptionRow kOptionRows[] = {
    // Where the box is and what it says around its text.
    {"--title", kBoth, 1, Argument::kString,
     [](BoxOptions& o, Words w) { o.title = std::string(w[0]); }},
    {"--backtitle", kBoth, 1, Argument::kString,
     [](BoxOptions& o, Words w) { o.back_title = std::string(w[0]); }},
    {"--yes-label", kDialogOnly, 1, Argument::kString,
     [](BoxOptions& o, Words w) { o.yes_label = std::string(w[0]); }},
    {"--yes-button", kBoth, 1, Argument::kString,
     [](BoxOptions& o, Words w) { o.yes_label = std::string(w[0]); }},
    {"--no-label", kDialogOnly, 1, Argument::kString,
     [](BoxOptions& o, Words w) { o.no_label = std::string(w[0]); }},
    {"--no-button", kBoth, 1, Argument::kString,
     [](BoxOptions& o, Words w) { o.no_label = std::string(w[0]); }},
    {"--ok-label", kDialogOnly, 1, Argument::kString,
     [](BoxOptions& o, Words w) { o.ok_label = std::string(w[0]); }},
    {"--ok-button", kBoth, 1, Argument::kString,
     [](BoxOptions& o, Words w) { o.ok_label = std::string(w[0]); }},
    {"--cancel-label", kDialogOnly, 1, Argument::kString,
     [](BoxOptions& o, Words w) { o.cancel_label = std::string(w[0]); }},
    {"--cancel-button", kBoth, 1, Argument::kString,
     [](BoxOptions& o, Words w) { o.cancel_label = std::string(w[0]); }},
    {"--exit-label", kDialogOnly, 1, Argument::kString,
     [](BoxOptions& o, Words w) { o.ok_label = std::string(w[0]); }},
    {"--default-item", kBoth, 1, Argument::kString,
     [](BoxOptions& o, Words w) { o.default_item = std::string(w[0]); }},
    {"--default-button", kDialogOnly, 1, Argument::kString,
     [](BoxOptions& o, Words w) { o.default_no = w[0] == "no" || w[0] == "cancel"; }},
    {"--defaultno", kBoth, 0, Argument::kString,
     [](BoxOptions& o, Words /*w*/) { o.default_no = true; }},
    {"--insecure", kDialogOnly, 0, Argument::kString,
     [](BoxOptions& o, Words /*w*/) { o.insecure = true; }},
    {"--no-cancel", kDialogOnly, 0, Argument::kString,
     [](BoxOptions& o, Words /*w*/) { o.no_cancel = true; }},
    {"--nocancel", kBoth, 0, Argument::kString,
     [](BoxOptions& o, Words /*w*/) { o.no_cancel = true; }},
    {"--no-mouse", kDialogOnly, 0, Argument::kString,
     [](BoxOptions& o, Words /*w*/) { o.mouse = false; }},
    {"--no-animation", kDialogOnly, 0, Argument::kString,
     [](BoxOptions& o, Words /*w*/) { o.animation = false; }},
    // A list's items and the answer.
    {"--no-items", kDialogOnly, 0, Argument::kString,
     [](BoxOptions& o, Words /*w*/) { o.no_items = true; }},
    {"--item-help", kDialogOnly, 0, Argument::kString,
     [](BoxOptions& o, Words /*w*/) { o.item_help = true; }},
    {"--separate-output", kBoth, 0, Argument::kString,
     [](BoxOptions& o, Words /*w*/) { o.separate_output = true; }},
    {"--quoted", kDialogOnly, 0, Argument::kString, Nothing},  // the tags are quoted anyway
    {"--single-quoted", kDialogOnly, 0, Argument::kString,
     [](BoxOptions& o, Words /*w*/) { o.single_quoted = true; }},
    {"--output-separator", kDialogOnly, 1, Argument::kString,
     [](BoxOptions& o, Words w) { o.output_separator = std::string(w[0]); }},
    {"--stdout", kDialogOnly, 0, Argument::kString,
     [](BoxOptions& o, Words /*w*/) { o.output_fd = 1; }},
    {"--stderr", kDialogOnly, 0, Argument::kString,
     [](BoxOptions& o, Words /*w*/) { o.output_fd = 2; }},
    {"--output-fd", kBoth, 1, Argument::kNumber,
     [](BoxOptions& o, Words w) { o.output_fd = NumberOf(w[0]); }},
    // Time.
    {"--sleep", kDialogOnly, 1, Argument::kNumber,
     [](BoxOptions& o, Words w) { o.sleep_seconds = std::max(0, NumberOf(w[0])); }},
    {"--timeout", kDialogOnly, 1, Argument::kNumber,
     [](BoxOptions& o, Words w) { o.timeout_seconds = std::max(0, NumberOf(w[0])); }},
    // What is printed besides the box.
    {"--print-size", kDialogOnly, 0, Argument::kString,
     [](BoxOptions& o, Words /*w*/) { o.print_size = true; }},
    {"--print-maxsize", kDialogOnly, 0, Argument::kString,
     [](BoxOptions& o, Words /*w*/) { o.print_maxsize = true; }},
    {"--print-version", kDialogOnly, 0, Argument::kString,
     [](BoxOptions& o, Words /*w*/) { o.print_version = true; }},
    // Taken, with no meaning here: the look and the text are the PC's own, the keys come from
    // the terminal, and there is one box a run.
    {"--clear", kBoth, 0, Argument::kString, Nothing},
    {"--fb", kBoth, 0, Argument::kString, Nothing},
    {"--fullbuttons", kBoth, 0, Argument::kString, Nothing},
    {"--noitem", kBoth, 0, Argument::kString, Nothing},
    {"--notags", kBoth, 0, Argument::kString, Nothing},
    {"--no-tags", kDialogOnly, 0, Argument::kString, Nothing},
    {"--scrolltext", kBoth, 0, Argument::kString,
     [](BoxOptions& o, Words /*w*/) { o.scroll_text = true; }},
    {"--topleft", kBoth, 0, Argument::kString, Nothing},
    {"--ascii-lines", kDialogOnly, 0, Argument::kString, Nothing},
    {"--aspect", kDialogOnly, 1, Argument::kNumber, Nothing},
    {"--beep", kDialogOnly, 0, Argument::kString, Nothing},
    {"--beep-after", kDialogOnly, 0, Argument::kString, Nothing},
    {"--begin", kDialogOnly, 2, Argument::kNumber, Nothing},
    {"--colors", kDialogOnly, 0, Argument::kString, Nothing},
    {"--column-separator", kDialogOnly, 1, Argument::kString, Nothing},
    {"--cr-wrap", kDialogOnly, 0, Argument::kString,
     [](BoxOptions& o, Words /*w*/) { o.cr_wrap = true; }},
    {"--create-rc", kDialogOnly, 1, Argument::kString, Nothing},
    {"--cursor-off-label", kDialogOnly, 0, Argument::kString, Nothing},
    {"--date-format", kDialogOnly, 1, Argument::kString, Nothing},
    {"--erase-on-exit", kDialogOnly, 0, Argument::kString, Nothing},
    {"--extra-button", kDialogOnly, 0, Argument::kString, Nothing},
    {"--extra-label", kDialogOnly, 1, Argument::kString, Nothing},
    {"--help-button", kDialogOnly, 0, Argument::kString, Nothing},
    {"--help-label", kDialogOnly, 1, Argument::kString, Nothing},
    {"--help-status", kDialogOnly, 0, Argument::kString, Nothing},
    {"--help-tags", kDialogOnly, 0, Argument::kString, Nothing},
    {"--hfile", kDialogOnly, 1, Argument::kString, Nothing},
    {"--hline", kDialogOnly, 1, Argument::kString, Nothing},
    {"--ignore", kDialogOnly, 0, Argument::kString, Nothing},
    {"--input-fd", kDialogOnly, 1, Argument::kNumber, Nothing},
    {"--keep-tite", kDialogOnly, 0, Argument::kString, Nothing},
    {"--keep-window", kDialogOnly, 0, Argument::kString, Nothing},
    {"--last-key", kDialogOnly, 0, Argument::kString, Nothing},
    {"--max-input", kDialogOnly, 1, Argument::kNumber, Nothing},
    {"--no-collapse", kDialogOnly, 0, Argument::kString,
     [](BoxOptions& o, Words /*w*/) { o.no_collapse = true; }},
    {"--no-hot-list", kDialogOnly, 0, Argument::kString, Nothing},
    {"--no-kill", kDialogOnly, 0, Argument::kString, Nothing},
    {"--no-lines", kDialogOnly, 0, Argument::kString, Nothing},
    {"--no-nl-expand", kDialogOnly, 0, Argument::kString, Nothing},
    {"--no-ok", kDialogOnly, 0, Argument::kString, Nothing},
    {"--nook", kDialogOnly, 0, Argument::kString, Nothing},
    {"--no-shadow", kDialogOnly, 0, Argument::kString, Nothing},
    {"--print-text-only", kDialogOnly, 3, Argument::kString, Nothing},
    {"--print-text-size", kDialogOnly, 3, Argument::kString, Nothing},
    {"--reorder", kDialogOnly, 0, Argument::kString, Nothing},
    {"--scrollbar", kDialogOnly, 0, Argument::kString, Nothing},
    {"--separate-widget", kDialogOnly, 1, Argument::kString, Nothing},
    {"--size-err", kDialogOnly, 0, Argument::kString, Nothing},
    {"--tab-correct", kDialogOnly, 0, Argument::kString, Nothing},
    {"--tab-len", kDialogOnly, 1, Argument::kNumber,
     [](BoxOptions& o, Words w) { o.tab_len = std::max(1, NumberOf(w[0])); }},
    {"--time-format", kDialogOnly, 1, Argument::kString, Nothing},
    {"--trace", kDialogOnly, 1, Argument::kString, Nothing},
    {"--trim", kDialogOnly, 0, Argument::kString, Nothing},
    {"--visit-items", kDialogOnly, 0, Argument::kString, Nothing},
    {"--week-start", kDialogOnly, 1, Argument::kString, Nothing},
};

// dialog's boxes that textwin-box does not have: refused with a message, never the usage in
// place of an answer.
constexpr std::string_view kLackedBoxes[] = {
    "--buildlist",  "--dselect",     "--editbox", "--fselect",   "--inputmenu",  "--prgbox",
    "--programbox", "--progressbox", "--tailbox", "--tailboxbg", "--and-widget",
};

// A box's text as dialog reads it. A text that breaks its lines with "\n" is taken as laid out
// by its writer: each line feed in it is a blank (unless --cr-wrap), the blanks at the start of
// each line it breaks go, and its runs of blanks stay. Any other text is wrapped as it comes:
// its line feeds break lines, and tabs and runs of blanks are one blank (unless --no-collapse).
std::string DialogText(std::string_view text, const BoxOptions& options) {
  // Looks for the two characters backslash and n, not for a real line feed. One such pair anywhere
  // switches the whole text to the laid-out rules.
  const bool laid_out = text.find("\\n") != std::string_view::npos;
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    if (laid_out) {
      if (ch == '\n' && !options.cr_wrap) {
        ch = ' ';
      }
    } else if (!options.no_collapse) {
      if (ch == '\t') {
        ch = ' ';
      }
      // A tab has become a blank just above, so a blank followed by a tab shrinks to one blank
      // too. The text's first blank stays, as does one right after a line feed, because only a
      // preceding blank drops it.
      if (ch == ' ' && !out.empty() && out.back() == ' ') {
        continue;
      }
    }
    out += ch;
  }
  // The expansion has to come after the loop above. Done earlier, the breaks it makes would be
  // taken for the writer's own line feeds and turned into blanks.
  std::string expanded = ExpandLineBreaks(out);
  if (!laid_out) {
    return expanded;
  }
  std::string trimmed;
  trimmed.reserve(expanded.size());
  // Starts false so that blanks at the very start of the text stay. For example, "  a\n   b"
  // becomes "  a", a line break and "b".
  bool line_start = false;
  for (const char ch : expanded) {
    // Skipping leaves line_start set, so the whole run of blanks goes. Only blanks count: a tab
    // ends the run and is kept.
    if (line_start && ch == ' ') {
      continue;
    }
    line_start = ch == '\n';
    trimmed += ch;
  }
  return trimmed;
}

// The name must match exactly, with no abbreviations. The pointer is into the constant table, so
// it stays good for the whole run; nullptr means there is no such option.
const OptionRow* OptionNamed(std::string_view option) {
  for (const OptionRow& row : kOptionRows) {
    if (row.option == option) {
      return &row;
    }
  }
  return nullptr;
}

bool IsLackedBox(std::string_view option) {
  return std::find(std::begin(kLackedBoxes), std::end(kLackedBoxes), option) !=
         std::end(kLackedBoxes);
}

// The names stand in usage lines and error messages only, so several words may share one: both
// rows are Y and both columns are X. The empty string after the switch is for a value outside the
// enumeration.
std::string_view WordName(ItemWord word) {
  switch (word) {
    case ItemWord::kTag:
      return "TAG";
    case ItemWord::kText:
      return "ITEM";
    case ItemWord::kStatus:
      return "STATUS";
    case ItemWord::kHelp:
      return "HELP";
    case ItemWord::kDepth:
      return "DEPTH";
    case ItemWord::kLabel:
      return "LABEL";
    case ItemWord::kLabelRow:
    case ItemWord::kFieldRow:
      return "Y";
    case ItemWord::kLabelCol:
    case ItemWord::kFieldCol:
      return "X";
    case ItemWord::kFieldText:
      return "ITEM";
    case ItemWord::kFieldLength:
      return "FLEN";
    case ItemWord::kInputLength:
      return "ILEN";
    case ItemWord::kFieldType:
      return "ITYPE";
  }
  return "";
}

// Joins the names with single blanks; tag, text and status give "TAG ITEM STATUS".
std::string GroupUsage(std::span<const ItemWord> group) {
  std::string usage;
  for (const ItemWord word : group) {
    usage += (usage.empty() ? "" : " ") + std::string(WordName(word));
  }
  return usage;
}

// The words of one group as the options make it: dialog's --no-items leaves ITEM out,
// --item-help adds HELP.
std::vector<ItemWord> GroupWords(const Slot& slot, const BoxOptions& options) {
  // The order matters, as TakeGroups matches words to it by position. A group of tag, text and
  // status with both --no-items and --item-help becomes tag, status, help: the help word always
  // comes last.
  std::vector<ItemWord> words;
  for (const ItemWord word : slot.group) {
    if (word == ItemWord::kText && options.no_items) {
      continue;
    }
    words.push_back(word);
  }
  if (options.item_help) {
    words.push_back(ItemWord::kHelp);
  }
  return words;
}

// Good for one Parse call: at_ only moves forward and Run moves the options out. It copies neither
// the words nor the box rows, so both must outlive it, and the rows must outlive the result as
// well, since the options keep a pointer to the chosen one.
class Parser {
 public:
  Parser(std::span<const std::string_view> args, Personality personality,
         std::span<const BoxKind> kinds)
      : args_(args), kinds_(kinds), whiptail_(personality == Personality::kWhiptail) {
    options_.personality = personality;
  }

  ParsedCommandLine Parse() { return whiptail_ ? ParseAsWhiptail() : ParseAsDialog(); }

 private:
  // dialog's way: from left to right, each box option followed by its arguments; "--" before
  // a box's arguments (or among them) makes the rest of them words, whatever they start with.
  ParsedCommandLine ParseAsDialog() {
    const BoxKind* box = nullptr;
    while (at_ < args_.size()) {
      // at_ already points past arg when it is handled, so the helpers called below find the
      // option's own arguments at at_.
      const std::string_view arg = args_[at_++];
      // Outside a box's arguments the mark has no effect: in "-- --title A" the second word is
      // still read as an option. DialogWords deals with a "--" that follows a box option.
      if (arg == "--") {
        continue;
      }
      if (arg == "--help") {
        return Ended(Action::kUsage);
      }
      if (arg == "--version") {
        return Ended(Action::kVersion);
      }
      if (IsPersonalityOption(arg)) {
        continue;
      }
      // Asked before the option table, so that these boxes get a message of their own and not
      // "Unknown option".
      if (IsLackedBox(arg)) {
        return Error(std::string(arg) + " is a box textwin-box does not have.", false);
      }
      if (const BoxKind* named = BoxNamed(arg)) {
        if (box != nullptr) {
          return Error("Expected one box option, found a second: " + std::string(arg) + ".", false);
        }
        box = named;
        // The box's words are read here, with the options seen so far. --no-collapse, --cr-wrap,
        // --no-items and --item-help therefore affect a box only when they stand before it; an
        // option such as --title may come after it as well.
        if (!TakeBox(*box, DialogWords(*box))) {
          return Error(error_, false);
        }
        continue;
      }
      if (!TakeOption(arg)) {
        // A command line without a box is only the usage, as with dialog.
        return box != nullptr || BoxFollows()
                   ? Error(error_ + "\nUse --help to list options.", false)
                   : Ended(Action::kUsage);
      }
    }
    // --print-version and --print-maxsize have something to print without a box, so either one is
    // enough for a run. The options then go out with no box chosen by the parser.
    if (box == nullptr && !options_.print_version && !options_.print_maxsize) {
      return Ended(Action::kUsage);
    }
    return Run();
  }

  // whiptail's way: options anywhere up to "--" (an option's argument after it, or after an
  // "="), every other word an argument of the box; a word past those the box takes is left.
  // An option neither program has ends the run with 1, as whiptail's own refusal does; any
  // other fault is the usage on standard error and 255.
  ParsedCommandLine ParseAsWhiptail() {
    const BoxKind* box = nullptr;
    std::vector<std::string_view> words;
    words.reserve(args_.size());
    bool only_words = false;
    while (at_ < args_.size()) {
      std::string_view arg = args_[at_++];
      // A lone "-" is a word, but anything else that starts with "-" is tried as an option. A size
      // of -1 must therefore come after a "--", or it is refused as unknown.
      if (only_words || !arg.starts_with("-") || arg == "-") {
        words.push_back(arg);
        continue;
      }
      if (arg == "--") {
        only_words = true;
        continue;
      }
      if (arg == "--help" || arg == "-h") {
        return Ended(Action::kUsage);
      }
      if (arg == "--version" || arg == "-v") {
        return Ended(Action::kVersion);
      }
      if (IsPersonalityOption(arg)) {
        continue;
      }
      if (IsLackedBox(arg)) {
        return Error(std::string(arg) + " is a box textwin-box does not have.", false);
      }
      if (const BoxKind* named = BoxNamed(arg)) {
        if (box != nullptr) {
          return Error("Expected one box option, found a second: " + std::string(arg) + ".", true);
        }
        // Only noted for now. The box's arguments may be scattered among the options, so TakeBox
        // waits until the whole line has been read, and options on either side of the box count
        // for it.
        box = named;
        continue;
      }
      std::optional<std::string_view> attached;
      // Cuts at the first "=": "--title=a=b" becomes the option "--title" with "a=b" attached, and
      // "--title=" attaches an empty argument, which still counts as one.
      if (const size_t equals = arg.find('='); equals != std::string_view::npos) {
        attached = arg.substr(equals + 1);
        arg = arg.substr(0, equals);
      }
      const OptionRow* row = OptionNamed(arg);
      if (row == nullptr) {
        ParsedCommandLine refused = Error(std::string(arg) + ": unknown option", false);
        // Replaces the status that Error leaves, so that a caller can tell an unknown option from
        // the other faults.
        refused.status = 1;
        return refused;
      }
      if (!TakeOptionRow(*row, arg, attached)) {
        return Error(error_, true);
      }
    }
    if (box == nullptr) {
      if (options_.print_version || options_.print_maxsize) {
        return Run();
      }
      return Error("Expected a box option.", true);
    }
    // The true lets surplus words pass, for a box without groups: with three slots and four words,
    // the fourth is ignored.
    if (!TakeBox(*box, words, true)) {
      return Error(error_, true);
    }
    return Run();
  }

  // Moves the options out, so it has to be the parser's last step.
  ParsedCommandLine Run() {
    ParsedCommandLine parsed;
    parsed.action = Action::kRun;
    parsed.options = std::move(options_);
    parsed.status = 0;
    return parsed;
  }
  static ParsedCommandLine Ended(Action action) {
    ParsedCommandLine ended;
    ended.action = action;
    ended.status = 0;
    return ended;
  }
  // Sets the message and whether the usage goes with it; the action and the status stay as a new
  // ParsedCommandLine has them.
  static ParsedCommandLine Error(std::string message, bool with_usage) {
    ParsedCommandLine error;
    error.error = std::move(message);
    error.with_usage = with_usage;
    return error;
  }

  // Has a side effect: it also steps over the option's value. By now the personality is fixed, so
  // the value is not looked at, and an option that ends the line without one is simply passed
  // over.
  bool IsPersonalityOption(std::string_view arg) {
    if (arg != "--personality") {
      return false;
    }
    if (at_ < args_.size()) {
      ++at_;  // read by PersonalityOf
    }
    return true;
  }

  // Whether a box option follows the argument being read.
  bool BoxFollows() const {
    // Only looks ahead, leaving at_ alone. Boxes that are refused count too: "--foo" alone gives
    // the usage, but "--foo --tailbox x" gives the error about --foo, since a box was clearly
    // wanted.
    for (size_t i = at_; i < args_.size(); ++i) {
      if (BoxNamed(args_[i]) != nullptr || IsLackedBox(args_[i])) {
        return true;
      }
    }
    return false;
  }

  // Returns a pointer into the caller's rows, or nullptr when the word names no box.
  const BoxKind* BoxNamed(std::string_view option) const {
    for (const BoxKind& kind : kinds_) {
      if (kind.option == option) {
        return &kind;
      }
    }
    return nullptr;
  }

  // An option of the table with its arguments, from the command line (or attached after
  // "=").
  bool TakeOption(std::string_view arg) {
    const OptionRow* row = OptionNamed(arg);
    if (row == nullptr) {
      // A word without "--" is most likely a stray argument, so the message says a box option was
      // expected there instead of calling the word an unknown option.
      error_ = (arg.starts_with("--") ? "Unknown option " : "Expected a box option, found ") +
               std::string(arg) + ".";
      return false;
    }
    return TakeOptionRow(*row, arg, std::nullopt);
  }

  bool TakeOptionRow(const OptionRow& row, std::string_view arg,
                     std::optional<std::string_view> attached) {
    std::vector<std::string_view> words;
    // An attached value counts as the first argument, and any more the row needs come from the
    // following words. A row that takes no arguments ignores it.
    if (attached) {
      words.push_back(*attached);
    }
    // The next words are taken whatever they start with: in "--title --msgbox" the title is
    // "--msgbox", and no box has been named.
    while (static_cast<int>(words.size()) < row.arguments && at_ < args_.size()) {
      words.emplace_back(args_[at_++]);
    }
    if (static_cast<int>(words.size()) < row.arguments) {
      error_ = std::string(row.type == Argument::kNumber ? "Expected a number for "
                                                         : "Expected a string-parameter for ") +
               std::string(arg) + ".";
      return false;
    }
    // All the words are checked before take is called, so a refused option leaves options_
    // unchanged.
    if (row.type == Argument::kNumber) {
      for (const std::string_view word : words) {
        if (!Number(word)) {
          error_ = "Expected a number for " + std::string(arg) + ", found \"" + std::string(word) +
                   "\".";
          return false;
        }
      }
    }
    // Number accepts a minus sign, and a descriptor can't be negative. The index is good because
    // this row takes one argument and the count was checked above.
    if (row.option == "--output-fd" && NumberOf(words[0]) < 0) {
      error_ = "Expected a descriptor's number for --output-fd.";
      return false;
    }
    row.take(options_, words);
    return true;
  }

  // The words after a box option that are its arguments, dialog's way: every one up to the
  // next that starts with "--", or the end; after a "--", as many as the box takes, whatever
  // they start with.
  std::vector<std::string_view> DialogWords(const BoxKind& box) {
    // Counts what the box can take, which matters only after a "--": there the leading "--" of a
    // word no longer marks the end, so a count has to.
    size_t single = 0;
    bool group = false;
    for (const Slot& slot : box.slots) {
      if (slot.type == Slot::Type::kGroup) {
        group = true;
      } else {
        ++single;
      }
    }
    std::vector<std::string_view> own;
    own.reserve(args_.size() - at_);  // at most the rest: a long list's words grow it no more
    bool literal = false;
    while (at_ < args_.size()) {
      const std::string_view word = args_[at_];
      // With three single slots, "-- --a 0 0 --clear" gives the words "--a", "0" and "0", and
      // "--clear" is again read as an option. A box with a group has no upper count, so it takes
      // everything to the end.
      if (literal && !group && own.size() >= single) {
        break;
      }
      // Only the first "--" is a mark and is dropped; a second one is an ordinary word.
      if (!literal && word == "--") {
        literal = true;
        ++at_;
        continue;
      }
      // Two dashes are needed to end the words, so -1 passes as a size. at_ stays on the word that
      // ended them, for ParseAsDialog to read next.
      if (!literal && word.starts_with("--")) {
        break;
      }
      own.push_back(word);
      ++at_;
    }
    return own;
  }

  // The box's arguments, slot by slot. extra_left: words past those the box takes are left
  // (whiptail), else refused.
  bool TakeBox(const BoxKind& box, const std::vector<std::string_view>& own,
               bool extra_left = false) {
    options_.kind = &box;
    size_t required = 0;
    size_t single = 0;  // the slots that take one argument each
    for (const Slot& slot : box.slots) {
      if (slot.type != Slot::Type::kGroup) {
        ++single;
        required += slot.optional ? 0 : 1;
      }
    }
    // The message names the first slots of the row, as many as are required, so a row must list
    // its required slots before its optional ones. A group is not counted here; TakeGroups checks
    // it.
    if (own.size() < required) {
      std::string names;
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
      // A group takes all the words left and ends the loop, so it must be the row's last slot. A
      // group that is not optional goes to TakeGroups even with no words left, and is refused
      // there.
      if (slot.type == Slot::Type::kGroup) {
        if (at == own.size() && slot.optional) {
          return true;  // no groups, where the box may have none
        }
        return TakeGroups(box, slot, std::span(own).subspan(at));
      }
      if (at == own.size()) {
        continue;  // an optional slot left off
      }
      const std::string_view word = own[at++];
      if (slot.type != Slot::Type::kNumber) {
        // slot.text and slot.number are pointers to members of BoxOptions, so the row itself says
        // which field a word fills. Only a kText slot has its "\n" expanded; other words are
        // stored exactly as given.
        if (slot.type != Slot::Type::kText) {
          options_.*slot.text = word;
        } else {
          // whiptail's text gets its line breaks and nothing else, while dialog's also goes
          // through the rules for blanks and line feeds.
          options_.*slot.text = whiptail_ ? ExpandLineBreaks(word) : DialogText(word, options_);
        }
        continue;
      }
      const std::optional<int> number = Number(word);
      if (!number) {
        // at was stepped past the word when it was read, so it counts from 1 here: a bad second
        // argument is reported as token 2.
        error_ = "Expected a number for token " + std::to_string(at) + " of " +
                 std::string(box.option) + ", found \"" + std::string(word) + "\".";
        return false;
      }
      options_.*slot.number = *number;
    }
    // Reached only by boxes without a group, since a group returns from inside the loop.
    if (at < own.size() && !extra_left) {
      error_ = "Expected at most " + std::to_string(single) + " arguments for " +
               std::string(box.option) + ", found " + std::to_string(own.size()) + ".";
      return false;
    }
    return true;
  }

  bool TakeGroups(const BoxKind& box, const Slot& slot, std::span<const std::string_view> rest) {
    // whiptail's --noitem only hides the items: they are still given.
    BoxOptions as_given = options_;
    // Changed in a copy, because only the splitting of the words depends on it; options_ keeps the
    // flag as it was given.
    as_given.no_items = options_.no_items && !whiptail_;
    const std::vector<ItemWord> group = GroupWords(slot, as_given);
    const size_t per_item = group.size();
    // The words must make whole groups. With tag, text and status, 6 words are two items, and 7
    // are refused before any item is stored.
    if (rest.empty() || rest.size() % per_item != 0) {
      error_ = "Expected " + GroupUsage(group) + " for each item of " + std::string(box.option) +
               ", found " + std::to_string(rest.size()) + " arguments.";
      return false;
    }
    options_.items.reserve(rest.size() / per_item);
    for (size_t i = 0; i < rest.size(); i += per_item) {
      BoxItem item;
      BoxFormField field;
      // Set once the group turns out to hold a label; it decides below which list the finished
      // group goes to.
      bool form_field = false;
      // A form's numbers as dialog reads them: a word that is no number is 0.
      const auto number = [](std::string_view word) { return Number(word).value_or(0); };
      for (size_t w = 0; w < per_item; ++w) {
        const std::string_view word = rest[i + w];
        switch (group[w]) {
          case ItemWord::kTag:
            item.tag = word;
            break;
          // Kept as given, with "\n" still two characters; BoxItems makes the line breaks when the
          // item is read.
          case ItemWord::kText:
            item.text = word;
            break;
          case ItemWord::kStatus:
            item.on = IsOn(word);
            break;
          // The word is counted so that the groups stay in step, but its text is not kept.
          case ItemWord::kHelp:
            break;
          // Depths go to a list of their own, one for each group, so the depth at an index belongs
          // to the item at the same index.
          case ItemWord::kDepth:
            // A word that is no number is depth 0, as dialog reads it; above 0 at least.
            options_.item_depths.push_back(std::max(0, Number(word).value_or(0)));
            break;
          case ItemWord::kLabel:
            form_field = true;
            field.label = word;
            break;
          case ItemWord::kLabelRow:
            field.label_row = number(word);
            break;
          case ItemWord::kLabelCol:
            field.label_col = number(word);
            break;
          case ItemWord::kFieldText:
            field.text = word;
            break;
          case ItemWord::kFieldRow:
            field.row = number(word);
            break;
          case ItemWord::kFieldCol:
            field.col = number(word);
            break;
          case ItemWord::kFieldLength:
            field.field_length = number(word);
            break;
          case ItemWord::kInputLength:
            field.input_length = number(word);
            break;
          case ItemWord::kFieldType:
            field.type = number(word);
            break;
        }
      }
      // A form's groups fill form_fields and leave items empty. The field can be moved from, as
      // each group starts with a new one.
      if (form_field) {
        options_.form_fields.push_back(std::move(field));
        continue;
      }
      options_.items.push_back(item);
    }
    return true;
  }

  std::span<const std::string_view> args_;
  std::span<const BoxKind> kinds_;
  bool whiptail_;
  BoxOptions options_;
  // The next word to read. Whoever uses a word steps past it, and nothing steps back.
  size_t at_ = 0;
  // Set by a Take function just before it returns false, and meaningful only then.
  std::string error_;
};

}  // namespace

// The first source that gives a known name wins: --personality, then the variable, then the
// program's name. An unknown name is no error but falls through to the next source, and dialog is
// the answer when none fits.
Personality PersonalityOf(std::string_view program, const char* personality_variable,
                          std::span<const std::string_view> args) {
  const auto named = [](std::string_view name) -> std::optional<Personality> {
    if (name == "whiptail") {
      return Personality::kWhiptail;
    }
    if (name == "dialog") {
      return Personality::kDialog;
    }
    return std::nullopt;
  };
  // The bound leaves out the last word, so args[i + 1] always exists and a --personality without a
  // value is passed over.
  for (size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == "--") {
      break;
    }
    if (args[i] == "--personality") {
      if (const std::optional<Personality> chosen = named(args[i + 1])) {
        return *chosen;
      }
    }
  }
  if (personality_variable != nullptr) {
    if (const std::optional<Personality> chosen = named(personality_variable)) {
      return *chosen;
    }
  }
  // Only the part after the last slash counts: "/usr/bin/whiptail" gives whiptail, and
  // "textwin-box" gives dialog.
  const size_t slash = program.rfind('/');
  const std::string_view base =
      slash == std::string_view::npos ? program : program.substr(slash + 1);
  return base == "whiptail" ? Personality::kWhiptail : Personality::kDialog;
}

ParsedCommandLine ParseCommandLine(std::span<const std::string_view> args, Personality personality,
                                   std::span<const BoxKind> kinds) {
  return Parser(args, personality, kinds).Parse();
}

ParsedCommandLine ParseCommandLine(std::span<const std::string> args, Personality personality,
                                   std::span<const BoxKind> kinds) {
  // The vector of views lasts only for this call, but the views point into the caller's strings.
  // Those strings must outlive whatever in the result still refers to them.
  const std::vector<std::string_view> views(args.begin(), args.end());
  return ParseCommandLine(views, personality, kinds);
}

// Splits much as a shell does, without expanding anything: --title "My box" a"b c"d gives the
// three words --title, My box and ab cd.
std::vector<std::string> ArgumentsOfFile(std::string_view text) {
  std::vector<std::string> words;
  size_t at = 0;
  const auto blank = [](char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r'; };
  while (at < text.size()) {
    while (at < text.size() && blank(text[at])) {
      ++at;
    }
    // Blanks at the end of the text would otherwise add an empty last word.
    if (at == text.size()) {
      break;
    }
    std::string word;
    char quote = 0;
    // Inside quotes blanks belong to the word, line feeds included. A quote that is never closed
    // runs to the end of the text and is no error.
    for (; at < text.size() && (quote != 0 || !blank(text[at])); ++at) {
      const char ch = text[at];
      // Outside single quotes a backslash goes and the next character is taken as it is. A "\n"
      // meant for a box's text therefore keeps its backslash only in single quotes or when written
      // with two backslashes. A backslash that ends the text stays.
      if (ch == '\\' && quote != '\'' && at + 1 < text.size()) {
        word += text[++at];
      } else if (quote == 0 && (ch == '"' || ch == '\'')) {
        quote = ch;
      } else if (ch == quote) {
        quote = 0;
      } else {
        word += ch;
      }
    }
    // Added even when empty, so a pair of quotes with nothing between them gives an empty
    // argument.
    words.push_back(std::move(word));
  }
  return words;
}

std::string VersionText(Personality personality) {
  // The version of the program whose command line it takes: clients read it to know which
  // options they may pass.
  return personality == Personality::kWhiptail ? "whiptail (newt): 0.52.23\n"
                                               : "Version: 1.3-20230209\n";
}

std::string ExpandLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Other backslash pairs stay as they are, and a backslash can't be escaped: two of them before
    // an n give one backslash and a line break.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Shows the row as the table has it, before --no-items or --item-help change a group. A slot A, an
// optional slot B and a group of tag and text give "A [B] TAG ITEM...".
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
    // Pads to one more than the longest name, so the arguments line up and at least one blank
    // stands between: with a longest name of 12, one of 8 gets 5 blanks.
    boxes += "  " + std::string(kind.option) + std::string(widest + 1 - kind.option.size(), ' ') +
             SlotsUsage(kind) + "\n";
  }
  // The options, as many to a line as fit.
  constexpr size_t kLine = 78;
  std::string options;
  std::string line = " ";
  for (const OptionRow& row : kOptionRows) {
    // One placeholder for each argument, so the row for --begin, with two numbers, becomes
    // "[--begin N N]".
    std::string option = "[" + std::string(row.option);
    for (int i = 0; i < row.arguments; ++i) {
      option += row.type == Argument::kNumber ? " N" : " TEXT";
    }
    option += "]";
    // The 1 is the blank put before the option. A line of 70 takes an option of 7, which makes
    // exactly 78, but one of 8 starts a new line.
    if (line.size() + 1 + option.size() > kLine) {
      options += line + "\n";
      line = " ";
    }
    line += " " + option;
  }
  // The loop writes a line out only when the next option doesn't fit, so the last one is still
  // waiting here.
  options += line + "\n";
  return "Usage: textwin-box [OPTION]... BOX\n"
         "Dialog boxes for shell scripts, in the look of a PC's text screen.\n"
         "\n"
         "Boxes:\n" +
         boxes +
         "A HEIGHT, WIDTH or LIST-HEIGHT of 0 fits the box to its contents, -1 makes it as large "
         "as\nthe page; \"\\n\" in a text breaks a line. \"--\" before a box's arguments makes "
         "them words\nwhatever they start with.\n"
         "\n"
         "Options:\n" +
         options +
         "  [--personality dialog|whiptail] [--help] [--version]\n"
         "\n"
         "The answer (a tag, the checked tags, the text typed) goes to standard error, unless "
         "--stdout\nor --output-fd says otherwise. Exit status: 0 OK or Yes, 1 Cancel or No, 255 "
         "Escape or an\nerror.\n";
}

}  // namespace app
