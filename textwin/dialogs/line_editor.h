// The input line's editing, apart from its drawing: the text as characters, the cursor,
// insert and overwrite, a maximum length, and the part of the text a field of some width
// shows. Pure: nothing here touches the machine.
//
// The text is a row of units, one a character, each keeping the bytes it came as: a character
// typed or pasted as its UTF-8, a piece of the initial text as it was given, so that bytes()
// gives back an untouched initial text byte for byte (UTF-8 or not), and an edited one as the
// edited characters in UTF-8 with every byte the edit did not touch as it was.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace textwin::dialogs {

class LineEditor {
 public:
  // initial is cut to max_length characters (0: no maximum); the cursor goes after it. As
  // bytes, each malformed piece of UTF-8 (pc::FirstUtf8Char) is a character of its own,
  // U+FFFD, that keeps its bytes.
  LineEditor(std::string_view initial, int max_length);
  LineEditor(std::u32string_view initial, int max_length);

  // The characters (U+FFFD for each malformed piece), and the bytes they came as.
  std::u32string text() const;
  std::string bytes() const;
  int length() const { return static_cast<int>(units_.size()); }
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
  void End() { cursor_ = length(); }
  void MoveTo(int index);  // at most the end
  void Backspace();        // the character before the cursor
  void Delete();           // the character at the cursor

  // The first character a field of width cells shows: moved as little as keeps the cursor's
  // cells in the field, and never leaving cells free on the right while characters are hidden
  // on the left. The cells are counted as the page lays the characters out (a wide character
  // takes two, a combining mark none: textwin/pc/text_cells.h), or one a character where the
  // field shows each as one mark (one_cell_each). It follows from the one shown before, so call
  // it for each drawing.
  int Follow(int width, bool one_cell_each = false);
  int first_shown() const { return first_shown_; }
  // The character shown at cell (counted from the field's first cell, 0) from first_shown():
  // the one whose cells hold it, or the length past the last.
  int IndexAtCell(int cell, bool one_cell_each = false) const;

 private:
  struct Unit {
    char32_t ch;
    std::string bytes;  // what it came as
  };
  static Unit Typed(char32_t ch);
  bool Full() const;
  int CellsAt(int index, bool one_cell_each) const;
  void CutToMaximum();

  std::vector<Unit> units_;
  int max_length_ = 0;
  int cursor_ = 0;
  bool overwrite_ = false;
  int first_shown_ = 0;
};

}  // namespace textwin::dialogs
