/*
 * Keeps one chosen date and turns keys, clicks and wheel steps into moves of it. The moves stop at
 * the first and last day of the calendar and shorten the day where the new month has fewer, so
 * date_ stays a real day, which the drawing relies on. DrawBody and TakeMouse share one geometry:
 * the weekday of the 1st fixes the cell of each day, and a click is turned back into a day by the
 * same sum.
 */
#include "textwin/dialogs/calendar.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "textwin/dialogs/text.h"
#include "textwin/pc/keys.h"
#include "textwin/window/window.h"

namespace textwin::dialogs {
namespace {

constexpr int kGridWidth = 23;  // the days' frame: 7 days of 3 cells and its two sides
constexpr int kBodyRows = 10;   // the month and year, and the frame's 9 rows
// A month of 31 days that starts on a Saturday fills cells 6 to 36, which reach into a sixth row.
constexpr int kWeeks = 6;
constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;

constexpr std::array<std::u32string_view, 12> kMonths = {
    U"January", U"February", U"March",     U"April",   U"May",      U"June",
    U"July",    U"August",   U"September", U"October", U"November", U"December"};

bool IsLeap(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Days from 1 January 1 (day 0) to date; and back.
long long Serial(const Date& date) {
  const long long y = date.year - 1;
  // Whole years before this one, with their leap days: 1 January of year 5 has y = 4 and gives
  // 1460 + 1 = 1461.
  long long days = y * 365 + y / 4 - y / 100 + y / 400;
  for (int m = 1; m < date.month; ++m) {
    days += DaysInMonth(m, date.year);
  }
  return days + date.day - 1;
}

Date FromSerial(long long serial) {
  Date date{1, 1, kFirstYear};
  // Whole 400-year cycles (146097 days), then years, then months.
  date.year += static_cast<int>(serial / 146097) * 400;
  serial %= 146097;
  // Each year is taken off at its own length. Serial 1461 loses 365 three times and 366 for year
  // 4, which leaves 0: 1 January of year 5.
  while (serial >= (IsLeap(date.year) ? 366 : 365)) {
    serial -= IsLeap(date.year) ? 366 : 365;
    ++date.year;
  }
  while (serial >= DaysInMonth(date.month, date.year)) {
    serial -= DaysInMonth(date.month, date.year);
    ++date.month;
  }
  date.day = static_cast<int>(serial) + 1;
  return date;
}

const Date& Checked(const CalendarOptions& options) {
  const Date& d = options.date;
  if (d.year < kFirstYear || d.year > kLastYear || d.month < 1 || d.month > 12 || d.day < 1 ||
      d.day > DaysInMonth(d.month, d.year)) {
    RefuseOptions("Calendar", "date " + std::to_string(d.day) + "/" + std::to_string(d.month) +
                                  "/" + std::to_string(d.year) +
                                  " is no day from 1/1/1 to 31/12/9999");
  }
  return d;
}

}  // namespace

int DaysInMonth(int month, int year) {
  constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) {
    return 0;
  }
  return month == 2 && IsLeap(year) ? 29 : kDays[static_cast<size_t>(month - 1)];
}

int DayOfWeek(const Date& date) {
  // 1 January 1 was a Monday.
  return static_cast<int>((Serial(date) + 1) % 7);
}

std::string FormatDate(const Date& date) {
  char out[32];
  std::snprintf(out, sizeof out, "%02d/%02d/%04d", date.day, date.month, date.year);
  return out;
}

Calendar::Calendar(const CalendarOptions& options)
    : FieldDialog(
          "Calendar",
          Common{options.title, options.text, options.height, options.width, options.theme,
                 options.room},
          options.buttons, options.default_button,
          Body{.fixed_rows = kBodyRows, .natural_width = kGridWidth, .least_width = kGridWidth}, 3),
      date_(Checked(options)) {}

void Calendar::AddDays(int days) {
  const long long last = Serial(Date{31, 12, kLastYear});
  // Clamping the day count stops a move at either end of the calendar, and the way back carries
  // over months and years: 28/02/2024 plus 7 is 06/03/2024.
  date_ = FromSerial(std::clamp<long long>(Serial(date_) + days, 0, last));
}

void Calendar::AddMonths(int months) {
  // Months are counted from year 0, so that a step crosses years by plain division. 31/01/2024
  // plus 1 gives 24289, which is year 2024 and remainder 1, February; the day is then cut to 29.
  // Stepping back gives 29 January, as the 31 is not remembered.
  const int index = std::clamp(date_.year * 12 + (date_.month - 1) + months, kFirstYear * 12,
                               kLastYear * 12 + 11);
  date_.year = index / 12;
  date_.month = index % 12 + 1;
  date_.day = std::min(date_.day, DaysInMonth(date_.month, date_.year));
}

void Calendar::AddYears(int years) {
  date_.year = std::clamp(date_.year + years, kFirstYear, kLastYear);
  // 29/02/2024 plus a year becomes 28/02/2025.
  date_.day = std::min(date_.day, DaysInMonth(date_.month, date_.year));
}

bool Calendar::TakeFieldKey(int field, pc::Key key, unsigned modifiers) {
  // PgUp and PgDn step each field as its Up and Down do: a month, a year, a week.
  const bool page_back = key == pc::key::kPgUp;
  const bool page_on = key == pc::key::kPgDn;
  const bool back = key == pc::key::kUp || key == pc::key::kLeft || page_back;
  const bool on = key == pc::key::kDown || key == pc::key::kRight || page_on;
  if (field == kMonth && (back || on)) {
    AddMonths(back ? -1 : 1);
    return true;
  }
  if (field == kYear && (back || on)) {
    AddYears(back ? -1 : 1);
    return true;
  }
  if (field != kDays) {
    return false;
  }
  // The letters h, j, k and l move only as character keys without Alt: an extended key's code is
  // not a character, and Alt with a letter is left for the buttons' hot letters.
  const bool plain = !key.extended() && (modifiers & pc::key::kAlt) == 0;
  if (key == pc::key::kLeft || (plain && key.code == 'h')) {
    AddDays(-1);
  } else if (key == pc::key::kRight || (plain && key.code == 'l')) {
    AddDays(1);
  } else if (key == pc::key::kUp || page_back || (plain && key.code == 'k')) {
    AddDays(-7);
  } else if (key == pc::key::kDown || page_on || (plain && key.code == 'j')) {
    AddDays(7);
  } else {
    return false;
  }
  return true;
}

// Centred in page columns, then made relative to the box. Drawing and hit testing both take the
// column from here, so they cannot drift apart.
int Calendar::grid_col() const {
  return CenteredStart(rect().left + 2, content_width(), kGridWidth) - rect().left;
}

void Calendar::TakeMouse(const pc::MouseReport& report) {
  if (TakeButtonRowClick(report)) {
    return;
  }
  using Action = pc::MouseReport::Action;
  if (report.action == Action::kWheelUp || report.action == Action::kWheelDown) {
    AddMonths(report.action == Action::kWheelUp ? -1 : 1);
    return;
  }
  if (report.action != Action::kPress || report.button != pc::MouseReport::kLeft) {
    return;
  }
  // From here row and col count within the body: row 0 has the month and year, row 1 the frame's
  // top, row 2 the weekday names, rows 3 to 8 the weeks. The column ranges below match what
  // DrawBody prints.
  const int row = report.cell.row - rect().top - body_top();
  const int col = report.cell.col - rect().left - grid_col();
  if (row == 0 && col >= 1 && col <= 9) {
    FocusField(kMonth);
    return;
  }
  if (row == 0 && col >= 18 && col <= 21) {
    FocusField(kYear);
    return;
  }
  const int week = row - 3;
  if (week < 0 || week >= kWeeks || col < 1 || col > 21) {
    return;
  }
  const int first = DayOfWeek(Date{1, date_.month, date_.year});
  // A day owns its two digits and the blank before them. In February 2024, first is 4 (Thursday);
  // a click in week 1 at column 8 gives 7 + 2 - 4 + 1 = 6, a Tuesday. Cells before the 1st or
  // after the last day fall outside the range and are ignored.
  const int day = week * 7 + (col - 1) / 3 - first + 1;
  if (day >= 1 && day <= DaysInMonth(date_.month, date_.year)) {
    date_.day = day;
    FocusField(kDays);
  }
}

void Calendar::DrawBody() {
  const int top = body_top();
  const int g = grid_col();
  std::u32string month(kMonths[static_cast<size_t>(date_.month - 1)]);
  month.resize(9, U' ');
  Put(top, g + 1, FieldAttr(kMonth), month);
  std::u32string year = Characters(std::to_string(date_.year));
  // Right-aligned in four cells; the subtraction is unsigned and needs a year of at most four
  // digits, which the clamps keep.
  year.insert(0, 4 - year.size(), U' ');
  Put(top, g + 18, FieldAttr(kYear), year);
  DrawFrame(top + 1, g, kBodyRows - 1, kGridWidth, theme().box, theme().list_frame);
  Put(top + 2, g + 1, theme().title, U" Su Mo Tu We Th Fr Sa");
  const int first = DayOfWeek(Date{1, date_.month, date_.year});
  const int days = DaysInMonth(date_.month, date_.year);
  for (int day = 1; day <= days; ++day) {
    // 29 February 2024 has cell 4 + 28 = 32: the fifth week (32 / 7 = 4) and Thursday (32 % 7 =
    // 4).
    const int cell = first + day - 1;
    const int row = top + 3 + cell / 7;
    const int col = g + 1 + 3 * (cell % 7);
    std::u32string shown = Characters(std::to_string(day));
    shown.insert(0, 2 - shown.size(), U' ');
    // The blank keeps the box's colour, so the highlight covers the two digit cells alone.
    Put(row, col, theme().box, U" ");
    const int16_t attr = day != date_.day           ? theme().box
                         : focused_field() == kDays ? theme().cursor
                                                    : theme().bar;
    Put(row, col + 1, attr, shown);
  }
}

}  // namespace textwin::dialogs
