#include "textwin/dialogs/gauge.h"

#include <algorithm>
#include <string>

#include "textwin/dialogs/text.h"
#include "textwin/window/window.h"

namespace textwin::dialogs {
namespace {

constexpr int kNaturalBar = 30;  // the bar's cells in a box of width 0
constexpr int kLeastBar = 4;     // room for "100%"

}  // namespace

Gauge::Gauge(const GaugeOptions& options)
    : Dialog("Gauge",
             Common{options.title, options.text, options.height, options.width, options.theme,
                    options.room},
             {}, 0, TextFit::kCut,
             Body{.fixed_rows = 1, .natural_width = kNaturalBar, .least_width = kLeastBar}),
      percent_(std::clamp(options.percent, 0, 100)) {}

void Gauge::Set(int percent) {
  percent_ = std::clamp(percent, 0, 100);
  if (is_open()) {
    Draw();
  }
}

void Gauge::SetText(std::string_view utf8) {
  ReplaceText(Characters(utf8));
  if (is_open()) {
    Draw();
  }
}

void Gauge::DrawBody() {
  const int row = body_top();
  const int cells = content_width();
  const int done = cells * percent_ / 100;
  std::u32string bar(static_cast<size_t>(cells), U' ');
  const std::u32string shown = Characters(std::to_string(percent_) + "%");
  const int start =
      CenteredStart(rect().left + 2, cells, static_cast<int>(shown.size())) - rect().left - 2;
  std::copy(shown.begin(), shown.end(), bar.begin() + start);
  const std::u32string_view all(bar);
  Put(row, 2, theme().gauge_done, all.substr(0, static_cast<size_t>(done)));
  Put(row, 2 + done, theme().gauge_left, all.substr(static_cast<size_t>(done)));
}

}  // namespace textwin::dialogs
