// The calendar: a month's days under its month and year, one day chosen, and a row of buttons;
// the month, the year and the days are fields of their own. docs/dialogs.md, "Calendar".
#pragma once

#include <string>
#include <vector>

#include "textwin/dialogs/field_dialog.h"

namespace textwin::dialogs {

// A day of the proleptic Gregorian calendar, 1 January 1 to 31 December 9999.
struct Date {
  int day = 1;
  int month = 1;  // 1 January ... 12 December
  int year = 2000;
  friend bool operator==(const Date&, const Date&) = default;
};

// The days month has in year (29 for February of a leap year); 0 for a month not 1-12.
int DaysInMonth(int month, int year);
// 0 Sunday ... 6 Saturday.
int DayOfWeek(const Date& date);
// "dd/mm/yyyy", as dialog answers: "29/02/2024".
std::string FormatDate(const Date& date);

struct CalendarOptions {
  std::string title{};
  std::string text{};
  int height = 0;
  int width = 0;
  Date date{};  // the day chosen at the start; one that is no day of the calendar is refused
  std::vector<Button> buttons = OkCancel();  // at least one
  int default_button = 0;
  Theme theme{};
  pc::Rect room = pc::kPage;
};

class Calendar : public FieldDialog {
 public:
  // The fields, in their order as stops.
  enum Field { kMonth = 0, kYear = 1, kDays = 2 };

  explicit Calendar(const CalendarOptions& options);

  const Date& date() const { return date_; }

 protected:
  bool TakeFieldKey(int field, pc::Key key, unsigned modifiers) override;
  void TakeMouse(const pc::MouseReport& report) override;
  void DrawBody() override;

 private:
  int grid_col() const;  // G: the days' frame's first column, in the box
  void AddDays(int days);
  void AddMonths(int months);
  void AddYears(int years);

  Date date_;
};

}  // namespace textwin::dialogs
