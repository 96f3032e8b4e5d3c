/*
 * Lets the user set a time of day in three two-digit fields on one row. Keys change the focused
 * field through TakeFieldKey, and the wheel goes the same way, so both keep each value within its
 * range. DrawBody and TakeMouse place the fields by the same fields_col, which is what makes a
 * click land on the field that is seen there.
 */
#include "textwin/dialogs/time_box.h"

#include <cstdio>
#include <string>

#include "textwin/dialogs/text.h"
#include "textwin/pc/keys.h"
#include "textwin/window/window.h"

namespace textwin::dialogs {
namespace {

constexpr int kFieldsWidth = 8;  // "hh:mm:ss"

int Largest(int field) {
  return field == TimeBox::kHour ? 23 : 59;
}

const TimeOfDay& Checked(const TimeOptions& options) {
  const TimeOfDay& t = options.time;
  if (t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59) {
    RefuseOptions("TimeBox", "time " + std::to_string(t.hour) + ":" + std::to_string(t.minute) +
                                 ":" + std::to_string(t.second) +
                                 " is no time of day (0-23, 0-59, 0-59)");
  }
  return t;
}

}  // namespace

std::string FormatTime(const TimeOfDay& time) {
  char out[32];
  std::snprintf(out, sizeof out, "%02d:%02d:%02d", time.hour, time.minute, time.second);
  return out;
}

TimeBox::TimeBox(const TimeOptions& options)
    : FieldDialog("TimeBox",
                  Common{options.title, options.text, options.height, options.width, options.theme,
                         options.room},
                  options.buttons, options.default_button,
                  Body{.fixed_rows = 1, .natural_width = kFieldsWidth, .least_width = kFieldsWidth},
                  3),
      time_(Checked(options)) {}

// Returns a reference, so TakeFieldKey changes time_ in place. The fields are told apart by
// number, in the order of Field.
int& TimeBox::ValueOf(int field) {
  return field == kHour ? time_.hour : field == kMinute ? time_.minute : time_.second;
}

// Returns whether the key was used; an unused one is left to the caller.
bool TimeBox::TakeFieldKey(int field, pc::Key key, unsigned modifiers) {
  int& value = ValueOf(field);
  const int largest = Largest(field);
  const bool plain = !key.extended() && (modifiers & pc::key::kAlt) == 0;
  if (plain && key.code >= '0' && key.code <= '9') {
    // Appended to the value where that stays within the field's range, else not taken.
    const int digit = key.code - '0';
    // In the hour, 1 then 9 gives 19, but 2 then 4 would give 24, so the 4 is dropped and 2 stays.
    // The dropped digit still counts as used. Home sets the field to 0 to type a new value.
    if (value * 10 + digit <= largest) {
      value = value * 10 + digit;
    }
    return true;
  }
  if (key == pc::key::kLeft) {
    FocusPrevious();
  } else if (key == pc::key::kRight) {
    FocusNext();
  } else if (key == pc::key::kUp || key == pc::key::kPgUp || (plain && key.code == '-')) {
    // Up lowers the value and Down raises it, each wrapping at the end of the range: an hour of 0
    // goes to 23, and 23 to 0. The other fields are not carried into.
    value = value == 0 ? largest : value - 1;
  } else if (key == pc::key::kDown || key == pc::key::kPgDn || (plain && key.code == '+')) {
    value = value == largest ? 0 : value + 1;
  } else if (key == pc::key::kHome) {
    value = 0;
  } else if (key == pc::key::kEnd) {
    value = largest;
  } else {
    return false;
  }
  return true;
}

int TimeBox::fields_col() const {
  // Centred in the coordinates of rect(), then made relative to the box, as Put in DrawBody takes
  // it.
  return CenteredStart(rect().left + 2, content_width(), kFieldsWidth) - rect().left;
}

void TimeBox::TakeMouse(const pc::MouseReport& report) {
  if (TakeButtonRowClick(report)) {
    return;
  }
  using Action = pc::MouseReport::Action;
  if (report.action == Action::kWheelUp || report.action == Action::kWheelDown) {
    if (field_focused()) {
      TakeFieldKey(focused_field(),
                   report.action == Action::kWheelUp ? pc::key::kUp : pc::key::kDown, 0);
    }
    return;
  }
  if (report.action != Action::kPress || report.button != pc::MouseReport::kLeft ||
      report.cell.row != rect().top + body_top()) {
    return;
  }
  const int col = report.cell.col - rect().left - fields_col();
  // Columns 2 and 5 hold the colons and choose nothing. Each field with its colon spans three
  // columns, so column 4 gives field 1, the minute.
  if (col >= 0 && col < kFieldsWidth && col % 3 != 2) {
    FocusField(col / 3);
  }
}

void TimeBox::DrawBody() {
  const int row = body_top();
  const int col = fields_col();
  for (int field = kHour; field <= kSecond; ++field) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02d", ValueOf(field));
    Put(row, col + 3 * field, FieldAttr(field), Characters(digits));
  }
  Put(row, col + 2, theme().box, U":");
  Put(row, col + 5, theme().box, U":");
}

}  // namespace textwin::dialogs
