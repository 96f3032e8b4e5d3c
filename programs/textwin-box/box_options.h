// textwin-box's command line: the box a shell script asks for and the options around it, in
// the spelling the common dialog programs take (docs/textwin-box.1), checked and parsed apart
// from running the box.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace app {

enum class BoxKind {
  kMessage,    // --msgbox TEXT HEIGHT WIDTH
  kQuestion,   // --yesno TEXT HEIGHT WIDTH
  kMenu,       // --menu TEXT HEIGHT WIDTH MENU-HEIGHT [TAG ITEM]...
  kInput,      // --inputbox TEXT HEIGHT WIDTH [INIT]
  kPassword,   // --passwordbox TEXT HEIGHT WIDTH [INIT]
  kChecklist,  // --checklist TEXT HEIGHT WIDTH LIST-HEIGHT [TAG ITEM STATUS]...
  kRadioList,  // --radiolist TEXT HEIGHT WIDTH LIST-HEIGHT [TAG ITEM STATUS]...
  kGauge,      // --gauge TEXT HEIGHT WIDTH [PERCENT]
};

struct BoxItem {
  std::string tag{};
  std::string text{};
  bool on = false;  // STATUS "on" (either case) for a checklist or a radio list
  friend bool operator==(const BoxItem&, const BoxItem&) = default;
};

struct BoxOptions {
  BoxKind kind = BoxKind::kMessage;
  std::string text;  // "\n" (a backslash and an n) already a line break
  int height = 0;    // 0 fits the text; negative: as large as the page allows
  int width = 0;
  int list_height = 0;         // a menu's, a checklist's, a radio list's rows; 0 fits
  std::vector<BoxItem> items;  // a list's items
  std::string initial;         // an input box's text to start with
  int percent = 0;             // a gauge's first percentage
  std::string title;
  std::string back_title;
  std::optional<std::string> yes_label, no_label, ok_label, cancel_label;
  bool default_no = false;                  // the second button (No, Cancel) chosen at the start
  bool insecure = false;                    // a password box shows a '*' a character typed
  std::optional<std::string> default_item;  // the tag of the item chosen at the start
  int output_fd = 2;  // where the answer goes: standard error unless --stdout, --output-fd
  friend bool operator==(const BoxOptions&, const BoxOptions&) = default;
};

// What the command line asks for: a box to run; the usage (--help, or no box named at all) on
// standard output; the version; or an error, its message for standard error.
struct ParsedCommandLine {
  enum class Action { kRun, kUsage, kVersion, kError };
  Action action = Action::kError;
  BoxOptions options;
  std::string error;
};

// args: the arguments after the program's name.
ParsedCommandLine ParseCommandLine(std::span<const std::string> args);

// The usage text, for --help and after an error.
std::string UsageText();

// The text with each backslash and n as a line break.
std::string ExpandLineBreaks(std::string_view text);

}  // namespace app
