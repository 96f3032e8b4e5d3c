// What the dialogs with fields besides their buttons share (the range, the calendar, the time
// box): the fields and then each button are stops, one of them has the focus, Tab and Shift+Tab
// go round them, and Enter takes the focused button, or the default one while a field has the
// focus. docs/dialogs.md, "Fields and buttons".
#pragma once

#include <string_view>
#include <vector>

#include "textwin/dialogs/dialog.h"

namespace textwin::dialogs {

class FieldDialog : public Dialog {
 public:
  // Whether a field has the focus, and which (0 the first; -1 while a button has it).
  bool field_focused() const { return focus_ < fields_; }
  int focused_field() const { return field_focused() ? focus_ : -1; }

 protected:
  // The focus starts on the default button.
  FieldDialog(std::string_view call, const Common& common, const std::vector<Button>& buttons,
              int default_button, const Body& body, int fields);

  // A key while field has the focus: true when the field took it (else Tab and Shift+Tab move
  // the focus, and the button row's keys are tried: Enter, Escape, Alt with a hot letter).
  virtual bool TakeFieldKey(int field, pc::Key key, unsigned modifiers) = 0;
  // A key while a button has the focus, before the arrows move the focus: true when taken.
  virtual bool TakeButtonFocusKey(pc::Key /*key*/) { return false; }
  // The focus came to field: forwards (Tab, Right) or backwards (Shift+Tab, Left).
  virtual void FieldEntered(int /*field*/, bool /*forwards*/) {}

  // The next, the previous stop, round; the focus onto a field.
  void FocusNext();
  void FocusPrevious();
  void FocusField(int field);
  // A field's attribute: `cursor` while it has the focus, else `field`.
  int16_t FieldAttr(int field) const;
  // A press or release on the button row: the focus follows a press on a button; true when
  // the report was on a button.
  bool TakeButtonRowClick(const pc::MouseReport& report);

  void TakeKey(pc::Key key, unsigned modifiers) override;
  void TakeMouse(const pc::MouseReport& report) override;

 private:
  void Focus(int stop, bool forwards);

  int fields_;
  int buttons_;
  int default_button_;
  int focus_;
};

}  // namespace textwin::dialogs
