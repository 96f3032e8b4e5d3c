#include "textwin/dialogs/backdrop.h"

#include <stdexcept>

#include "textwin/dialogs/refusals.h"
#include "textwin/dialogs/text.h"
#include "textwin/window/window.h"

namespace textwin::dialogs {

Backdrop::Backdrop(std::string_view back_title, const Theme& theme)
    : back_title_(Characters(back_title)), theme_(theme) {
  CheckTheme("Backdrop", theme_);
}

void Backdrop::Open() {
  window_.Open(1, 1, pc::kRows, pc::kColumns, theme_.desktop, Frame::kNone);
  Draw();
}

void Backdrop::Draw() {
  if (!is_open()) {
    throw std::logic_error("textwin::dialogs: Draw of a backdrop that is not open");
  }
  window_.FillCode(0, 0, pc::kRows, pc::kColumns, theme_.desktop, theme_.desktop_char);
  if (back_title_.empty()) {
    return;
  }
  std::u32string line = U" " + CutToWidth(back_title_, pc::kColumns - 2);
  line.append(pc::kColumns - line.size(), U' ');
  window_.Print(0, 0, theme_.back_title, Utf8Of(line));
}

void Backdrop::Close() {
  window_.Close();
}

pc::Rect Backdrop::room() const {
  return back_title_.empty() ? pc::kPage : pc::Rect{2, 1, pc::kRows - 1, pc::kColumns};
}

}  // namespace textwin::dialogs
