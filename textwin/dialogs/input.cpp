#include "textwin/dialogs/input.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "textwin/dialogs/text.h"
#include "textwin/pc/cp437.h"
#include "textwin/pc/keys.h"

namespace textwin::dialogs {
namespace {

constexpr int kNaturalField = 30;  // the field's cells in a box of width 0 without a maximum
constexpr int kFieldColumn = 3;    // the field's first column in the box

std::vector<Button> Checked(const InputOptions& options) {
  if (options.buttons.empty()) {
    throw std::invalid_argument("textwin::dialogs::InputBox: an input line needs a button");
  }
  if (options.max_length < 0) {
    throw std::invalid_argument("textwin::dialogs::InputBox: max_length " +
                                std::to_string(options.max_length) +
                                " is negative (0: no maximum)");
  }
  return options.buttons;
}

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
             Checked(options), options.default_button, TextFit::kCut, BodyOf(options)),
      echo_(options.echo),
      editor_(Characters(options.initial), options.max_length),
      default_button_(chosen_button()) {
  editor_.Follow(field_width());
}

std::string InputBox::text() const {
  return Utf8Of(editor_.text());
}

void InputBox::TakeKey(pc::Key key, unsigned modifiers) {
  if (TakeStopKey(key, modifiers, field_focused_, default_button_)) {
    return;
  }
  if (TakeButtonKey(key, modifiers, /*with_arrows=*/false, /*plain_hot_letters=*/false)) {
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
    editor_.Delete();
  } else if (!key.extended() && key.code >= 0x20 && (modifiers & pc::key::kAlt) == 0) {
    editor_.Type(pc::Cp437ToUnicode(key.code));
  }
}

void InputBox::TakeMouse(const pc::MouseReport& report) {
  if (TakeButtonClick(report) || report.action != pc::MouseReport::Action::kPress ||
      report.button != pc::MouseReport::kLeft || echo_ == Echo::kHidden) {
    return;
  }
  const pc::Rect box = rect();
  const pc::Rect field{box.top + body_top(), box.left + kFieldColumn, 1, field_width()};
  if (field.contains(report.cell.row, report.cell.col)) {
    editor_.MoveTo(editor_.first_shown() + report.cell.col - field.left);
  }
}

void InputBox::TakePaste(std::u32string_view text) {
  editor_.Paste(text);
}

void InputBox::DrawBody() {
  const int row = body_top();
  const int cells = field_width();
  const int16_t cursor_attr = editor_.overwrite() ? theme().cursor_overwrite : theme().cursor;
  if (echo_ == Echo::kHidden) {
    Fill(row, kFieldColumn, cells, theme().field);
    Fill(row, kFieldColumn, 1, cursor_attr);
    return;
  }
  const std::u32string& text = editor_.text();
  const int first = editor_.Follow(cells);
  std::u32string shown = text.substr(static_cast<size_t>(first), static_cast<size_t>(cells));
  if (echo_ == Echo::kMasked) {
    std::fill(shown.begin(), shown.end(), U'*');
  }
  shown.append(static_cast<size_t>(cells) - shown.size(), U' ');
  Put(row, kFieldColumn, theme().field, shown);
  const int at = editor_.cursor() - first;
  Put(row, kFieldColumn + at, cursor_attr, std::u32string(1, shown[static_cast<size_t>(at)]));
  if (first > 0) {
    Put(row, kFieldColumn - 1, theme().title, U"\u25C4");  // ◄
  }
  if (static_cast<int>(text.size()) > first + cells) {
    Put(row, kFieldColumn + cells, theme().title, U"\u25BA");  // ►
  }
}

}  // namespace textwin::dialogs
