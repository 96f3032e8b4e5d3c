/*
 * Keeps one focus number over a dialog's fields and then its buttons, and routes keys by it. A
 * focused field is offered a key before that key can move the focus or reach the button handling
 * of Dialog. Whenever a field gains the focus the default button is chosen again, so that Enter
 * has a button to take.
 */
#include "textwin/dialogs/field_dialog.h"

#include "textwin/pc/keys.h"

namespace textwin::dialogs {

FieldDialog::FieldDialog(std::string_view call, const Common& common,
                         const std::vector<Button>& buttons, int default_button, const Body& body,
                         int fields)
    : Dialog(call, common, buttons, default_button, TextFit::kCut, body, NeedsButton::kYes),
      fields_(fields),
      buttons_(static_cast<int>(buttons.size())),
      default_button_(default_button),
      focus_(fields + default_button) {}

// Stops below fields_ are fields and the rest are buttons offset by fields_: with 2 fields, stop 3
// is button 1.
void FieldDialog::Focus(int stop, bool forwards) {
  focus_ = stop;
  if (field_focused()) {
    ChooseButton(default_button_);
    FieldEntered(focus_, forwards);
  } else {
    ChooseButton(focus_ - fields_);
  }
}

void FieldDialog::FocusNext() {
  Focus((focus_ + 1) % (fields_ + buttons_), /*forwards=*/true);
}

void FieldDialog::FocusPrevious() {
  const int stops = fields_ + buttons_;
  // Adding stops first keeps the dividend from going negative: from stop 0 of 5, (0 + 5 - 1) % 5
  // is 4, the last button.
  Focus((focus_ + stops - 1) % stops, /*forwards=*/false);
}

// Unlike Focus, this does not call FieldEntered, and a field out of range leaves the focus where
// it was.
void FieldDialog::FocusField(int field) {
  if (field >= 0 && field < fields_) {
    focus_ = field;
    ChooseButton(default_button_);
  }
}

int16_t FieldDialog::FieldAttr(int field) const {
  return field == focused_field() ? theme().cursor : theme().field;
}

void FieldDialog::TakeKey(pc::Key key, unsigned modifiers) {
  const bool tab = key == pc::key::kTab || key == pc::key::kShiftTab;
  // The field sees Tab before the focus moves, so a field with stops of its own can step through
  // them first.
  if (tab && field_focused() && TakeFieldKey(focus_, key, modifiers)) {
    return;
  }
  if (key == pc::key::kTab) {
    FocusNext();
    return;
  }
  if (key == pc::key::kShiftTab) {
    FocusPrevious();
    return;
  }
  if (field_focused()) {
    if (!TakeFieldKey(focus_, key, modifiers)) {
      TakeButtonKey(key, modifiers, /*with_arrows=*/false, /*plain_hot_letters=*/false);
    }
    return;
  }
  if (TakeButtonFocusKey(key)) {
    return;
  }
  if (key == pc::key::kLeft || key == pc::key::kUp) {
    FocusPrevious();
  } else if (key == pc::key::kRight || key == pc::key::kDown) {
    FocusNext();
  } else {
    TakeButtonKey(key, modifiers, /*with_arrows=*/false, /*plain_hot_letters=*/false);
  }
}

bool FieldDialog::TakeButtonRowClick(const pc::MouseReport& report) {
  if (!TakeButtonClick(report)) {
    return false;
  }
  // TakeButtonClick has run by now, so chosen_button() is read after it; a release leaves the
  // focus alone.
  if (report.action == pc::MouseReport::Action::kPress) {
    focus_ = fields_ + chosen_button();
  }
  return true;
}

void FieldDialog::TakeMouse(const pc::MouseReport& report) {
  TakeButtonRowClick(report);
}

}  // namespace textwin::dialogs
