// The input line: a text above a field of one line that scrolls sideways, and a row of
// buttons; the text in UTF-8, measured in characters, with a maximum length and the hidden
// forms for passwords. The field and each button are Tab stops. What is typed is kept as
// typed: the answer is the typed characters in UTF-8, and the initial text's bytes that the
// editing did not touch as they were given. docs/dialogs.md, "Input line".
#pragma once

#include <string>
#include <vector>

#include "textwin/dialogs/dialog.h"
#include "textwin/dialogs/line_editor.h"

namespace textwin::dialogs {

// How the field shows what is typed.
enum class Echo {
  kShown,   // as typed
  kMasked,  // a '*' a character
  kHidden,  // nothing at all: the field stays blank and the cursor on its first cell
};

struct InputOptions {
  std::string title{};
  std::string text{};
  int height = 0;
  int width = 0;
  std::string initial{};  // the text to start with (UTF-8; other bytes are kept as they are)
  int max_length = 0;     // in characters; 0: no maximum
  Echo echo = Echo::kShown;
  std::vector<Button> buttons = OkCancel();  // at least one
  int default_button = 0;
  Theme theme{};
  pc::Rect room = pc::kPage;
};

class InputBox : public Dialog {
 public:
  explicit InputBox(const InputOptions& options);

  // The text as it stands (UTF-8, but for the initial text's bytes kept as given), and its
  // editing state.
  std::string text() const;
  const LineEditor& editor() const { return editor_; }
  // Whether the field has the focus (the keys edit it) rather than the button row.
  bool field_focused() const { return field_focused_; }

 protected:
  void TakeKey(pc::Key key, unsigned modifiers) override;
  void TakeMouse(const pc::MouseReport& report) override;
  void TakePaste(std::u32string_view text) override;
  void DrawBody() override;
  void Relaid() override;

 private:
  int field_width() const { return width() - 6; }
  // Tab and Shift+Tab round the stops: the field, then each button.
  void NextStop(bool backwards);
  void FocusField();

  Echo echo_;
  LineEditor editor_;
  int button_count_;
  int default_button_;
  bool field_focused_ = true;
};

}  // namespace textwin::dialogs
