// The range: a value from a least to a largest one on a bar that fills as it grows, its digits
// edited one at a time, and a row of buttons. docs/dialogs.md, "Range".
#pragma once

#include <string>
#include <vector>

#include "textwin/dialogs/field_dialog.h"

namespace textwin::dialogs {

struct RangeOptions {
  std::string title{};
  std::string text{};
  int height = 0;
  int width = 0;
  int min = 0;                               // above max is refused
  int max = 100;                             //
  int value = 0;                             // outside min and max: the nearer of them
  std::vector<Button> buttons = OkCancel();  // at least one
  int default_button = 0;
  Theme theme{};
  pc::Rect room = pc::kPage;
};

class Range : public FieldDialog {
 public:
  explicit Range(const RangeOptions& options);

  int value() const { return value_; }
  // The digit place the cursor is on: 0 the units, 1 the tens, ...; places() of them.
  int place() const { return place_; }
  int places() const { return places_; }

 protected:
  bool TakeFieldKey(int field, pc::Key key, unsigned modifiers) override;
  bool TakeButtonFocusKey(pc::Key key) override;
  void FieldEntered(int field, bool forwards) override;
  void TakeMouse(const pc::MouseReport& report) override;
  void DrawBody() override;

 private:
  int bar_width() const { return content_width(); }
  void Set(long long value);
  // Up and Down, PgUp and PgDn, Home and End: true when key was one of them.
  bool Step(pc::Key key, long long unit);
  void SetDigit(int digit);

  int min_;
  int max_;
  int value_;
  int places_;       // the digits of the longer end
  int field_width_;  // VW: the longer end written out
  int place_ = 0;
};

}  // namespace textwin::dialogs
