// The mixed gauge: a list of steps, each with its status (a word such as Done or Failed, a
// percentage, or a text of the program's), over a bar with the percentage of the whole; the
// program sets it and closes it (it takes no event). docs/dialogs.md, "Mixed gauge".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "textwin/dialogs/dialog.h"

namespace textwin::dialogs {

struct GaugeItem {
  std::string name{};
  // "0"-"9": Succeeded, Failed, Passed, Completed, Checked, Done, Skipped, In Progress, nothing,
  // N/A; "-N": N percent; anything else: itself.
  std::string status{};
};

struct MixedGaugeOptions {
  std::string title{};
  std::string text{};
  int height = 0;
  int width = 0;
  int percent = 0;  // below 0 counts as 0, above 100 as 100
  std::vector<GaugeItem> items{};
  Theme theme{};
  pc::Rect room = pc::kPage;
};

class MixedGauge : public Dialog {
 public:
  explicit MixedGauge(const MixedGaugeOptions& options);

  // A new percentage, an item's new status (an index not of an item is refused:
  // std::out_of_range), a new text; each drawn at once when the gauge is open.
  void Set(int percent);
  void SetStatus(int index, std::string_view status);
  void SetText(std::string_view utf8);
  int percent() const { return percent_; }
  const std::vector<GaugeItem>& items() const { return items_; }
  // The items the box has rows for (the first ones).
  int shown_items() const { return body_rows(); }

 protected:
  void TakeEvent(const pc::Event& /*event*/) override {}
  void TakeKey(pc::Key /*key*/, unsigned /*modifiers*/) override {}
  void DrawBody() override;

 private:
  void DrawStatus(int row, const std::string& status);

  std::vector<GaugeItem> items_;
  int percent_ = 0;
};

}  // namespace textwin::dialogs
