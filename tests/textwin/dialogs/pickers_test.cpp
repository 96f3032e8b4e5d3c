// The mixed gauge's statuses; the range, the calendar and the time box: their keys as dialog's,
// their edges (the ends of a range, month ends and leap years, a time going round), the focus round
// their fields and buttons, clicks and the wheel, their refusals and their answers' formats, as
// tables.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/dialog_machine.h"
#include "textwin/window/typed.h"

namespace {

using dialog_test::Char;
using dialog_test::Key;
using dialog_test::Mouse;
using dialog_test::Press;
using dialog_test::Release;
using textwin::dialogs::Date;
using textwin::dialogs::Ending;
using textwin::dialogs::Outcome;
using textwin::dialogs::TimeOfDay;
namespace dialogs = textwin::dialogs;
namespace key = textwin::pc::key;
using Action = textwin::pc::MouseReport::Action;
using textwin::pc::Event;

class PickersTest : public dialog_test::DialogTest {
 protected:
  void Feed(const std::vector<Event>& events) {
    for (const Event& event : events) {
      host_.Send(event);
    }
  }
};

std::string Name(const Event& event) {
  if (event.kind == Event::Kind::kMouse) {
    return "mouse at " + std::to_string(event.mouse.cell.row) + "," +
           std::to_string(event.mouse.cell.col);
  }
  return textwin::pc::key::KeyName(event.key);
}

// The sequence tried on dialog --rangebox "Volume" 0 0 0 1000 500, step by step: the value and
// where the focus is after each key (the digit place, or -1 on a button).
TEST_F(PickersTest, RangeKeysAsDialogs) {
  dialogs::Range range({.text = "Volume", .min = 0, .max = 1000, .value = 500});
  range.Open();
  ASSERT_EQ(range.places(), 4);
  struct Step {
    Event event;
    int value;
    int place;  // -1: a button has the focus
  };
  const Step steps[] = {
      {Key(key::kUp), 499, -1},  // on OK, Up and Down step by one
      {Key(key::kDown), 500, -1},
      {Key(key::kDown), 501, -1},
      {Key(key::kLeft), 501, 0},  // Left from OK: the value, on its units
      {Key(key::kUp), 500, 0},
      {Key(key::kLeft), 500, 1},
      {Key(key::kUp), 490, 1},
      {Key(key::kLeft), 490, 2},
      {Key(key::kLeft), 490, 3},
      {Key(key::kRight), 490, 2},
      {Key(key::kRight), 490, 1},
      {Key(key::kRight), 490, 0},
      {Key(key::kRight), 490, -1},  // Right from the units: OK
      {Char('7'), 490, -1},         // a digit on a button does nothing
      {Key(key::kLeft), 490, 0},
      {Char('3'), 493, 0},  // a digit sets the one at the cursor
      {Key(key::kLeft), 493, 1},
      {Char('8'), 483, 1},  // 8 tens: 493 becomes 483
      {Char('+'), 493, 1},  // + and - step at the cursor's place, carrying
      {Char('+'), 503, 1},
      {Char('-'), 493, 1},
      {Key(key::kTab), 493, 0},   // Tab on the value: one place lower, as Right
      {Key(key::kTab), 493, -1},  // Tab from the units: OK
      {Key(key::kTab), 493, -1},  // Cancel
      {Key(key::kTab), 493, 3},   // the value, on its highest place
      {Key(key::kTab), 493, 2},
      {Key(key::kShiftTab), 493, 3},  // Shift+Tab: one place higher, as Left
      {Key(key::kDown), 1000, 3},     // 1603 kept to the largest
      {Char('0'), 0, 3},              // 0 thousands
      {Key(key::kUp), 0, 3},          // not below the least
      {Key(key::kPgDn), 34, 3},       // a cell of the bar: 1000 / 30 rounded up
      {Key(key::kPgUp), 0, 3},
      {Key(key::kEnd), 1000, 3},
      {Key(key::kHome), 0, 3},
      {Key(key::kLeft), 0, -1},         // Left from the highest place: the last button
      {Key(key::kEnd), 1000, -1},       // Home and End on a button too
      {Key(key::kShiftTab), 1000, -1},  // OK
      {Key(key::kShiftTab), 1000, 0},   // the value, on its units
      {Key(key::kShiftTab), 1000, 1},
      {Key(key::kTab), 1000, 0},
      {Key(key::kTab), 1000, -1},  // Tab from the units: OK
      {Key(key::kShiftTab), 1000, 0},
      {Key(key::kShiftTab), 1000, 1},
      {Key(key::kShiftTab), 1000, 2},
      {Key(key::kShiftTab), 1000, 3},
      {Key(key::kShiftTab), 1000, -1},  // Shift+Tab from the highest place: the last button
      {Key(key::kShiftTab), 1000, -1},  // OK
      {Key(key::kShiftTab), 1000, 0},
  };
  for (const Step& step : steps) {
    EXPECT_FALSE(range.Take(step.event)) << Name(step.event);
    EXPECT_EQ(range.value(), step.value) << Name(step.event);
    EXPECT_EQ(range.field_focused() ? range.place() : -1, step.place) << Name(step.event);
  }
  EXPECT_TRUE(range.Take(Key(key::kEnter)));
  EXPECT_EQ(range.outcome(), (Outcome{Ending::kButton, 0}));  // the default while on the value
}

TEST_F(PickersTest, RangeEndsAndSigns) {
  struct Case {
    const char* what;
    dialogs::RangeOptions options;
    std::vector<Event> events;
    int value;
  };
  const Case cases[] = {
      {"a value above the largest starts there", {.min = 1, .max = 10, .value = 50}, {}, 10},
      {"and one below the least", {.min = 1, .max = 10, .value = -3}, {}, 1},
      {"Home on a negative least", {.min = -5, .max = 20, .value = 3}, {Key(key::kHome)}, -5},
      {"a digit keeps the sign",
       {.min = -50, .max = 50, .value = -3},
       {Key(key::kLeft), Char('7')},
       -7},
      {"and is kept within the ends",
       {.min = -5, .max = 20, .value = -3},
       {Key(key::kLeft), Char('9')},
       -5},
      {"Down at the largest stays", {.min = 0, .max = 9, .value = 9}, {Key(key::kDown)}, 9},
      {"one value only", {.min = 4, .max = 4, .value = 4}, {Key(key::kPgDn), Key(key::kUp)}, 4},
      {"PgDn over a small range moves by one",
       {.min = 0, .max = 5, .value = 0},
       {Key(key::kPgDn)},
       1},
      {"the whole int range",
       {.min = -2147483647 - 1, .max = 2147483647, .value = 0},
       {Key(key::kEnd), Key(key::kDown)},
       2147483647},
      {"Escape keeps the value", {.min = 0, .max = 9, .value = 2}, {Key(key::kEscape)}, 2},
  };
  for (const Case& c : cases) {
    Feed(c.events);
    Feed({Key(key::kEnter)});
    EXPECT_EQ(dialogs::ChooseValue(Events(), c.options).value, c.value) << c.what;
  }
}

// The bar by mouse: the first cell is the least, the last the largest, the cells between
// rounded to the nearer value; a press gives the value the focus; the wheel steps as Up and Down.
TEST_F(PickersTest, RangeClicksAndWheel) {
  dialogs::Range range({.min = 0, .max = 10, .value = 5});  // a bar of 30 cells
  range.Open();
  const int row = range.rect().top + 2;
  const int left = range.rect().left + 2;
  struct Step {
    Event event;
    int value;
  };
  const Step steps[] = {
      {Press(row, left), 0},
      {Press(row, left + 29), 10},
      {Press(row, left + 14), 5},  // 10 x 14 / 29 = 4.83
      {Press(row, left + 30), 5},  // past the bar: nothing
      {Press(row + 1, left), 5},   // the scale: nothing
      {Mouse(Action::kWheelDown, 1, 1), 6},
      {Mouse(Action::kWheelUp, 1, 1), 5},
  };
  for (const Step& step : steps) {
    range.Take(step.event);
    EXPECT_EQ(range.value(), step.value) << Name(step.event);
  }
  EXPECT_TRUE(range.field_focused());
  // The button row by mouse: Cancel pressed and released.
  const int buttons = range.rect().top + range.rect().rows - 2;
  int cancel = 0;
  for (int col = range.rect().left; col < range.rect().left + range.rect().cols; ++col) {
    if (dialog_test::RowText(buttons, col, 6) == "Cancel") {
      cancel = col;
    }
  }
  ASSERT_NE(cancel, 0);
  range.Take(Press(buttons, cancel));
  EXPECT_FALSE(range.field_focused());
  EXPECT_TRUE(range.Take(Release(buttons, cancel)));
  EXPECT_EQ(range.outcome(), (Outcome{Ending::kButton, 1}));
}

TEST_F(PickersTest, CalendarDays) {
  EXPECT_EQ(dialogs::DaysInMonth(2, 2024), 29);
  EXPECT_EQ(dialogs::DaysInMonth(2, 2023), 28);
  EXPECT_EQ(dialogs::DaysInMonth(2, 1900), 28);
  EXPECT_EQ(dialogs::DaysInMonth(2, 2000), 29);
  EXPECT_EQ(dialogs::DaysInMonth(12, 2023), 31);
  EXPECT_EQ(dialogs::DaysInMonth(13, 2023), 0);
  struct Case {
    Date date;
    int weekday;  // 0 Sunday
  };
  const Case cases[] = {
      {{1, 1, 1}, 1},    {{1, 1, 2000}, 6},   {{4, 7, 1776}, 4},   {{29, 2, 2024}, 4},
      {{1, 3, 2024}, 5}, {{31, 12, 9999}, 5}, {{15, 10, 1582}, 5}, {{5, 1, 2027}, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dialogs::DayOfWeek(c.date), c.weekday) << dialogs::FormatDate(c.date);
  }
  EXPECT_EQ(dialogs::FormatDate({29, 2, 2024}), "29/02/2024");
  EXPECT_EQ(dialogs::FormatDate({1, 12, 33}), "01/12/0033");
}

// Each field's keys from a date, the focus brought there first, and the date after.
TEST_F(PickersTest, CalendarKeysAndMonthEnds) {
  const Event to_month = Key(key::kTab);      // from OK: Cancel, then the month
  const Event to_days = Key(key::kShiftTab);  // from OK back: the days
  struct Case {
    const char* what;
    Date from;
    std::vector<Event> events;
    Date to;
  };
  const Case cases[] = {
      {"a month on from 31 January: the last of February",
       {31, 1, 2024},
       {to_month, to_month, Key(key::kDown)},
       {29, 2, 2024}},
      {"and in a common year",
       {31, 1, 2023},
       {to_month, to_month, Key(key::kRight)},
       {28, 2, 2023}},
      {"the month before January",
       {15, 1, 2024},
       {to_month, to_month, Key(key::kUp)},
       {15, 12, 2023}},
      {"Left on the month", {31, 3, 2024}, {to_month, to_month, Key(key::kLeft)}, {29, 2, 2024}},
      {"a year on from 29 February",
       {29, 2, 2024},
       {to_month, to_month, Key(key::kTab), Key(key::kDown)},
       {28, 2, 2025}},
      {"four years on from it",
       {29, 2, 2024},
       {to_month, to_month, Key(key::kTab), Key(key::kRight), Key(key::kRight), Key(key::kRight),
        Key(key::kRight)},
       {28, 2, 2028}},
      {"a day on from 31 December", {31, 12, 2023}, {to_days, Key(key::kRight)}, {1, 1, 2024}},
      {"a day back from 1 March, leap", {1, 3, 2024}, {to_days, Key(key::kLeft)}, {29, 2, 2024}},
      {"and common", {1, 3, 1900}, {to_days, Char('h')}, {28, 2, 1900}},
      {"a week on", {28, 2, 2024}, {to_days, Key(key::kDown)}, {6, 3, 2024}},
      {"j, k, l",
       {10, 6, 2024},
       {to_days, Char('j'), Char('j'), Char('k'), Char('l')},
       {18, 6, 2024}},
      {"a week back", {3, 1, 2024}, {to_days, Key(key::kUp)}, {27, 12, 2023}},
      // PgUp and PgDn step as Up and Down on each field, as dialog's do.
      {"PgDn on the days: a week on", {28, 2, 2024}, {to_days, Key(key::kPgDn)}, {6, 3, 2024}},
      {"PgUp on the days: a week back", {3, 1, 2024}, {to_days, Key(key::kPgUp)}, {27, 12, 2023}},
      {"PgUp on the month", {31, 3, 2024}, {to_month, to_month, Key(key::kPgUp)}, {29, 2, 2024}},
      {"PgDn on the month", {15, 12, 2023}, {to_month, to_month, Key(key::kPgDn)}, {15, 1, 2024}},
      {"PgUp, PgDn on the year",
       {15, 1, 2023},
       {to_month, to_month, Key(key::kTab), Key(key::kPgDn), Key(key::kPgDn), Key(key::kPgUp)},
       {15, 1, 2024}},
      {"not before 1 January 1",
       {1, 1, 1},
       {to_days, Key(key::kLeft), Key(key::kUp), Key(key::kPgUp)},
       {1, 1, 1}},
      {"not after 31 December 9999",
       {31, 12, 9999},
       {to_days, Key(key::kRight), Key(key::kDown), Key(key::kPgDn)},
       {31, 12, 9999}},
      {"nor past the years' ends",
       {10, 5, 9999},
       {to_month, to_month, Key(key::kTab), Key(key::kDown)},
       {10, 5, 9999}},
      {"the arrows on the buttons move the focus: Right to Cancel, Down to the month",
       {10, 5, 2024},
       {Key(key::kRight), Key(key::kDown)},
       {10, 5, 2024}},
      {"the wheel: a month", {31, 1, 2024}, {Mouse(Action::kWheelDown, 1, 1)}, {29, 2, 2024}},
  };
  for (const Case& c : cases) {
    Feed(c.events);
    Feed({Key(key::kEnter)});
    const dialogs::DateResult got = dialogs::PickDate(Events(), {.date = c.from});
    EXPECT_EQ(dialogs::FormatDate(got.date), dialogs::FormatDate(c.to)) << c.what;
    EXPECT_EQ(got, (dialogs::DateResult{{Ending::kButton, 0}, c.to})) << c.what;
  }
}

// The stops round, from OK: Cancel, the month, the year, the days, OK again.
TEST_F(PickersTest, CalendarFocusAndClicks) {
  dialogs::Calendar calendar({.date = {10, 3, 2024}});
  calendar.Open();
  EXPECT_FALSE(calendar.field_focused());
  EXPECT_EQ(calendar.chosen_button(), 0);
  const int order[] = {-1, dialogs::Calendar::kMonth, dialogs::Calendar::kYear,
                       dialogs::Calendar::kDays, -1};
  for (const int field : order) {
    calendar.Take(Key(key::kTab));
    EXPECT_EQ(calendar.focused_field(), field);
  }
  EXPECT_EQ(calendar.chosen_button(), 0);
  // March 2024 starts on a Friday: the 15th is in the third week, on Friday. The box has no
  // text: the month's row is B = 2, the weeks from B + 3.
  const textwin::pc::Rect box = calendar.rect();
  const int g = box.left + 2;  // CW = 23: the days' frame fills it
  calendar.Take(Press(box.top + 5 + 2, g + 1 + 3 * 5 + 1));
  EXPECT_EQ(calendar.date(), (Date{15, 3, 2024}));
  EXPECT_EQ(calendar.focused_field(), dialogs::Calendar::kDays);
  calendar.Take(Press(box.top + 5, g + 1 + 3 * 4));  // the blank before the 1st
  EXPECT_EQ(calendar.date(), (Date{15, 3, 2024}));
  calendar.Take(Press(box.top + 2, g + 20));
  EXPECT_EQ(calendar.focused_field(), dialogs::Calendar::kYear);
  calendar.Take(Press(box.top + 2, g + 3));
  EXPECT_EQ(calendar.focused_field(), dialogs::Calendar::kMonth);
  EXPECT_EQ(dialog_test::RowText(box.top + 2, g + 1, 5), "March");
  EXPECT_EQ(dialog_test::AttrAt(box.top + 2, g + 1), 0x70);
  EXPECT_EQ(dialog_test::AttrAt(box.top + 2, g + 18), 0x0F);
  // Enter on the month: the default button.
  EXPECT_TRUE(calendar.Take(Key(key::kEnter)));
  EXPECT_EQ(calendar.outcome(), (Outcome{Ending::kButton, 0}));
}

TEST_F(PickersTest, TimeKeysAndGoingRound) {
  const Event to_second = Key(key::kLeft);  // from OK back
  const Event to_hour = Key(key::kShiftTab);
  struct Case {
    const char* what;
    TimeOfDay from;
    std::vector<Event> events;
    std::string to;
  };
  const Case cases[] = {
      {"the second goes round, the minute stays",
       {23, 59, 59},
       {to_second, Key(key::kDown)},
       "23:59:00"},
      {"the hour goes round",
       {23, 59, 59},
       {Key(key::kTab), Key(key::kTab), Key(key::kDown)},
       "00:59:59"},
      {"the minute down from 0",
       {12, 0, 0},
       {to_second, Key(key::kLeft), Key(key::kUp)},
       "12:59:00"},
      {"the hour down from 0", {0, 0, 0}, {to_second, to_hour, to_hour, Key(key::kUp)}, "23:00:00"},
      {"PgUp, PgDn, +, - step by one",
       {10, 10, 10},
       {to_second, Key(key::kPgDn), Key(key::kPgDn), Char('+'), Key(key::kPgUp), Char('-')},
       "10:10:11"},
      {"Home and End",
       {10, 10, 10},
       {to_second, Key(key::kEnd), to_hour, to_hour, Key(key::kHome)},
       "00:10:59"},
      {"End on the hour",
       {10, 10, 10},
       {Key(key::kTab), Key(key::kTab), Key(key::kEnd)},
       "23:10:10"},
      // A digit is appended to the value while it stays within the range, else ignored,
      // as dialog's are (each row tried on dialog --timebox).
      {"digits appended from 0",
       {0, 5, 0},
       {Key(key::kTab), Key(key::kTab), Char('7'), Char('1'), Key(key::kTab), Char('9'),
        Key(key::kTab), Char('4'), Char('5')},
       "07:59:45"},
      {"appended while within the hour's range",
       {2, 10, 10},
       {Key(key::kTab), Key(key::kTab), Char('1'), Char('9')},
       "21:10:10"},
      {"beyond the range: ignored",
       {10, 20, 10},
       {Key(key::kTab), Key(key::kTab), Char('5'), Char('0'), Key(key::kTab), Char('1')},
       "10:20:10"},
      {"after Up, appended to the new value",
       {2, 5, 6},
       {Key(key::kTab), Key(key::kTab), Char('1'), Key(key::kUp), Char('5')},
       "20:05:06"},
      {"the focus leaving and coming back changes nothing",
       {10, 10, 1},
       {to_second, Key(key::kRight), Key(key::kLeft), Char('2')},
       "10:10:12"},
      {"digits and arrows on the buttons do nothing",
       {1, 2, 3},
       {Char('5'), Key(key::kHome), Key(key::kDown), Key(key::kUp)},
       "01:02:03"},
      {"the wheel on a field",
       {1, 2, 3},
       {to_second, Mouse(Action::kWheelDown, 1, 1), Mouse(Action::kWheelDown, 1, 1)},
       "01:02:05"},
      {"and on a button: nothing", {1, 2, 3}, {Mouse(Action::kWheelDown, 1, 1)}, "01:02:03"},
  };
  for (const Case& c : cases) {
    Feed(c.events);
    Feed({Key(key::kEnter)});
    const dialogs::TimeResult got = dialogs::PickTime(Events(), {.time = c.from});
    EXPECT_EQ(dialogs::FormatTime(got.time), c.to) << c.what;
    EXPECT_EQ(got.ending, Ending::kButton) << c.what;
  }
}

// Left and Right go round the stops as Shift+Tab does: from Cancel (the default here) OK, the
// second, the minute, the hour, Cancel, OK.
TEST_F(PickersTest, TimeFocusAndClicks) {
  dialogs::TimeBox box({.time = {7, 5, 0}, .default_button = 1});
  box.Open();
  EXPECT_EQ(box.chosen_button(), 1);
  const int order[] = {
      -1, dialogs::TimeBox::kSecond, dialogs::TimeBox::kMinute, dialogs::TimeBox::kHour, -1, -1};
  for (const int field : order) {
    box.Take(Key(key::kLeft));
    EXPECT_EQ(box.focused_field(), field);
  }
  // On a field Enter takes the default button, Cancel here.
  const textwin::pc::Rect rect = box.rect();
  const int row = rect.top + 2;
  const int hour = textwin::CenteredStart(rect.left + 2, rect.cols - 4, 8);
  EXPECT_EQ(dialog_test::RowText(row, hour, 8), "07:05:00");
  box.Take(Press(row, hour + 4));
  EXPECT_EQ(box.focused_field(), dialogs::TimeBox::kMinute);
  EXPECT_EQ(dialog_test::AttrAt(row, hour + 3), 0x70);
  EXPECT_EQ(dialog_test::AttrAt(row, hour), 0x0F);
  box.Take(Press(row, hour + 2));  // a colon: nothing
  EXPECT_EQ(box.focused_field(), dialogs::TimeBox::kMinute);
  box.Take(Char('9'));  // appended: 5 becomes 59
  EXPECT_TRUE(box.Take(Key(key::kEnter)));
  EXPECT_EQ(box.outcome(), (Outcome{Ending::kButton, 1}));
  EXPECT_EQ(dialogs::FormatTime(box.time()), "07:59:00");
}

TEST_F(PickersTest, EscapeAndTheEndOfTheInput) {
  Feed({Key(key::kShiftTab), Key(key::kRight), Key(key::kEscape)});
  const dialogs::DateResult date = dialogs::PickDate(Events(), {.date = {1, 1, 2024}});
  EXPECT_EQ(date.ending, Ending::kEscape);
  EXPECT_EQ(date.date, (Date{2, 1, 2024}));
  const dialogs::TimeResult time = dialogs::PickTime(Events(), {});
  EXPECT_EQ(time.ending, Ending::kInputEnded);
  const dialogs::RangeResult range = dialogs::ChooseValue(Events(), {.value = 3});
  EXPECT_EQ(range.ending, Ending::kInputEnded);
  EXPECT_EQ(range.value, 3);
}

// Each status as its item's row shows it: the 14 cells of the brackets (the box at column 24,
// the 12 cells within from column 43, centred there by the centring rule), and the attributes
// of those 12 and the closing bracket (t: title, b: box, d: gauge_done, l: gauge_left).
TEST_F(PickersTest, MixedGaugeStatuses) {
  struct Case {
    std::string status;
    std::string cells;
    std::string attrs;
  };
  const Case cases[] = {
      {"0", "[ Succeeded  ]", "btttttttttbbb"},
      {"1", "[   Failed   ]", "bbbttttttbbbb"},
      {"2", "[   Passed   ]", "bbbttttttbbbb"},
      {"3", "[ Completed  ]", "btttttttttbbb"},
      {"4", "[   Checked  ]", "bbbtttttttbbb"},
      {"5", "[    Done    ]", "bbbbttttbbbbb"},
      {"6", "[   Skipped  ]", "bbbtttttttbbb"},
      {"7", "[ In Progress]", "btttttttttttb"},
      {"8", "              ", "bbbbbbbbbbbbb"},  // blank: no brackets either
      {"9", "[     N/A    ]", "bbbbbtttbbbbb"},
      {"10", "[     10     ]", "bbbbbttbbbbbb"},  // no status word: itself
      {"+5", "[     +5     ]", "bbbbbttbbbbbb"},
      {"-45", "[     45%    ]", "dddddlllllllb"},
      {"-100", "[    100%    ]", "ddddddddddddb"},
      {"-150", "[    150%    ]", "ddddddddddddb"},  // full from 100 on
      {"-0", "[     0%     ]", "llllllllllllb"},
      {"unpacking", "[ unpacking  ]", "btttttttttbbb"},
      {"a long status", "[a long stat»]", "ttttttttttttb"},
  };
  for (const Case& c : cases) {
    SetUp();
    dialogs::MixedGauge gauge({.items = {{"step", c.status}}});
    gauge.Open();
    const textwin::pc::Rect box = gauge.rect();
    const int row = box.top + 2;
    const int first = box.left + box.cols - 3 - 13;  // the opening bracket
    EXPECT_EQ(dialog_test::RowText(row, first, 14), c.cells) << c.status;
    std::string attrs;
    for (int col = first + 1; col <= first + 13; ++col) {
      const int attr = dialog_test::AttrAt(row, col);
      attrs += attr == 0x1E   ? 't'
               : attr == 0x1F ? 'b'
               : attr == 0x2F ? 'd'
               : attr == 0x70 ? 'l'
                              : '?';
    }
    EXPECT_EQ(attrs, c.attrs) << c.status;
    EXPECT_EQ(dialog_test::RowText(row, box.left + 2, 4), "step");
    gauge.Close();
  }
}

// More items than the box has rows for: the first ones, a mark on the last row's frame; the
// changes drawn at once; a status of an item not there refused.
TEST_F(PickersTest, MixedGaugeChanges) {
  std::vector<dialogs::GaugeItem> items;
  items.reserve(30);
  for (int i = 0; i < 30; ++i) {
    items.push_back({"item " + std::to_string(i), "7"});
  }
  dialogs::MixedGauge gauge({.text = "Working", .percent = 150, .items = items});
  EXPECT_EQ(gauge.percent(), 100);
  EXPECT_EQ(gauge.shown_items(), 16);  // the largest box: 24 rows, T + N + 7 with T = 1
  gauge.Open();
  const textwin::pc::Rect box = gauge.rect();
  const int last = box.top + 4 + gauge.shown_items() - 1;
  EXPECT_EQ(dialog_test::RowText(last, box.left + 2, 7), "item 15");
  EXPECT_EQ(dialog_test::RowText(last, box.left + box.cols - 1, 1), "▼");
  EXPECT_EQ(dialog_test::RowText(last - 1, box.left + box.cols - 1, 1), "║");
  gauge.SetStatus(15, "2");
  EXPECT_EQ(dialog_test::RowText(last, box.left + box.cols - 14, 10), "  Passed  ");
  gauge.Set(-4);
  EXPECT_EQ(gauge.percent(), 0);
  EXPECT_EQ(dialog_test::AttrAt(last + 2, box.left + 2), 0x70);
  EXPECT_THROW(gauge.SetStatus(30, "0"), std::out_of_range);
  EXPECT_THROW(gauge.SetStatus(-1, "0"), std::out_of_range);
  EXPECT_FALSE(gauge.Take(Key(key::kEnter)));  // it takes no event
  gauge.Close();
}

TEST_F(PickersTest, Refusals) {
  struct Case {
    const char* what;
    std::function<void()> make;
    std::string message;
  };
  const Case cases[] = {
      {"min above max", [] { dialogs::Range({.min = 5, .max = 4}); },
       "textwin::dialogs::Range: min 5 is above max 4"},
      {"no button", [] { dialogs::Range({.buttons = {}}); },
       "textwin::dialogs::Range: buttons is empty, and the dialog needs a button"},
      {"30 February",
       [] {
         dialogs::Calendar({.date = {30, 2, 2024}});
       },
       "textwin::dialogs::Calendar: date 30/2/2024 is no day from 1/1/1 to 31/12/9999"},
      {"29 February of a common year",
       [] {
         dialogs::Calendar({.date = {29, 2, 2023}});
       },
       "textwin::dialogs::Calendar: date 29/2/2023 is no day from 1/1/1 to 31/12/9999"},
      {"month 13",
       [] {
         dialogs::Calendar({.date = {1, 13, 2023}});
       },
       "textwin::dialogs::Calendar: date 1/13/2023 is no day from 1/1/1 to 31/12/9999"},
      {"year 0",
       [] {
         dialogs::Calendar({.date = {1, 1, 0}});
       },
       "textwin::dialogs::Calendar: date 1/1/0 is no day from 1/1/1 to 31/12/9999"},
      {"year 10000",
       [] {
         dialogs::Calendar({.date = {1, 1, 10000}});
       },
       "textwin::dialogs::Calendar: date 1/1/10000 is no day from 1/1/1 to 31/12/9999"},
      {"hour 24",
       [] {
         dialogs::TimeBox({.time = {24, 0, 0}});
       },
       "textwin::dialogs::TimeBox: time 24:0:0 is no time of day (0-23, 0-59, 0-59)"},
      {"second -1",
       [] {
         dialogs::TimeBox({.time = {0, 0, -1}});
       },
       "textwin::dialogs::TimeBox: time 0:0:-1 is no time of day (0-23, 0-59, 0-59)"},
      {"a default button not there", [] { dialogs::TimeBox({.default_button = 2}); },
       "textwin::dialogs::TimeBox: default_button 2 is not one of the 2 buttons (0-1)"},
  };
  for (const Case& c : cases) {
    try {
      c.make();
      ADD_FAILURE() << c.what << ": not refused";
    } catch (const std::invalid_argument& error) {
      EXPECT_EQ(std::string(error.what()), c.message) << c.what;
    }
  }
}

}  // namespace

