/*
 * Asks for one line of text in a field above a row of buttons. The focus is either on the field or
 * on the chosen button, and TakeKey, TakeMouse and TakePaste move it and pass edits to the line
 * editor. The editor holds the text, the cursor and the scroll position, which is brought up to
 * date with Follow when the box is made, laid out again or drawn.
 */
#include "textwin/dialogs/input.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "textwin/dialogs/text.h"
#include "textwin/pc/keys.h"

namespace textwin::dialogs {
namespace {

constexpr int kNaturalField = 30;  // the field's cells in a box of width 0 without a maximum
constexpr int kFieldColumn = 3;    // the field's first column in the box

std::vector<Button> Checked(const InputOptions& options) {
  CheckNotNegative("InputBox", "max_length", options.max_length, "0: no maximum");
  return options.buttons;
}

// The field has one cell more than the text, for the cursor after the last character, and a column
// on each side for the scroll marks: a max_length of 10 gives 11 cells and a natural width of 13.
// Without a maximum, an initial text of 40 characters gives 41 cells.
Dialog::Body BodyOf(const InputOptions& options) {
  const int initial = static_cast<int>(Characters(options.initial).size());
  const int field =
      options.max_length > 0 ? options.max_length + 1 : std::max(kNaturalField, initial + 1);
  return Dialog::Body{.fixed_rows = 1, .natural_width = field + 2, .least_width = 3};
}

}  // namespace

InputBox::InputBox(const InputOptions& options)
    : Dialog("InputBox",
             Common{options.title, options.text, options.height, options.width, options.theme,
                    options.room},
             Checked(options), options.default_button, TextFit::kCut, BodyOf(options),
             NeedsButton::kYes),
      echo_(options.echo),
      editor_(std::string_view(options.initial), options.max_length),
      button_count_(static_cast<int>(options.buttons.size())),
      default_button_(options.default_button) {
  editor_.Follow(field_width(), echo_ == Echo::kMasked);
}

std::string InputBox::text() const {
  return editor_.bytes();
}

// In the field Enter takes the default button; on the row, the one the focus is on.
void InputBox::FocusField() {
  // Choosing the default button again matters after a visit to the row, where another button may
  // have been left chosen.
  field_focused_ = true;
  ChooseButton(default_button_);
}

// The field counts as -1, before button 0: with two buttons, going forwards gives field, 0, 1,
// field, and going backwards from the field gives button 1.
void InputBox::NextStop(bool backwards) {
  const int at = field_focused_ ? -1 : chosen_button();
  const int next =
      backwards ? (at < 0 ? button_count_ - 1 : at - 1) : (at + 1 < button_count_ ? at + 1 : -1);
  if (next < 0) {
    FocusField();
    return;
  }
  field_focused_ = false;
  ChooseButton(next);
}

void InputBox::TakeKey(pc::Key key, unsigned modifiers) {
  if (key == pc::key::kTab || key == pc::key::kShiftTab) {
    NextStop(key == pc::key::kShiftTab);
    return;
  }
  // The row is tried first, for keys such as Enter. It gets the arrows only while a button has the
  // focus; in the field they move the cursor. The second condition keeps keys the row did not take
  // from editing the text behind a focused button.
  if (TakeButtonKey(key, modifiers, /*with_arrows=*/!field_focused_,
                    /*plain_hot_letters=*/false) ||
      !field_focused_) {
    return;
  }
  if (key == pc::key::kIns) {
    editor_.ToggleOverwrite();
  } else if (key == pc::key::kLeft) {
    editor_.Left();
  } else if (key == pc::key::kRight) {
    editor_.Right();
  } else if (key == pc::key::kHome) {
    editor_.Home();
  } else if (key == pc::key::kEnd) {
    editor_.End();
  } else if (key == pc::key::kBackspace) {
    editor_.Backspace();
  } else if (key == pc::key::kDel) {
    // What is left is typed only if it is a plain character: no extended key, no control code and
    // no Alt.
    editor_.Delete();
  } else if (!key.extended() && key.code >= 0x20 && (modifiers & pc::key::kAlt) == 0) {
    editor_.Type(key.character());
  }
}

void InputBox::TakeMouse(const pc::MouseReport& report) {
  if (TakeButtonClick(report)) {
    if (report.action == pc::MouseReport::Action::kPress) {
      field_focused_ = false;
    }
    return;
  }
  if (report.action != pc::MouseReport::Action::kPress || report.button != pc::MouseReport::kLeft) {
    return;
  }
  const pc::Rect box = rect();
  // The report is in page cells, so the field's place in the box is moved by the box's own corner
  // before the test.
  const pc::Rect field{box.top + body_top(), box.left + kFieldColumn, 1, field_width()};
  if (field.contains(report.cell.row, report.cell.col)) {
    FocusField();
    // With nothing of the text on the screen, a click in a hidden field gives it the focus but
    // leaves the cursor in place.
    if (echo_ != Echo::kHidden) {
      editor_.MoveTo(editor_.IndexAtCell(report.cell.col - field.left, echo_ == Echo::kMasked));
    }
  }
}

// A paste is meant for the text, so it takes the focus from a button as well.
void InputBox::TakePaste(std::u32string_view text) {
  FocusField();
  editor_.Paste(text);
}

void InputBox::DrawBody() {
  const int row = body_top();
  const int cells = field_width();
  // The cursor shows while the field has the focus.
  const int16_t cursor_attr = !field_focused_       ? theme().field
                              : editor_.overwrite() ? theme().cursor_overwrite
                                                    : theme().cursor;
  if (echo_ == Echo::kHidden) {
    Fill(row, kFieldColumn, cells, theme().field);
    // The cursor stays in the first cell however much is typed, so the length of a hidden text
    // does not show.
    Fill(row, kFieldColumn, 1, cursor_attr);
    return;
  }
  const std::u32string text = editor_.text();
  const int first = editor_.Follow(cells, echo_ == Echo::kMasked);
  // The characters that fit in the field's cells (a wide character takes two), as typed.
  std::u32string shown(
      FirstCells(std::u32string_view(text).substr(static_cast<size_t>(first)), cells));
  if (echo_ == Echo::kMasked) {
    // One '*' for each character, which takes one cell even for a wide one; Follow and IndexAtCell
    // get the same masked flag, so that scrolling and clicks agree with this.
    shown.assign(std::min(text.size() - static_cast<size_t>(first), static_cast<size_t>(cells)),
                 U'*');
  }
  const auto at = static_cast<size_t>(editor_.cursor() - first);
  const int at_cell = Cells(std::u32string_view(shown).substr(0, std::min(at, shown.size())));
  const char32_t under_cursor = at < shown.size() ? shown[at] : U' ';
  // Counted before the padding is added, which would make shown longer: 40 characters from first 5
  // with 30 shown leave 5, and the right mark is drawn.
  const size_t hidden_after = text.size() - static_cast<size_t>(first) - shown.size();
  shown.append(static_cast<size_t>(cells - Cells(shown)), U' ');
  Put(row, kFieldColumn, theme().field, shown);
  // A wide character under the cursor is painted only if both its cells are inside the field;
  // otherwise it would run over the mark's column.
  if (at_cell + CellsOf(under_cursor) <= cells) {
    Put(row, kFieldColumn + at_cell, cursor_attr, std::u32string(1, under_cursor));
  }
  if (first > 0) {
    Put(row, kFieldColumn - 1, theme().title, U"\u25C4");  // ◄
  }
  if (hidden_after > 0) {
    Put(row, kFieldColumn + cells, theme().title, U"\u25BA");  // ►
  }
}

void InputBox::Relaid() {
  // The field may have a new width, and the old scroll position could leave the cursor out of
  // view.
  editor_.Follow(field_width(), echo_ == Echo::kMasked);
}

}  // namespace textwin::dialogs
