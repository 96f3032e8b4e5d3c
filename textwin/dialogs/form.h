// The form: labels and fields at the rows and columns given, in a frame that scrolls, and a row
// of buttons; fields masked, hidden or read-only, each with its width and the characters it
// takes. docs/dialogs.md, "Form".
#pragma once

#include <string>
#include <vector>

#include "textwin/dialogs/dialog.h"
#include "textwin/dialogs/input.h"
#include "textwin/dialogs/line_editor.h"

namespace textwin::dialogs {

// Rows and columns count from 1, the form's first inside its frame.
struct FormField {
  std::string label{};
  int label_row = 1;
  int label_col = 1;
  std::string text{};  // the text to start with (UTF-8; other bytes are kept as they are)
  int row = 1;
  int col = 1;
  int width = 0;       // the cells it shows; 0: the length of its text
  int max_length = 0;  // the characters it takes; 0: width
  Echo echo = Echo::kShown;
  bool read_only = false;  // shown, never focused nor edited
};

struct FormOptions {
  std::string title{};
  std::string text{};
  int height = 0;
  int width = 0;
  int form_height = 0;  // the rows inside the form's frame; 0: the lowest row used
  std::vector<FormField> fields{};
  std::vector<Button> buttons = OkCancel();  // at least one
  int default_button = 0;
  Theme theme{};
  pc::Rect room = pc::kPage;
};

class Form : public Dialog {
 public:
  explicit Form(const FormOptions& options);

  // Every field's text, in the order given.
  std::vector<std::string> values() const;
  // The field with the focus (an index of the fields), or -1 while a button has it.
  int focused_field() const { return on_field_ ? current_ : -1; }
  const LineEditor& editor(int field) const { return editors_.at(static_cast<size_t>(field)); }
  // The form's rows inside its frame, and the first row in view (0: the form's row 1).
  int form_rows() const { return body_rows(); }
  int first_row() const { return first_row_; }

 protected:
  void TakeKey(pc::Key key, unsigned modifiers) override;
  void TakeMouse(const pc::MouseReport& report) override;
  void TakePaste(std::u32string_view text) override;
  void DrawBody() override;
  void Relaid() override;

 private:
  struct Shown {
    std::u32string label;
    int width;  // the cells it shows
  };
  // The next field that is not read-only, from current_ on (step 1 or -1), round; -1: none.
  int NextField(int step) const;
  void FocusField(int field);
  void Follow();  // scrolls the rows so that the focused field's row is in view
  // The field's cells on the page (rows out of view, or cut to nothing: an empty rectangle).
  pc::Rect FieldCells(int field) const;

  std::vector<FormField> fields_;
  std::vector<Shown> shown_;
  std::vector<LineEditor> editors_;
  int current_ = -1;  // the field that has, or last had, the focus; -1: none can
  bool on_field_ = false;
  int default_button_;
  int button_count_;
  int first_row_ = 0;
};

}  // namespace textwin::dialogs
