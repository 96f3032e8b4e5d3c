// The progress gauge: a text above a bar that fills as the program's work goes on, with the
// percentage on it; the program sets it and closes it (it takes no event). docs/dialogs.md,
// "Gauge".
#pragma once

#include <string>
#include <string_view>

#include "textwin/dialogs/dialog.h"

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

}  // namespace textwin::dialogs
