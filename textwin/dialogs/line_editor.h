// The input line's editing, apart from its drawing: the text as characters, the cursor,
// insert and overwrite, a maximum length, and the part of the text a field of some width
// shows. Pure: nothing here touches the machine.
#pragma once

#include <string>
#include <string_view>

namespace textwin::dialogs {

class LineEditor {
 public:
  // initial is cut to max_length characters (0: no maximum); the cursor goes after it.
  LineEditor(std::u32string_view initial, int max_length);

  const std::u32string& text() const { return text_; }
  int cursor() const { return cursor_; }  // 0 (before the first) to the length (after the last)
  bool overwrite() const { return overwrite_; }

  // A character typed: inserted at the cursor, or in overwrite mode put in place of the one
  // there (appended at the end); false when the maximum refuses it.
  bool Type(char32_t ch);
  // Pasted text: each character as if typed, control characters left out.
  void Paste(std::u32string_view text);
  void ToggleOverwrite() { overwrite_ = !overwrite_; }
  void Left();
  void Right();
  void Home() { cursor_ = 0; }
  void End() { cursor_ = static_cast<int>(text_.size()); }
  void MoveTo(int index);  // at most the end
  void Backspace();        // the character before the cursor
  void Delete();           // the character at the cursor

  // The first character a field of width cells shows: moved as little as keeps the cursor in
  // the field, and never leaving cells free on the right while characters are hidden on the
  // left. It follows from the one shown before, so call it for each drawing.
  int Follow(int width);
  int first_shown() const { return first_shown_; }

 private:
  bool Full() const;

  std::u32string text_;
  int max_length_ = 0;
  int cursor_ = 0;
  bool overwrite_ = false;
  int first_shown_ = 0;
};

}  // namespace textwin::dialogs
