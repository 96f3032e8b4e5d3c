/*
 * Edits one integer between two ends, by digit, by step or with the mouse, and draws it as a
 * filling bar. Keys and mouse both end in Set, which keeps value_ between min_ and max_. place_ is
 * the digit under the cursor: it sets the unit of a step while the field has the focus, and
 * DrawBody marks it.
 */
#include "textwin/dialogs/range.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "textwin/dialogs/text.h"
#include "textwin/pc/keys.h"
#include "textwin/window/window.h"

namespace textwin::dialogs {
namespace {

constexpr int kNaturalBar = 30;  // the bar's cells in a box of width 0

// The cells of the value with its minus sign: 3 for -50.
int Written(int value) {
  return static_cast<int>(std::to_string(value).size());
}

// The sign is not counted, and 0 has one digit, so there is a place for the cursor even in a range
// from 0 to 0.
int Digits(long long magnitude) {
  int digits = 1;
  while (magnitude >= 10) {
    magnitude /= 10;
    ++digits;
  }
  return digits;
}

const RangeOptions& Checked(const RangeOptions& options) {
  if (options.min > options.max) {
    RefuseOptions("Range", "min " + std::to_string(options.min) + " is above max " +
                               std::to_string(options.max));
  }
  return options;
}

// Two rows: the bar, and its ends below. The ends need a blank between them, so 0 and 100 ask for
// at least 1 + 1 + 3 = 5 cells.
Dialog::Body BodyOf(const RangeOptions& options) {
  const int field = std::max(Written(options.min), Written(options.max));
  const int scale = Written(options.min) + 1 + Written(options.max);
  return Dialog::Body{.fixed_rows = 2,
                      .natural_width = std::max({kNaturalBar, field, scale}),
                      .least_width = std::max(field, scale)};
}

bool IsChar(pc::Key key, char ch) {
  return !key.extended() && key.code == static_cast<uint8_t>(ch);
}

// place stays below places_, at most 10 for an int, so the power fits easily.
long long Power10(int place) {
  long long power = 1;
  for (int i = 0; i < place; ++i) {
    power *= 10;
  }
  return power;
}

}  // namespace

// Checked throws before the members are set; std::clamp needs min not above max.
Range::Range(const RangeOptions& options)
    : FieldDialog("Range",
                  Common{options.title, options.text, options.height, options.width, options.theme,
                         options.room},
                  Checked(options).buttons, options.default_button, BodyOf(options), 1),
      min_(options.min),
      max_(options.max),
      value_(std::clamp(options.value, options.min, options.max)),
      places_(Digits(std::max(std::llabs(options.min), std::llabs(options.max)))),
      field_width_(std::max(Written(options.min), Written(options.max))) {}

// Takes a long long so that a step past the range of int is clamped here instead of overflowing
// first.
void Range::Set(long long value) {
  value_ = static_cast<int>(std::clamp<long long>(value, min_, max_));
}

bool Range::Step(pc::Key key, long long unit) {
  const long long cells = std::max(bar_width(), 1);
  const long long span = static_cast<long long>(max_) - min_;
  // A page is about one cell of the bar, rounded up: 0 to 100 on 30 cells gives (100 + 29) / 30 =
  // 4. It is at least 1, also when both ends are equal.
  const long long page = std::max((span + cells - 1) / cells, 1LL);
  if (key == pc::key::kUp || IsChar(key, '-')) {
    Set(value_ - unit);
  } else if (key == pc::key::kDown || IsChar(key, '+')) {
    Set(value_ + unit);
  } else if (key == pc::key::kPgUp) {
    Set(value_ - page);
  } else if (key == pc::key::kPgDn) {
    Set(value_ + page);
  } else if (key == pc::key::kHome) {
    Set(min_);
  } else if (key == pc::key::kEnd) {
    Set(max_);
  } else {
    return false;
  }
  return true;
}

// Replaces one digit and keeps the others and the sign: 7 on the tens of 42 gives 42 + (7 - 4) *
// 10 = 72, and -42 becomes -72. The result is clamped, so with a max of 50 that 72 ends as 50.
void Range::SetDigit(int digit) {
  const long long power = Power10(place_);
  const long long magnitude = std::llabs(static_cast<long long>(value_));
  const long long old_digit = (magnitude / power) % 10;
  const long long changed = magnitude + (digit - old_digit) * power;
  Set(value_ < 0 ? -changed : changed);
}

bool Range::TakeFieldKey(int /*field*/, pc::Key key, unsigned modifiers) {
  // Tab and Shift+Tab go through the digits as Right and Left do, as dialog's do.
  if (key == pc::key::kLeft || key == pc::key::kShiftTab) {
    if (place_ + 1 < places_) {
      ++place_;
    } else {
      FocusPrevious();
    }
    return true;
  }
  if (key == pc::key::kRight || key == pc::key::kTab) {
    if (place_ > 0) {
      --place_;
    } else {
      FocusNext();
    }
    return true;
  }
  if (!key.extended() && (modifiers & pc::key::kAlt) == 0 && key.code >= '0' && key.code <= '9') {
    SetDigit(key.code - '0');
    return true;
  }
  // Step does not look at the modifiers, so Alt with these two must be turned away before it.
  if ((IsChar(key, '+') || IsChar(key, '-')) && (modifiers & pc::key::kAlt) != 0) {
    return false;
  }
  return Step(key, Power10(place_));
}

bool Range::TakeButtonFocusKey(pc::Key key) {
  return Step(key, 1);
}

// Coming forwards starts on the highest digit, coming backwards on the units, so that Tab and
// Shift+Tab walk through the digits in one line with the buttons.
void Range::FieldEntered(int /*field*/, bool forwards) {
  place_ = forwards ? places_ - 1 : 0;
}

void Range::TakeMouse(const pc::MouseReport& report) {
  if (TakeButtonRowClick(report)) {
    return;
  }
  using Action = pc::MouseReport::Action;
  if (report.action == Action::kWheelUp || report.action == Action::kWheelDown) {
    const long long unit = field_focused() ? Power10(place_) : 1;
    Set(report.action == Action::kWheelUp ? value_ - unit : value_ + unit);
    return;
  }
  if (report.action != Action::kPress || report.button != pc::MouseReport::kLeft) {
    return;
  }
  const pc::Rect box = rect();
  // body_top() counts from the box's top, the mouse's cell from the page's, hence the added
  // corner.
  const pc::Rect bar{box.top + body_top(), box.left + 2, 1, bar_width()};
  if (!bar.contains(report.cell.row, report.cell.col)) {
    return;
  }
  FocusField(0);
  const long long offset = report.cell.col - bar.left;
  const long long last = bar.cols - 1;
  const long long span = static_cast<long long>(max_) - min_;
  // Rounds to the nearest value, with the bar's first cell as min and its last as max: on 0 to 100
  // and 30 cells, offset 15 gives (3000 + 29) / 58 = 52. A bar of one cell has last 0 and must not
  // divide by it.
  Set(last == 0 ? min_ : min_ + (span * offset * 2 + last) / (last * 2));
}

void Range::DrawBody() {
  const int row = body_top();
  const int cells = bar_width();
  const long long span = static_cast<long long>(max_) - min_;
  const int done =
      span == 0 ? cells : static_cast<int>(cells * (static_cast<long long>(value_) - min_) / span);
  std::u32string bar(static_cast<size_t>(cells), U' ');
  std::u32string shown = Characters(std::to_string(value_));
  // Padding on the left keeps each digit place in a fixed column. A value between the ends is
  // never written longer than the longer end, so the difference cannot go below 0.
  shown.insert(0, static_cast<size_t>(field_width_) - shown.size(), U' ');
  const int start = CenteredStart(rect().left + 2, cells, field_width_) - rect().left - 2;
  std::copy(shown.begin(), shown.end(), bar.begin() + start);
  const std::u32string_view all(bar);
  Put(row, 2, theme().gauge_done, all.substr(0, static_cast<size_t>(done)));
  Put(row, 2 + done, theme().gauge_left, all.substr(static_cast<size_t>(done)));
  if (field_focused()) {
    // Place 0 is the field's last cell. The cursor may stand on a blank, as on the hundreds of 5,
    // and is put after the bar so that it stays visible.
    const int at = start + field_width_ - 1 - place_;
    Put(row, 2 + at, theme().cursor, std::u32string(1, bar[static_cast<size_t>(at)]));
  }
  Put(row + 1, 2, theme().box, Characters(std::to_string(min_)));
  const std::u32string top = Characters(std::to_string(max_));
  Put(row + 1, 2 + cells - static_cast<int>(top.size()), theme().box, top);
}

}  // namespace textwin::dialogs
