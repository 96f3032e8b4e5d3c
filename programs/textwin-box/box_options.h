// textwin-box's command line: the box a shell script asks for and the options around it, in
// the spelling the common dialog programs take (docs/textwin-box.1), checked and parsed apart
// from running the box. Each box kind is one row (BoxKind): its spelling, its arguments as
// typed slots and the function that runs it; the usage text and the argument reading follow
// the rows (app/box_kinds.h holds them).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct BoxKind;

// Whose command line textwin-box takes: dialog's (1.3), or whiptail's (0.52) where it is called
// by that name (the options whiptail lacks are taken as dialog takes them).
enum class Personality { kDialog, kWhiptail };

// The personality of a program called by name (its path as run) in an environment whose
// TEXTWIN_BOX_PERSONALITY is personality_variable (nullptr: unset); the option
// --personality NAME on the command line comes before both.
Personality PersonalityOf(std::string_view program, const char* personality_variable,
                          std::span<const std::string_view> args);

// A list's item as the command line gives it, held once: views of its words in the arguments
// ParseCommandLine read, which outlive the options (a program's arguments live as long as it).
struct BoxItem {
  std::string_view tag{};
  std::string_view text{};  // as given: each "\n" is made a line break where it is drawn
  bool on = false;          // STATUS "on" (either case) for a checklist or a radio list
  friend bool operator==(const BoxItem&, const BoxItem&) = default;
};

// A form's field as dialog's form boxes give it: its label at a row and column, its text at
// another, the cells it shows (FLEN: 0 read-only and as long as its text, negative read-only
// and that long) and the characters it takes (ILEN: 0 as many as it shows), and (ITYPE, of a
// mixed form) 1 hidden, 2 read-only.
struct BoxFormField {
  std::string label{};
  int label_row = 0;
  int label_col = 0;
  std::string text{};
  int row = 0;
  int col = 0;
  int field_length = 0;
  int input_length = 0;
  int type = 0;
  friend bool operator==(const BoxFormField&, const BoxFormField&) = default;
};

struct BoxOptions {
  const BoxKind* kind = nullptr;
  std::string text;  // "\n" (a backslash and an n) already a line break
  int height = 0;    // 0 fits the text; negative: as large as the page allows
  int width = 0;
  int list_height = 0;                    // a menu's, a checklist's, a radio list's rows; 0 fits
  std::vector<BoxItem> items;             // a list's items: views of the arguments
  std::vector<int> item_depths;           // a tree's items' levels, an item each
  std::vector<BoxFormField> form_fields;  // a form's fields
  std::string initial;                    // an input box's text to start with
  int percent = 0;                        // a gauge's first percentage
  std::string file;                       // a text box's file
  int seconds = 0;                        // a pause's time
  // A range's least and largest values and its value at the start (kUnset: the least).
  static constexpr int kUnset = -2147483647 - 1;
  int range_min = 0;
  int range_max = 0;
  int range_value = kUnset;
  // A calendar's day, month, year; a time box's hour, minute, second: left off or negative,
  // today's, now's.
  int day = -1;
  int month = -1;
  int year = -1;
  int hour = -1;
  int minute = -1;
  int second = -1;
  int tab_len = 8;           // a text box's tab stops (--tab-len)
  bool scroll_text = false;  // --scrolltext: a message box scrolls its text, ended by its button
  // dialog's reading of a box's text: where it breaks its lines with "\n", each line feed a
  // blank unless --cr-wrap; else tabs and runs of blanks one blank unless --no-collapse
  // (whiptail keeps the text as it is).
  bool cr_wrap = false;
  bool no_collapse = false;
  std::string title;
  std::string back_title;
  std::optional<std::string> yes_label, no_label, ok_label, cancel_label;
  bool default_no = false;                  // the second button (No, Cancel) chosen at the start
  bool insecure = false;                    // a password box shows a '*' a character typed
  std::optional<std::string> default_item;  // the tag of the item chosen at the start
  int output_fd = 2;  // where the answer goes: standard error unless --stdout, --output-fd
  Personality personality = Personality::kDialog;
  bool no_cancel = false;        // no Cancel button (--no-cancel, --nocancel)
  bool no_items = false;         // dialog's --no-items: a list's items are their tags alone
  bool item_help = false;        // --item-help: each item has a help text after it
  bool separate_output = false;  // a checklist's tags a line each, unquoted
  bool single_quoted = false;    // --single-quoted: a checklist's tags in single quotes
  std::optional<std::string> output_separator;  // between a checklist's tags, before each
  bool mouse = true;                            // --no-mouse: off
  bool animation = true;       // the boxes open with the PC look's animation (--no-animation: off)
  int sleep_seconds = 0;       // --sleep: a pause after the box
  int timeout_seconds = 0;     // --timeout: a box no key ends in time ends as Escape does; 0: none
  bool print_size = false;     // --print-size: the box's size on the output descriptor
  bool print_maxsize = false;  // --print-maxsize: the largest box's
  bool print_version = false;  // --print-version: the version, on the output descriptor
  friend bool operator==(const BoxOptions&, const BoxOptions&) = default;
};

