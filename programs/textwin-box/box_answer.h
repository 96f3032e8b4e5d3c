// What textwin-box gives its caller, in the forms shell scripts expect of the common dialog
// programs: the exit status of a box's ending, a checklist's tags as one line (each quoted
// where a shell would need it), and the lines of a gauge's standard input as its updates.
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
// The checked tags, each quoted as above, a blank between them.
std::string ChecklistAnswer(const std::vector<std::string>& tags);

// A gauge's standard input, line by line: a line that is a number sets the percentage; a line
// "XXX" opens a block whose first line, where it is a number, sets the percentage and whose
// other lines, up to the next "XXX", are the new text (each "\n" in them a line break too).
class GaugeFeed {
 public:
  struct Update {
    std::optional<int> percent{};
    std::optional<std::string> text{};
  };
  // One line, without its line feed; what it changes, if anything.
  std::optional<Update> Take(std::string_view line);

 private:
  bool in_block_ = false;
  bool block_started_ = false;  // the block's first line was read
  std::optional<int> block_percent_;
  std::string block_text_;
  bool block_has_text_ = false;
};

}  // namespace app
