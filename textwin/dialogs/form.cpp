/*
 * Lays out labelled text fields in a scrolling frame above a row of buttons, and edits the field
 * that has the focus. The constructor checks the options, sizes the body and makes one line editor
 * for each field; after that fields_, shown_ and editors_ are read with the same index. Keys,
 * clicks and pastes change current_, on_field_ and the editors, and DrawBody paints from that
 * state. Each move onto a field goes through FocusField, which also scrolls the field's row into
 * view.
 */
#include "textwin/dialogs/form.h"

#include <algorithm>
#include <string>
#include <utility>

#include "textwin/dialogs/text.h"
#include "textwin/pc/keys.h"

namespace textwin::dialogs {
namespace {

constexpr int kFrame = 2;  // the form frame's two columns, or rows

// Runs while the arguments of the base constructor are made, so the options are checked before any
// member of Form is set. The message names the field and its part, as in "fields[2].row 0 is below
// 1".
std::vector<Button> Checked(const FormOptions& options) {
  CheckNotNegative("Form", "form_height", options.form_height, "0: the lowest row used");
  for (size_t i = 0; i < options.fields.size(); ++i) {
    const FormField& field = options.fields[i];
    const std::string name = "fields[" + std::to_string(i) + "].";
    for (const auto& [part, value] : {std::pair<const char*, int>{"label_row", field.label_row},
                                      {"label_col", field.label_col},
                                      {"row", field.row},
                                      {"col", field.col}}) {
      if (value < 1) {
        RefuseOptions("Form", name + part + " " + std::to_string(value) +
                                  " is below 1 (the form's first row and column are 1)");
      }
    }
    CheckNotNegative("Form", name + "width", field.width, "0: the length of its text");
    CheckNotNegative("Form", name + "max_length", field.max_length, "0: the width");
  }
  return options.buttons;
}

int WidthOf(const FormField& field) {
  return field.width > 0 ? field.width : static_cast<int>(Characters(field.text).size());
}

// The width is the furthest column that a field or label reaches, plus the frame: a field at col
// 12 with width 20 ends at 11 + 20 = 31, which gives 33. The row of an empty label does not count
// towards the height, and a form without fields still gets one row.
Dialog::Body BodyOf(const FormOptions& options) {
  int lowest = 0;
  int rightmost = 0;
  for (const FormField& field : options.fields) {
    lowest = std::max({lowest, field.row, field.label.empty() ? 0 : field.label_row});
    rightmost = std::max({rightmost, field.col - 1 + WidthOf(field),
                          field.label_col - 1 + static_cast<int>(Characters(field.label).size())});
  }
  const int rows = options.form_height > 0 ? options.form_height : std::max(lowest, 1);
  return Dialog::Body{.fixed_rows = kFrame,
                      .wanted_rows = rows,
                      .least_rows = 1,
                      .natural_width = rightmost + kFrame,
                      .least_width = 1 + kFrame};
}

}  // namespace

Form::Form(const FormOptions& options)
    : Dialog("Form",
             Common{options.title, options.text, options.height, options.width, options.theme,
                    options.room},
             Checked(options), options.default_button, TextFit::kCut, BodyOf(options),
             NeedsButton::kYes),
      fields_(options.fields),
      default_button_(options.default_button),
      button_count_(static_cast<int>(options.buttons.size())) {
  for (const FormField& field : fields_) {
    const int width = WidthOf(field);
    shown_.push_back(Shown{Characters(field.label), width});
    // The limit is at least 1 even for a field with no width, no maximum and no text.
    editors_.emplace_back(std::string_view(field.text),
                          field.max_length > 0 ? field.max_length : std::max(width, 1));
    editors_.back().Home();
  }
  // With current_ still -1 the search begins at field 0, so the first field that can be edited
  // gets the focus. If all are read-only, or there are none, current_ stays -1 and the focus is on
  // the buttons.
  current_ = NextField(1);
  if (current_ >= 0) {
    on_field_ = true;
    Follow();
  }
}

std::vector<std::string> Form::values() const {
  std::vector<std::string> out;
  for (const LineEditor& editor : editors_) {
    out.push_back(editor.bytes());
  }
  return out;
}

// Tries each field once, the current one last, so a lone editable field finds itself again. With
// nothing current, a forward search starts at field 0 and a backward one at the last. Adding 2 *
// count keeps the dividend positive: from field 0 of 3 going back, (0 - 1 + 6) % 3 is 2. The max
// avoids a modulo by zero, though with no fields the loop does not run.
int Form::NextField(int step) const {
  const int count = static_cast<int>(fields_.size());
  for (int i = 1; i <= count; ++i) {
    const int index = ((current_ < 0 ? (step > 0 ? -1 : 0) : current_) + step * i + 2 * count) %
                      std::max(count, 1);
    if (!fields_[static_cast<size_t>(index)].read_only) {
      return index;
    }
  }
  return -1;
}

void Form::FocusField(int field) {
  current_ = field;
  on_field_ = true;
  ChooseButton(default_button_);
  Follow();
}

// Scrolls no further than needed: with 5 rows in view from row 0, a field at row index 7 sets
// first_row_ to 7 - 5 + 1 = 3, so that it becomes the bottom row.
void Form::Follow() {
  if (current_ < 0) {
    return;
  }
  const int rows = std::max(form_rows(), 1);
  const int row = fields_[static_cast<size_t>(current_)].row - 1;
  if (row < first_row_) {
    first_row_ = row;
  } else if (row >= first_row_ + rows) {
    first_row_ = row - rows + 1;
  }
}

void Form::TakeKey(pc::Key key, unsigned modifiers) {
  if (key == pc::key::kTab || key == pc::key::kShiftTab) {
    const bool back = key == pc::key::kShiftTab;
    // Tab treats all the fields as a single stop, the one last focused, with the buttons after it;
    // -1 stands for that stop. With two buttons, Tab goes field, 0, 1, field.
    const int at = on_field_ ? -1 : chosen_button();
    const int next =
        back ? (at < 0 ? button_count_ - 1 : at - 1) : (at + 1 < button_count_ ? at + 1 : -1);
    if (next < 0 && current_ >= 0) {
      FocusField(current_);
    } else {
      // Reached for a button, or when no field can take the focus; then the round passes from the
      // last button straight to the first, or back.
      on_field_ = false;
      ChooseButton(next < 0 ? (back ? button_count_ - 1 : 0) : next);
    }
    return;
  }
  if (on_field_ && (key == pc::key::kUp || key == pc::key::kDown)) {
    // on_field_ is only set with a valid current_, so at least that field is editable and
    // NextField cannot return -1 here.
    FocusField(NextField(key == pc::key::kDown ? 1 : -1));
    editors_[static_cast<size_t>(current_)].Home();
    return;
  }
  // On a field the row gets no arrows, since Left and Right move the cursor in the text, and no
  // plain hot letters, since letters are typed. While a button has the focus the key ends here,
  // whether the row took it or not.
  if (TakeButtonKey(key, modifiers, /*with_arrows=*/!on_field_, /*plain_hot_letters=*/false) ||
      !on_field_) {
    return;
  }
  LineEditor& editor = editors_[static_cast<size_t>(current_)];
  if (key == pc::key::kIns) {
    editor.ToggleOverwrite();
  } else if (key == pc::key::kLeft) {
    editor.Left();
  } else if (key == pc::key::kRight) {
    editor.Right();
  } else if (key == pc::key::kHome) {
    editor.Home();
  } else if (key == pc::key::kEnd) {
    editor.End();
  } else if (key == pc::key::kBackspace) {
    editor.Backspace();
  } else if (key == pc::key::kDel) {
    // Control codes below 0x20 and keys held with Alt are not typed as text.
    editor.Delete();
  } else if (!key.extended() && key.code >= 0x20 && (modifiers & pc::key::kAlt) == 0) {
    editor.Type(key.character());
  }
}

// Both the drawing and the mouse use this rectangle, so a click lands on what is painted. The
// width is cut at the frame's inner edge: in a box 40 wide, inner is 34, and a field at col 30
// with width 10 keeps 34 - 29 = 5 cells.
pc::Rect Form::FieldCells(int field) const {
  const FormField& f = fields_[static_cast<size_t>(field)];
  const int row = f.row - 1 - first_row_;
  const int inner = width() - 6;
  const int cells = std::min(shown_[static_cast<size_t>(field)].width, inner - (f.col - 1));
  if (row < 0 || row >= form_rows() || cells <= 0) {
    return pc::Rect{};
  }
  return pc::Rect{rect().top + body_top() + 1 + row, rect().left + 2 + f.col, 1, cells};
}

void Form::TakeMouse(const pc::MouseReport& report) {
  if (TakeButtonClick(report)) {
    if (report.action == pc::MouseReport::Action::kPress) {
      // current_ is kept, so that Tab or a paste can return to the field that was being edited.
      on_field_ = false;
    }
    return;
  }
  using Action = pc::MouseReport::Action;
  if (report.action == Action::kWheelUp || report.action == Action::kWheelDown) {
    if (on_field_) {
      // The wheel steps through the fields as Up and Down do, and the rows scroll because the
      // focus moves.
      TakeKey(report.action == Action::kWheelUp ? pc::key::kUp : pc::key::kDown, 0);
    }
    return;
  }
  if (report.action != Action::kPress || report.button != pc::MouseReport::kLeft) {
    return;
  }
  for (int i = 0; i < static_cast<int>(fields_.size()); ++i) {
    const pc::Rect cells = FieldCells(i);
    if (fields_[static_cast<size_t>(i)].read_only || cells.empty() ||
        !cells.contains(report.cell.row, report.cell.col)) {
      continue;
    }
    FocusField(i);
    LineEditor& editor = editors_[static_cast<size_t>(i)];
    // A hidden field paints none of its characters, so the clicked cell says nothing about a place
    // in the text.
    if (fields_[static_cast<size_t>(i)].echo != Echo::kHidden) {
      editor.MoveTo(editor.IndexAtCell(report.cell.col - cells.left,
                                       fields_[static_cast<size_t>(i)].echo == Echo::kMasked));
    }
    return;
  }
}

// A paste while a button has the focus goes to the last focused field and takes the focus there.
void Form::TakePaste(std::u32string_view text) {
  if (current_ >= 0) {
    FocusField(current_);
    editors_[static_cast<size_t>(current_)].Paste(text);
  }
}

void Form::DrawBody() {
  const int top = body_top();
  const int rows = form_rows();
  const int inner = width() - 6;
  DrawFrame(top, 2, rows + kFrame, width() - 4, theme().box, theme().list_frame);
  for (int i = 0; i < static_cast<int>(fields_.size()); ++i) {
    const FormField& field = fields_[static_cast<size_t>(i)];
    const Shown& shown = shown_[static_cast<size_t>(i)];
    const int label_row = field.label_row - 1 - first_row_;
    const int label_cells = inner - (field.label_col - 1);
    if (!shown.label.empty() && label_row >= 0 && label_row < rows && label_cells > 0) {
      Put(top + 1 + label_row, 2 + field.label_col, theme().box,
          std::u32string_view(shown.label).substr(0, static_cast<size_t>(label_cells)));
    }
    const pc::Rect cells = FieldCells(i);
    if (cells.empty()) {
      continue;
    }
    const int row = cells.top - rect().top;
    const int col = cells.left - rect().left;
    LineEditor& editor = editors_[static_cast<size_t>(i)];
    const bool focused = i == focused_field();
    const int16_t attr = field.read_only ? theme().box : theme().field;
    if (field.echo == Echo::kHidden) {
      Fill(row, col, cells.cols, attr);
      if (focused) {
        Fill(row, col, 1, editor.overwrite() ? theme().cursor_overwrite : theme().cursor);
      }
      continue;
    }
    const bool masked = field.echo == Echo::kMasked;
    // Follow gives the first character in view, and the cursor and the text below are both
    // measured from it. It is told about masking because a '*' takes one cell even where the
    // character itself takes two.
    const int first = editor.Follow(cells.cols, masked);
    // The characters that fit in the field's cells (a wide character takes two), or a '*' each.
    const std::u32string all = editor.text();
    std::u32string text(
        FirstCells(std::u32string_view(all).substr(static_cast<size_t>(first)), cells.cols));
    if (masked) {
      text.assign(
          std::min(all.size() - static_cast<size_t>(first), static_cast<size_t>(cells.cols)), U'*');
    }
    const auto at = static_cast<size_t>(editor.cursor() - first);
    const int at_cell = Cells(std::u32string_view(text).substr(0, std::min(at, text.size())));
    const char32_t under_cursor = at < text.size() ? text[at] : U' ';
    // The padding paints the rest of the field, so characters from a longer earlier text do not
    // stay behind.
    text.append(static_cast<size_t>(cells.cols - Cells(text)), U' ');
    Put(row, col, attr, text);
    // A wide character that would cross the field's right edge is not painted as the cursor.
    if (focused && at_cell + CellsOf(under_cursor) <= cells.cols) {
      Put(row, col + at_cell, editor.overwrite() ? theme().cursor_overwrite : theme().cursor,
          std::u32string(1, under_cursor));
    }
  }
  int lowest = 0;
  for (const FormField& field : fields_) {
    lowest = std::max({lowest, field.row, field.label.empty() ? 0 : field.label_row});
  }
  if (first_row_ > 0) {
    Put(top + 1, width() - 3, theme().title, U"\u25B2");  // ▲
  }
  // Rows first_row_ + 1 to first_row_ + rows are in view, counted from 1: with 5 rows from 2, the
  // mark shows when lowest is 8 or more.
  if (first_row_ + rows < lowest) {
    Put(top + rows, width() - 3, theme().title, U"\u25BC");  // ▼
  }
}

// The rows scrolled as little as shows the focused field in the new rows.
void Form::Relaid() {
  // Without starting again from the top, a box that grew would stay scrolled further than it
  // needs.
  first_row_ = 0;
  Follow();
}

}  // namespace textwin::dialogs
