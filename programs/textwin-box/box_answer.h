// What textwin-box gives its caller, in the forms shell scripts expect of the common dialog
// programs: the exit status of a box's ending, a checklist's tags as one line (each quoted
// where a shell would need it), and the answer written whole.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

inline constexpr int kStatusOk = 0;        // OK, Yes
inline constexpr int kStatusCancel = 1;    // Cancel, No
inline constexpr int kStatusEscape = 255;  // Escape, the end of the input, an error

// The status of a box that ended with button (0: OK or Yes, 1: Cancel or No), or with
// Escape or the end of the input (no button: nullopt).
int StatusOf(std::optional<int> button);

// A tag of a checklist's answer: as it is where it holds nothing a shell takes specially,
// else in double quotes with a backslash before each character that is special within them
// or to a shell (blanks are quoted, not escaped); an empty tag as "".
std::string QuotedTag(std::string_view tag);
// A tag as QuotedTag quotes it, but in single quotes (a single quote in it as '\'').
std::string SingleQuotedTag(std::string_view tag);

// How a checklist's answer is written.
struct ChecklistForm {
  enum class Quoting {
    kWhereNeeded,        // QuotedTag: dialog's way
    kSingleWhereNeeded,  // SingleQuotedTag: dialog's --single-quoted
    kAlways,             // every tag in double quotes: whiptail's way
  };
  Quoting quoting = Quoting::kWhereNeeded;
  bool one_a_line = false;               // --separate-output: each tag as it is, and a line feed
  std::optional<std::string> separator;  // dialog's --output-separator: before each tag
};

// The checked tags, each quoted as the form says, a blank between them.
std::string ChecklistAnswer(const std::vector<std::string>& tags, const ChecklistForm& form = {});

// Writes all of bytes to fd, going on after an interruption or a short write: whether all
// were written.
bool WriteAll(int fd, std::string_view bytes);

}  // namespace app
