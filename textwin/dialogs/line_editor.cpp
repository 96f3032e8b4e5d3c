#include "textwin/dialogs/line_editor.h"

#include <algorithm>

namespace textwin::dialogs {

LineEditor::LineEditor(std::u32string_view initial, int max_length)
    : text_(max_length > 0 ? initial.substr(0, static_cast<size_t>(max_length)) : initial),
      max_length_(max_length),
      cursor_(static_cast<int>(text_.size())) {}

bool LineEditor::Full() const {
  return max_length_ > 0 && static_cast<int>(text_.size()) >= max_length_;
}

bool LineEditor::Type(char32_t ch) {
  const auto at = static_cast<size_t>(cursor_);
  if (overwrite_ && at < text_.size()) {
    text_[at] = ch;
  } else if (Full()) {
    return false;
  } else {
    text_.insert(at, 1, ch);
  }
  ++cursor_;
  return true;
}

void LineEditor::Paste(std::u32string_view text) {
  for (const char32_t ch : text) {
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
  cursor_ = std::min(cursor_ + 1, static_cast<int>(text_.size()));
}

void LineEditor::MoveTo(int index) {
  cursor_ = std::clamp(index, 0, static_cast<int>(text_.size()));
}

void LineEditor::Backspace() {
  if (cursor_ > 0) {
    --cursor_;
    text_.erase(static_cast<size_t>(cursor_), 1);
  }
}

void LineEditor::Delete() {
  if (cursor_ < static_cast<int>(text_.size())) {
    text_.erase(static_cast<size_t>(cursor_), 1);
  }
}

int LineEditor::Follow(int width) {
  const int cells = std::max(width, 1);
  if (cursor_ < first_shown_) {
    first_shown_ = cursor_;
  } else if (cursor_ >= first_shown_ + cells) {
    first_shown_ = cursor_ - cells + 1;
  }
  // The cell after the last character is the cursor's when it is at the end.
  const int fullest = std::max(static_cast<int>(text_.size()) + 1 - cells, 0);
  first_shown_ = std::min(first_shown_, fullest);
  return first_shown_;
}

}  // namespace textwin::dialogs
