/*
 * Draws a list of named items, each with a bracketed status, above one overall percentage bar. The
 * setters store the new value and redraw only while the dialog is open, so they can also prepare
 * it beforehand. DrawBody lays out the names and the bar and leaves each status to DrawStatus,
 * which picks its form from the status string.
 */
#include "textwin/dialogs/mixed_gauge.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "textwin/dialogs/text.h"
#include "textwin/window/window.h"

namespace textwin::dialogs {
namespace {

constexpr int kNaturalBar = 30;   // the bar's cells in a box of width 0
constexpr int kLeastBar = 4;      // room for "100%"
constexpr int kStatusCells = 12;  // inside the brackets
constexpr int kStatusWidth = kStatusCells + 2;
constexpr int kNameGap = 1;  // between a name and its status

// Indexed by the status digit: "7" shows In Progress, and the empty word at 8 makes DrawStatus
// draw nothing.
constexpr std::array<std::u32string_view, 10> kStatuses = {
    U"Succeeded", U"Failed",  U"Passed",      U"Completed", U"Checked",
    U"Done",      U"Skipped", U"In Progress", U"",          U"N/A"};

// The digits of text as a number, when text is nothing but them (at most 9, so it fits).
bool AllDigits(std::string_view text) {
  return !text.empty() && text.size() <= 9 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The two fixed rows are the bar and the row above it. A longest name of 20 asks for 20 + 1 + 14 =
// 35 columns, more than the natural bar. The least width still leaves one cell for a name, and no
// items means no rows are required.
Dialog::Body BodyOf(const MixedGaugeOptions& options) {
  int longest = 0;
  for (const GaugeItem& item : options.items) {
    longest = std::max(longest, static_cast<int>(Characters(item.name).size()));
  }
  const int count = static_cast<int>(options.items.size());
  return Dialog::Body{.fixed_rows = 2,
                      .wanted_rows = count,
                      .least_rows = std::min(count, 1),
                      .natural_width = std::max(kNaturalBar, longest + kNameGap + kStatusWidth),
                      .least_width = std::max(kLeastBar, kStatusWidth + 1 + kNameGap)};
}

}  // namespace

MixedGauge::MixedGauge(const MixedGaugeOptions& options)
    : Dialog("MixedGauge",
             Common{options.title, options.text, options.height, options.width, options.theme,
                    options.room},
             {}, 0, TextFit::kCut, BodyOf(options)),
      items_(options.items),
      percent_(std::clamp(options.percent, 0, 100)) {}

void MixedGauge::Set(int percent) {
  percent_ = std::clamp(percent, 0, 100);
  if (is_open()) {
    Draw();
  }
}

void MixedGauge::SetStatus(int index, std::string_view status) {
  if (index < 0 || index >= static_cast<int>(items_.size())) {
    throw std::out_of_range("textwin::dialogs::MixedGauge: SetStatus of item " +
                            std::to_string(index) + ", and the gauge has " +
                            std::to_string(items_.size()) + " items");
  }
  items_[static_cast<size_t>(index)].status = std::string(status);
  if (is_open()) {
    Draw();
  }
}

void MixedGauge::SetText(std::string_view utf8) {
  ReplaceText(Characters(utf8));
  if (is_open()) {
    Draw();
  }
}

void MixedGauge::DrawStatus(int row, const std::string& status) {
  const int right = width() - 3;  // the closing bracket's column
  // In a box 40 wide the closing bracket is at column 37, the status cells at 25 to 36 and the
  // opening bracket at 24.
  const int inside = right - kStatusCells;
  const int page_inside = rect().left + inside;
  // The value decides, not the length: "07" is the same as "7", while "10" is shown as plain text.
  if (AllDigits(status) && std::stoi(status) <= 9) {
    const std::u32string_view word = kStatuses[static_cast<size_t>(std::stoi(status))];
    if (word.empty()) {
      return;  // blank: no brackets either
    }
    Put(row, inside - 1, theme().box, U"[");
    Put(row, right, theme().box, U"]");
    // CenteredStart is given a page column, so the box's left edge is added before the call and
    // taken off after it.
    Put(row, CenteredStart(page_inside, kStatusCells, static_cast<int>(word.size())) - rect().left,
        theme().title, word);
    return;
  }
  Put(row, inside - 1, theme().box, U"[");
  Put(row, right, theme().box, U"]");
  if (status.size() > 1 && status[0] == '-' && AllDigits(std::string_view(status).substr(1))) {
    // A minus sign marks a percentage: "-45" fills 12 * 45 / 100 = 5 cells and shows "45%". The
    // fill stops at 100, but the figure is shown as given, so "-150" reads "150%" on a full bar.
    // Nine digits and the sign still fit the 12 cells.
    const int share = std::stoi(status.substr(1));
    const int done = kStatusCells * std::min(share, 100) / 100;
    std::u32string cells(kStatusCells, U' ');
    const std::u32string shown = Characters(status.substr(1) + "%");
    const int start =
        CenteredStart(page_inside, kStatusCells, static_cast<int>(shown.size())) - page_inside;
    std::copy(shown.begin(), shown.end(), cells.begin() + std::max(start, 0));
    const std::u32string_view all(cells);
    // The label is laid into the cells first and then split at the fill's end, so its characters
    // take the colour of the part they stand on.
    Put(row, inside, theme().gauge_done, all.substr(0, static_cast<size_t>(done)));
    Put(row, inside + done, theme().gauge_left, all.substr(static_cast<size_t>(done)));
    return;
  }
  std::u32string text = Characters(status);
  if (static_cast<int>(text.size()) > kStatusCells) {
    text = CutToWidth(text, kStatusCells);
  }
  Put(row, CenteredStart(page_inside, kStatusCells, static_cast<int>(text.size())) - rect().left,
      theme().title, text);
}

void MixedGauge::DrawBody() {
  const int top = body_top();
  const int rows = body_rows();
  const int name_cells = content_width() - kStatusWidth - kNameGap;
  const int count = static_cast<int>(items_.size());
  for (int i = 0; i < rows && i < count; ++i) {
    std::u32string name = Characters(items_[static_cast<size_t>(i)].name);
    if (static_cast<int>(name.size()) > name_cells) {
      name = CutToWidth(name, name_cells);
    }
    Put(top + i, 2, theme().box, name);
    DrawStatus(top + i, items_[static_cast<size_t>(i)].status);
  }
  // Items beyond the last row are not drawn; the arrow on the box's right edge tells that there
  // are more.
  if (count > rows && rows > 0) {
    Put(top + rows - 1, width() - 1, theme().title, U"\u25BC");  // ▼
  }
  const int row = top + rows + 1;
  const int cells = content_width();
  // Rounded down, so the bar is full only at 100: 30 cells at 99 percent fill 29.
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