namespace {

// The form tried on dialog --mixedform: Name, a read-only Id, a hidden password, a read-only
// note of 5 cells, and a field of 6 cells that takes 3 characters.
dialogs::FormOptions Account() {
  using dialogs::FormField;
  return {.fields = {FormField{.label = "Name:", .text = "Ann", .col = 10, .width = 20},
                     FormField{.label = "Id:",
                               .label_row = 2,
                               .text = "42",
                               .row = 2,
                               .col = 10,
                               .width = 8,
                               .read_only = true},
                     FormField{.label = "Pass:",
                               .label_row = 3,
                               .text = "pw",
                               .row = 3,
                               .col = 10,
                               .width = 10,
                               .echo = dialogs::Echo::kHidden},
                     FormField{.label = "Note:",
                               .label_row = 4,
                               .text = "x",
                               .row = 4,
                               .col = 10,
                               .width = 5,
                               .read_only = true},
                     FormField{.label = "Long:",
                               .label_row = 5,
                               .text = "ab",
                               .row = 5,
                               .col = 10,
                               .width = 6,
                               .max_length = 3}}};
}

// Step by step as dialog went: the field with the focus (-1 on a button), its cursor.
TEST_F(PickersTest, FormKeysAsDialogs) {
  dialogs::Form form(Account());
  form.Open();
  EXPECT_EQ(form.focused_field(), 0);
  EXPECT_EQ(form.editor(0).cursor(), 0);  // the cursor starts at the field's start
  struct Step {
    Event event;
    int field;
    int cursor;
  };
  const Step steps[] = {
      {Key(key::kDown), 2, 0},  // past the read-only Id
      {Key(key::kDown), 4, 0},  // past the read-only note
      {Key(key::kDown), 0, 0},  // round
      {Key(key::kUp), 4, 0},       {Key(key::kUp), 2, 0},   {Key(key::kUp), 0, 0},
      {Key(key::kTab), -1, 0},  // Tab: the first button
      {Key(key::kShiftTab), 0, 0}, {Key(key::kEnd), 0, 3},  {Char('c'), 0, 4},
      {Char('d'), 0, 5},           {Key(key::kHome), 0, 0}, {Char('Z'), 0, 1},
      {Key(key::kTab), -1, 1},  // OK
      {Key(key::kTab), -1, 1},  // Cancel
      {Key(key::kTab), 0, 1},   // back to the field, its cursor where it was
      {Key(key::kDown), 2, 0},     {Key(key::kDown), 4, 0}, {Key(key::kEnd), 4, 2},
      {Char('c'), 4, 3},           {Char('d'), 4, 3},  // the field takes 3 characters
  };
  for (const Step& step : steps) {
    EXPECT_FALSE(form.Take(step.event)) << Name(step.event);
    EXPECT_EQ(form.focused_field(), step.field) << Name(step.event);
    if (step.field >= 0) {
      EXPECT_EQ(form.editor(step.field).cursor(), step.cursor) << Name(step.event);
    }
  }
  EXPECT_EQ(form.chosen_button(), 0);
  EXPECT_TRUE(form.Take(Key(key::kEnter)));
  EXPECT_EQ(form.outcome(), (Outcome{Ending::kButton, 0}));
  EXPECT_EQ(form.values(), (std::vector<std::string>{"ZAnncd", "42", "pw", "x", "abc"}));
}

TEST_F(PickersTest, FormAnswers) {
  struct Case {
    const char* what;
    std::vector<Event> events;
    Outcome outcome;
    std::vector<std::string> values;
  };
  const Case cases[] = {
      {"Enter at once", {Key(key::kEnter)}, {Ending::kButton, 0}, {"Ann", "42", "pw", "x", "ab"}},
      {"the hidden field edited",
       {Key(key::kDown), Key(key::kDel), Char('Q'), Key(key::kEnter)},
       {Ending::kButton, 0},
       {"Ann", "42", "Qw", "x", "ab"}},
      {"a paste into the focused field",
       {textwin::pc::PasteEvent("Zoë\nKim"), Key(key::kEnter)},
       {Ending::kButton, 0},
       {"ZoëKimAnn", "42", "pw", "x", "ab"}},
      {"Cancel by Tab",
       {Key(key::kTab), Key(key::kTab), Key(key::kEnter)},
       {Ending::kButton, 1},
       {"Ann", "42", "pw", "x", "ab"}},
      {"Alt+C",
       {Char('x'), Key(key::Alt('c'))},
       {Ending::kButton, 1},
       {"xAnn", "42", "pw", "x", "ab"}},
      {"Escape",
       {Char('x'), Key(key::kEscape)},
       {Ending::kEscape, -1},
       {"xAnn", "42", "pw", "x", "ab"}},
  };
  for (const Case& c : cases) {
    Feed(c.events);
    const dialogs::FormResult got = dialogs::FillForm(Events(), Account());
    EXPECT_EQ(Outcome(got), c.outcome) << c.what;
    EXPECT_EQ(got.values, c.values) << c.what;
  }
}

// What the fields show: the hidden one blank, the masked one a * a character, read-only ones
// in the box's attribute; a click on a field focuses it at that cell, one on a read-only field
// does nothing; the wheel goes from field to field.
TEST_F(PickersTest, FormFieldsShownAndClicked) {
  dialogs::FormOptions options = Account();
  options.fields[4].echo = dialogs::Echo::kMasked;
  dialogs::Form form(options);
  form.Open();
  const textwin::pc::Rect box = form.rect();
  const int first = box.top + 3;      // the form's row 1: B = 2, its frame, then row 1
  const int col = box.left + 2 + 10;  // the fields' column 10
  EXPECT_EQ(dialog_test::RowText(first, col, 5), "Ann  ");
  EXPECT_EQ(dialog_test::RowText(first + 2, col, 10), "          ");
  EXPECT_EQ(dialog_test::RowText(first + 4, col, 6), "**    ");
  EXPECT_EQ(dialog_test::AttrAt(first + 1, col), 0x1F);  // read-only
  EXPECT_EQ(dialog_test::AttrAt(first + 2, col + 1), 0x0F);
  EXPECT_EQ(dialog_test::AttrAt(first, col), 0x70);  // the cursor
  form.Take(Press(first + 1, col));                  // the read-only Id: nothing
  EXPECT_EQ(form.focused_field(), 0);
  form.Take(Press(first + 4, col + 5));  // past the end: the end
  EXPECT_EQ(form.focused_field(), 4);
  EXPECT_EQ(form.editor(4).cursor(), 2);
  form.Take(Press(first, col + 1));
  EXPECT_EQ(form.focused_field(), 0);
  EXPECT_EQ(form.editor(0).cursor(), 1);
  form.Take(Mouse(Action::kWheelDown, 1, 1));
  EXPECT_EQ(form.focused_field(), 2);
  form.Take(Mouse(Action::kWheelUp, 1, 1));
  EXPECT_EQ(form.focused_field(), 0);
}

// A field counts cells: wide characters take two of its cells, the view keeps the cursor's
// cells inside the field and nothing is drawn past it; a click takes the character whose cells
// it falls on.
TEST_F(PickersTest, FormFieldsCountTheCellsOfWideCharacters) {
  dialogs::FormOptions options{
      .fields = {{.label = "Name",
                  .text = "\u4E2D\u6587\u5B57\u4F53",  // 中文字体
                  .col = 8,
                  .width = 6,
                  .max_length = 10},
                 {.label = "Next", .label_row = 2, .row = 2, .col = 8, .width = 6}}};
  dialogs::Form form(options);
  form.Open();
  // The field's first cell: where 中 shows, the cursor on it (a field starts at its text's
  // start).
  int row = 0;
  int col = 0;
  for (int r = 1; r <= 25 && row == 0; ++r) {
    for (int c = 1; c <= 80; ++c) {
      if (textwin::typed::ScreenRead(r, c).glyph == U'\u4E2D') {
        row = r;
        col = c;
        break;
      }
    }
  }
  ASSERT_GT(row, 0) << "中 is not shown";
  EXPECT_EQ(textwin::typed::ScreenRead(row, col + 4).glyph, U'\u5B57');
  EXPECT_EQ(dialog_test::AttrAt(row, col), 0x70) << "the cursor on both cells of 中";
  EXPECT_EQ(dialog_test::AttrAt(row, col + 1), 0x70);
  EXPECT_EQ(dialog_test::AttrAt(row, col + 2), 0x0F);
  const int past = dialog_test::AttrAt(row, col + 6);
  EXPECT_NE(past, 0x0F) << "the field ends at its sixth cell";
  EXPECT_NE(textwin::typed::ScreenRead(row, col + 6).glyph, U'\u4F53') << "体 past the field";
  form.Take(Key(key::kEnd));
  EXPECT_EQ(form.editor(0).first_shown(), 2);
  EXPECT_EQ(textwin::typed::ScreenRead(row, col).glyph, U'\u5B57');
  EXPECT_EQ(textwin::typed::ScreenRead(row, col + 2).glyph, U'\u4F53');
  EXPECT_EQ(dialog_test::AttrAt(row, col + 4), 0x70) << "the cursor after 体";
  EXPECT_EQ(dialog_test::AttrAt(row, col + 5), 0x0F);
  EXPECT_EQ(dialog_test::AttrAt(row, col + 6), past);
  form.Take(Key(key::kHome));
  form.Take(Press(row, col + 3));
  EXPECT_EQ(form.editor(0).cursor(), 1) << "the second cell of 文";
}

// A form of 6 rows in 2: the rows follow the focus, with marks on the frame.
TEST_F(PickersTest, FormScrolls) {
  dialogs::FormOptions options{.form_height = 2};
  for (int row = 1; row <= 6; ++row) {
    options.fields.push_back({.label = "F" + std::to_string(row),
                              .label_row = row,
                              .text = std::to_string(row),
                              .row = row,
                              .col = 4,
                              .width = 4});
  }
  dialogs::Form form(options);
  form.Open();
  ASSERT_EQ(form.form_rows(), 2);
  const textwin::pc::Rect box = form.rect();
  const int mark = box.left + box.cols - 3;
  struct Step {
    Event event;
    int first_row;
    std::string above;  // the marks on the frame's first and last inside rows
    std::string below;
  };
  const Step steps[] = {
      {Key(key::kDown), 0, "│", "▼"}, {Key(key::kDown), 1, "▲", "▼"},
      {Key(key::kDown), 2, "▲", "▼"}, {Key(key::kUp), 2, "▲", "▼"},
      {Key(key::kUp), 1, "▲", "▼"},   {Key(key::kUp), 0, "│", "▼"},
      {Key(key::kUp), 4, "▲", "│"},  // round to the last
  };
  for (const Step& step : steps) {
    form.Take(step.event);
    EXPECT_EQ(form.first_row(), step.first_row) << Name(step.event);
    EXPECT_EQ(dialog_test::RowText(box.top + 3, mark, 1), step.above) << Name(step.event);
    EXPECT_EQ(dialog_test::RowText(box.top + 4, mark, 1), step.below) << Name(step.event);
  }
  EXPECT_EQ(dialog_test::RowText(box.top + 4, box.left + 3, 6), "F6 6  ");
}

// Every field read-only: the focus stays on the buttons, Tab goes round them.
TEST_F(PickersTest, FormWithNothingToEdit) {
  dialogs::Form form({.fields = {{.label = "Id:", .text = "42", .col = 5, .read_only = true}}});
  form.Open();
  EXPECT_EQ(form.focused_field(), -1);
  form.Take(Key(key::kTab));
  EXPECT_EQ(form.chosen_button(), 1);
  form.Take(Key(key::kTab));
  EXPECT_EQ(form.chosen_button(), 0);
  form.Take(Key(key::kDown));
  EXPECT_EQ(form.focused_field(), -1);
  EXPECT_EQ(dialog_test::RowText(form.rect().top + 3, form.rect().left + 3, 6), "Id: 42");
  EXPECT_TRUE(form.Take(Key(key::kEnter)));
  EXPECT_EQ(form.values(), (std::vector<std::string>{"42"}));
}

TEST_F(PickersTest, FormRefusals) {
  struct Case {
    dialogs::FormField field;
    std::string message;
  };
  const Case cases[] = {
      {{.row = 0},
       "textwin::dialogs::Form: fields[0].row 0 is below 1 (the form's first row "
       "and column are 1)"},
      {{.label_col = -2},
       "textwin::dialogs::Form: fields[0].label_col -2 is below 1 (the "
       "form's first row and column are 1)"},
      {{.width = -5},
       "textwin::dialogs::Form: fields[0].width -5 is negative (0: the length of "
       "its text)"},
      {{.max_length = -1},
       "textwin::dialogs::Form: fields[0].max_length -1 is negative (0: the width)"},
  };
  for (const Case& c : cases) {
    try {
      dialogs::Form form({.fields = {c.field}});
      ADD_FAILURE() << c.message << ": not refused";
    } catch (const std::invalid_argument& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

}  // namespace

namespace {

// Each item's levels, from the depths alone: "│  " where the level goes on below the item,
// "├─ " where its own level does, "└─ " where it ends; depths that jump draw what is there.
TEST(TreeLevelsTest, FromTheDepths) {
  struct Case {
    std::vector<int> depths;
    std::vector<std::u32string> levels;
  };
  const Case cases[] = {
      {{0, 1, 1, 2, 1, 0}, {U"", U"├─ ", U"├─ ", U"│  └─ ", U"└─ ", U""}},
      {{0, 1, 2, 2, 0, 1}, {U"", U"└─ ", U"   ├─ ", U"   └─ ", U"", U"└─ "}},
      {{0, 1, 2, 3, 1}, {U"", U"├─ ", U"│  └─ ", U"│     └─ ", U"└─ "}},
      {{0, 0, 0}, {U"", U"", U""}},
      {{2, 0}, {U"   └─ ", U""}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    std::vector<dialogs::TreeItem> items;
    for (const int depth : c.depths) {
      items.push_back({.tag = "t", .text = "x", .depth = depth});
    }
    EXPECT_EQ(dialogs::TreeLevels(items), c.levels) << c.depths.size();
  }
}

// As dialog --treeview: Space chooses the item with the bar, Enter gives its tag; with none
// chosen the tag is empty; the first item on is chosen at the start.
TEST_F(PickersTest, TreeAnswers) {
  const std::vector<dialogs::TreeItem> items = {{"a", "Alpha", false, 0},
                                                {"b", "Beta", true, 1},
                                                {"c", "Gamma", false, 2},
                                                {"d", "Delta", false, 1},
                                                {"e", "Eps", true, 0}};
  struct Case {
    const char* what;
    std::vector<Event> events;
    std::vector<dialogs::TreeItem> items;
    Outcome outcome;
    std::string tag;
  };
  const Case cases[] = {
      {"the first on", {Key(key::kEnter)}, items, {Ending::kButton, 0}, "b"},
      {"Down twice, Space",
       {Key(key::kDown), Key(key::kDown), Key(key::kSpace), Key(key::kEnter)},
       items,
       {Ending::kButton, 0},
       "c"},
      {"Space twice keeps it",
       {Key(key::kSpace), Key(key::kSpace), Key(key::kEnter)},
       items,
       {Ending::kButton, 0},
       "a"},
      {"a letter finds the text",
       {Char('d'), Key(key::kSpace), Key(key::kEnter)},
       items,
       {Ending::kButton, 0},
       "d"},
      {"End, Space",
       {Key(key::kEnd), Key(key::kSpace), Key(key::kEnter)},
       items,
       {Ending::kButton, 0},
       "e"},
      {"none chosen",
       {Key(key::kDown), Key(key::kEnter)},
       {{"a", "Alpha", false, 0}, {"b", "Beta", false, 1}},
       {Ending::kButton, 0},
       ""},
      {"Cancel", {Key(key::kTab), Key(key::kEnter)}, items, {Ending::kButton, 1}, "b"},
      {"Escape", {Key(key::kEscape)}, items, {Ending::kEscape, -1}, "b"},
  };
  for (const Case& c : cases) {
    Feed(c.events);
    const dialogs::TreeResult got = dialogs::PickInTree(Events(), {.items = c.items});
    EXPECT_EQ(Outcome(got), c.outcome) << c.what;
    EXPECT_EQ(got.tag, c.tag) << c.what;
  }
}

// A click on a row chooses its item, the wheel moves the bar; the levels widen the box.
TEST_F(PickersTest, TreeClicksAndWidth) {
  dialogs::Tree tree(
      {.items = {{"r", "root", false, 0}, {"k", "kid", false, 1}, {"g", "grandchild", false, 2}}});
  EXPECT_EQ(tree.rect().cols, 1 + 4 + 6 + 10 + 1 + 6);
  tree.Open();
  const textwin::pc::Rect box = tree.rect();
  tree.Take(Press(box.top + 3 + 2, box.left + 8));
  EXPECT_EQ(tree.chosen(), 2);
  EXPECT_EQ(tree.chosen_tag(), "g");
  EXPECT_EQ(dialog_test::RowText(box.top + 3 + 2, box.left + 3, 21), " (•)    └─ grandchild");
  tree.Take(Mouse(Action::kWheelUp, 1, 1));
  EXPECT_EQ(tree.current(), 1);
  try {
    dialogs::Tree bad({.items = {{"a", "A", false, 0}, {"b", "B", false, -1}}});
    ADD_FAILURE() << "a negative depth was taken";
  } catch (const std::invalid_argument& error) {
    EXPECT_EQ(std::string(error.what()),
              "textwin::dialogs::Tree: items[1].depth -1 is negative (0: the top)");
  }
}

}  // namespace
