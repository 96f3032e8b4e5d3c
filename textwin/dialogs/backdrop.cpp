#include "textwin/dialogs/backdrop.h"

#include <stdexcept>

#include "textwin/dialogs/text.h"
#include "textwin/window/window.h"

namespace textwin::dialogs {

Backdrop::Backdrop(std::string_view back_title, const Theme& theme)
    : back_title_(Characters(back_title)), theme_(theme) {
  if (theme_.desktop < 0 || theme_.desktop > 255 || theme_.back_title < 0 ||
      theme_.back_title > 255) {
    throw std::invalid_argument(
        "textwin::dialogs::Backdrop: theme.desktop and theme.back_title are attributes (0-255)");
  }
}

Backdrop::~Backdrop() {
  if (open_ && Library().WindowCount == window_) {
    WinRemove();
  }
}

void Backdrop::Open() {
  if (open_ || window_ != 0) {
    throw std::logic_error("textwin::dialogs: a backdrop opens once");
  }
  typed::WinOpen(1, 1, pc::kRows, pc::kColumns, theme_.desktop, Frame::kNone);
  window_ = Library().WindowCount;
  open_ = true;
  Draw();
}

void Backdrop::Draw() {
  if (!open_) {
    throw std::logic_error("textwin::dialogs: Draw of a backdrop that is not open");
  }
  const int16_t snow = Library().SnowCheck;
  ScreenFill(1, 1, pc::kRows, pc::kColumns, theme_.desktop, theme_.desktop_char, snow);
  if (back_title_.empty()) {
    return;
  }
  std::u32string line = U" " + CutToWidth(back_title_, pc::kColumns - 2);
  line.append(pc::kColumns - line.size(), U' ');
  ScreenWrite(1, 1, theme_.back_title, Cp437Of(line), snow);
}

void Backdrop::Close() {
  if (!open_) {
    throw std::logic_error("textwin::dialogs: Close of a backdrop that is not open");
  }
  if (Library().WindowCount != window_) {
    throw std::logic_error(
        "textwin::dialogs: Close of a backdrop with a window opened later on top");
  }
  WinRemove();
  open_ = false;
}

pc::Rect Backdrop::room() const {
  return back_title_.empty() ? pc::kPage : pc::Rect{2, 1, pc::kRows - 1, pc::kColumns};
}

}  // namespace textwin::dialogs
