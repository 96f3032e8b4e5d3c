// The time box: the hour, the minute and the second of a day, each a field, and a row of
// buttons. docs/dialogs.md, "Time box".
#pragma once

#include <string>
#include <vector>

#include "textwin/dialogs/field_dialog.h"

namespace textwin::dialogs {

struct TimeOfDay {
  int hour = 0;    // 0-23
  int minute = 0;  // 0-59
  int second = 0;  // 0-59
  friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};

// "hh:mm:ss", as dialog answers: "07:05:00".
std::string FormatTime(const TimeOfDay& time);

struct TimeOptions {
  std::string title{};
  std::string text{};
  int height = 0;
  int width = 0;
  TimeOfDay time{};                          // a field outside its range is refused
  std::vector<Button> buttons = OkCancel();  // at least one
  int default_button = 0;
  Theme theme{};
  pc::Rect room = pc::kPage;
};

class TimeBox : public FieldDialog {
 public:
  // The fields, in their order as stops.
  enum Field { kHour = 0, kMinute = 1, kSecond = 2 };

  explicit TimeBox(const TimeOptions& options);

  const TimeOfDay& time() const { return time_; }

 protected:
  bool TakeFieldKey(int field, pc::Key key, unsigned modifiers) override;
  void TakeMouse(const pc::MouseReport& report) override;
  void DrawBody() override;

 private:
  int& ValueOf(int field);
  int fields_col() const;  // the hour's first column, in the box

  TimeOfDay time_;
};

}  // namespace textwin::dialogs
