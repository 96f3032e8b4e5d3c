// The progress gauge: a text above a bar that fills as the program's work goes on, with the
// percentage on it; the program sets it and closes it (it takes no event), or feeds it lines
// of text from a source such as a pipe (FeedGauge). docs/dialogs.md, "Gauge".
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "textwin/dialogs/dialog.h"

namespace textwin::host {
class Session;
}  // namespace textwin::host

namespace textwin::dialogs {

struct GaugeOptions {
  std::string title{};
  std::string text{};
  int height = 0;
  int width = 0;
  int percent = 0;  // below 0 counts as 0, above 100 as 100
  Theme theme{};
  pc::Rect room = pc::kPage;
};

class Gauge : public Dialog {
 public:
  explicit Gauge(const GaugeOptions& options);

  // A new percentage, a new text (wrapped into the rows the box has, cut with a mark where it
  // needs more); drawn at once when the gauge is open.
  void Set(int percent);
  void SetText(std::string_view utf8);
  int percent() const { return percent_; }

 protected:
  void TakeEvent(const pc::Event& /*event*/) override {}
  void TakeKey(pc::Key /*key*/, unsigned /*modifiers*/) override {}
  void DrawBody() override;

 private:
  int percent_ = 0;
};

// A gauge's input, line by line, in the common dialog programs' form: a line that is a number
// sets the percentage; a line "XXX" opens a block whose first line, where it is a number, sets
// the percentage and whose other lines, up to the next "XXX", are the new text (each "\n" in
// them a line break too).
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

// Where a fed gauge's bytes come from: reads what has come into buffer, waiting for some;
// the bytes read, 0 at the end of the input.
using GaugeInput = std::function<size_t(std::span<char> buffer)>;

// The longest line a fed gauge keeps: the rest of a longer one is dropped.
inline constexpr size_t kGaugeLineLimit = size_t{64} * 1024;

// Opens the gauge (unless it is open), feeds it the lines of input (GaugeFeed) until the input
// ends, and closes it. The input is read in blocks, at most one a frame, and the screen shown
// through the session at most once a frame however fast the updates come (written as text
// where there is no display), so a flood of updates costs little and the last one is shown.
void FeedGauge(Gauge& gauge, host::Session& session, const GaugeInput& input);

}  // namespace textwin::dialogs
