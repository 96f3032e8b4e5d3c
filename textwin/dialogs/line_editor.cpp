/*
 * Edits one line held as a row of units, so the cursor, the maximum and the scroll position are
 * all counts of units, not bytes or cells. Both constructors fill the row and then cut it; typing,
 * pasting and deleting then work at cursor_ and keep it between 0 and length(). Follow moves
 * first_shown_ to suit the cursor, and IndexAtCell reads it, so a cell is resolved against the
 * view last computed.
 */
#include "textwin/dialogs/line_editor.h"

#include <algorithm>

#include "textwin/pc/text_cells.h"
#include "textwin/pc/utf8.h"

namespace textwin::dialogs {

LineEditor::Unit LineEditor::Typed(char32_t ch) {
  return Unit{ch, pc::Utf8(ch)};
}

LineEditor::LineEditor(std::string_view initial, int max_length) : max_length_(max_length) {
  while (!initial.empty()) {
    const pc::Utf8Char next = pc::FirstUtf8Char(initial);
    units_.push_back(Unit{next.ch, std::string(initial.substr(0, next.length))});
    initial.remove_prefix(next.length);
  }
  CutToMaximum();
}

LineEditor::LineEditor(std::u32string_view initial, int max_length) : max_length_(max_length) {
  for (const char32_t ch : initial) {
    units_.push_back(Typed(ch));
  }
  CutToMaximum();
}

void LineEditor::CutToMaximum() {
  if (max_length_ > 0 && length() > max_length_) {
    units_.resize(static_cast<size_t>(max_length_));
  }
  cursor_ = length();
}

std::u32string LineEditor::text() const {
  std::u32string text;
  text.reserve(units_.size());
  for (const Unit& unit : units_) {
    text += unit.ch;
  }
  return text;
}

std::string LineEditor::bytes() const {
  std::string bytes;
  for (const Unit& unit : units_) {
    bytes += unit.bytes;
  }
  return bytes;
}

bool LineEditor::Full() const {
  return max_length_ > 0 && length() >= max_length_;
}

// Overwriting keeps the length, so it is tried before Full(): a full line can still be
// overwritten, but at its end the character is refused and the cursor stays.
bool LineEditor::Type(char32_t ch) {
  const auto at = static_cast<size_t>(cursor_);
  if (overwrite_ && at < units_.size()) {
    units_[at] = Typed(ch);
  } else if (Full()) {
    return false;
  } else {
    units_.insert(units_.begin() + cursor_, Typed(ch));
  }
  ++cursor_;
  return true;
}

void LineEditor::Paste(std::u32string_view text) {
  for (const char32_t ch : text) {
    // Line breaks and tabs count as controls too, so "a\nb" is pasted as "ab".
    const bool control = ch < U' ' || (ch >= U'\u007F' && ch <= U'\u009F');
    if (!control) {
      Type(ch);
    }
  }
}

void LineEditor::Left() {
  cursor_ = std::max(cursor_ - 1, 0);
}

void LineEditor::Right() {
  cursor_ = std::min(cursor_ + 1, length());
}

void LineEditor::MoveTo(int index) {
  cursor_ = std::clamp(index, 0, length());
}

void LineEditor::Backspace() {
  if (cursor_ > 0) {
    --cursor_;
    units_.erase(units_.begin() + cursor_);
  }
}

void LineEditor::Delete() {
  if (cursor_ < length()) {
    units_.erase(units_.begin() + cursor_);
  }
}

int LineEditor::CellsAt(int index, bool one_cell_each) const {
  if (one_cell_each) {
    return 1;
  }
  const char32_t ch = units_[static_cast<size_t>(index)].ch;
  return pc::IsWide(ch) ? 2 : pc::IsCombining(ch) ? 0 : 1;
}

// With ten narrow characters, the cursor after the last and a width of 5, first_shown_ goes from 0
// to 6: four characters and the cursor's cell. If Backspace then leaves nine, fullest is 5 and the
// view slides back to it.
int LineEditor::Follow(int width, bool one_cell_each) {
  const int cells = std::max(width, 1);
  if (cursor_ < first_shown_) {
    first_shown_ = cursor_;
  }
  // The cursor's cells: the character under it (a wide one takes two), or the cell after the
  // last character; they must lie inside the field.
  const int cursor_cells = cursor_ < length() ? std::max(CellsAt(cursor_, one_cell_each), 1) : 1;
  int before = 0;
  for (int i = first_shown_; i < cursor_; ++i) {
    before += CellsAt(i, one_cell_each);
  }
  while (first_shown_ < cursor_ && before + cursor_cells > cells) {
    before -= CellsAt(first_shown_, one_cell_each);
    ++first_shown_;
  }
  // The fullest view: the first character from which the rest of the text and the cell after
  // it fill the field.
  int fullest = length();
  for (int rest = 1; fullest > 0 && rest + CellsAt(fullest - 1, one_cell_each) <= cells;) {
    --fullest;
    rest += CellsAt(fullest, one_cell_each);
  }
  first_shown_ = std::min(first_shown_, fullest);
  return first_shown_;
}

// Characters without cells are passed over. With a wide character second of three, from
// first_shown_ 0, cell 2 gives index 1 and cell 4 gives 3, the length.
int LineEditor::IndexAtCell(int cell, bool one_cell_each) const {
  int index = first_shown_;
  for (int at = 0; index < length(); ++index) {
    const int width = CellsAt(index, one_cell_each);
    if (width > 0 && cell < at + width) {
      break;
    }
    at += width;
  }
  return index;
}

}  // namespace textwin::dialogs