// One word of a repeated group of a box's arguments, and where it goes in the item it makes.
enum class ItemWord {
  kTag,     // TAG: BoxItem::tag
  kText,    // ITEM: BoxItem::text, each "\n" a line break (made one where drawn)
  kStatus,  // STATUS: BoxItem::on
  kHelp,    // HELP, with --item-help: read and not shown
  kDepth,   // DEPTH: a tree's level, in BoxOptions::item_depths
  // A form's field, in BoxOptions::form_fields: LABEL Y X ITEM Y X FLEN ILEN (ITYPE).
  kLabel,
  kLabelRow,
  kLabelCol,
  kFieldText,
  kFieldRow,
  kFieldCol,
  kFieldLength,
  kInputLength,
  kFieldType,
};

// One argument of a box, in the order of the command line.
struct Slot {
  enum class Type {
    kText,    // the box's text: each "\n" a line break
    kString,  // a string as given
    kFile,    // a file's path, as given
    kNumber,  // a whole number
    kGroup,   // the rest of the arguments, in groups of the words of group (at least one)
  };
  std::string_view name{};  // as the usage names it (TEXT, HEIGHT, LIST-HEIGHT); not for a group
  Type type = Type::kText;
  bool optional = false;  // may be left off (only the last before a group or the end); a
                          // group: there may be none
  std::string BoxOptions::*text = nullptr;  // kText, kString, kFile: where it goes
  int BoxOptions::*number = nullptr;        // kNumber
  std::span<const ItemWord> group{};        // kGroup: one group's words, in order
};

// What a box gives: its exit status and the answer for the output descriptor.
struct BoxAnswer {
  int status = 255;
  std::string text{};
  int rows = 0;  // the box's size, frame included (for --print-size)
  int cols = 0;
};

// Where a box runs (the session, the room the back title leaves): app/box_kinds.h.
class BoxRun;

// A box kind, all it means: its option, its arguments and the run that builds the dialog's
// options from BoxOptions, runs it and gives the answer.
struct BoxKind {
  std::string_view option;  // "--menu"
  std::span<const Slot> slots;
  BoxAnswer (*run)(const BoxOptions& options, BoxRun& where) = nullptr;
  // The box stays on the terminal when the program ends (an info box): no screen of its own.
  bool stays_on_screen = false;
};

// Every box kind textwin-box has, in the order of the usage (app/box_kinds.cpp).
std::span<const BoxKind> BoxKinds();

// What the command line asks for: a box to run (or, with --print-version or --print-maxsize
// and no box, only those); the usage (--help, or in dialog's way a command line without a box)
// on standard output; the version; or an error, its message for standard error (followed by
// the usage where with_usage, whiptail's way) and the status to end with.
struct ParsedCommandLine {
  enum class Action { kRun, kUsage, kVersion, kError };
  Action action = Action::kError;
  BoxOptions options;
  std::string error;
  bool with_usage = false;
  int status = 255;
};

// args: the arguments after the program's name (views of main's argv, say), whose characters
// must outlive the result (its list items are views of them); kinds: the boxes it knows.
ParsedCommandLine ParseCommandLine(std::span<const std::string_view> args,
                                   Personality personality = Personality::kDialog,
                                   std::span<const BoxKind> kinds = BoxKinds());
ParsedCommandLine ParseCommandLine(std::span<const std::string> args,
                                   Personality personality = Personality::kDialog,
                                   std::span<const BoxKind> kinds = BoxKinds());

// The words of a file of arguments (dialog's --file FILE, as pythondialog passes its boxes):
// separated by blanks and line feeds; within a word, "..." and '...' quote, and a backslash
// takes the next character as it is (within double quotes too).
std::vector<std::string> ArgumentsOfFile(std::string_view text);

// The version line of --version and --print-version, in the personality's form.
std::string VersionText(Personality personality);

// A box's arguments as the usage shows them: "TEXT HEIGHT WIDTH [INIT]".
std::string SlotsUsage(const BoxKind& kind);

// The usage text, for --help and after an error: a line per box from kinds.
std::string UsageText(std::span<const BoxKind> kinds = BoxKinds());

// The text with each backslash and n as a line break.
std::string ExpandLineBreaks(std::string_view text);

}  // namespace app
