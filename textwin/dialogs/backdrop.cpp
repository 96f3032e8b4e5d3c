/*
 * Paints the whole page in one frameless window and lays the title over its first row. Fitting
 * changes just the number of cells the title may take; Draw then fills the desktop anew before
 * printing, so nothing of a longer title stays behind.
 */
#include "textwin/dialogs/backdrop.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "textwin/dialogs/refusals.h"
#include "textwin/dialogs/text.h"
#include "textwin/host/placement.h"
#include "textwin/host/session.h"
#include "textwin/window/window.h"

namespace textwin::dialogs {

Backdrop::Backdrop(std::string_view back_title, const Theme& theme)
    : back_title_(Characters(back_title)), theme_(theme) {
  CheckTheme("Backdrop", theme_);
}

void Backdrop::Open() {
  if (!fitted_) {
    if (const std::optional<pc::DisplaySize> size = host::Session::AliveDisplaySize()) {
      Fit(*size);
    }
  }
  window_.Open(1, 1, pc::kRows, pc::kColumns, theme_.desktop, Frame::kNone);
  Draw();
}

void Backdrop::Fit(pc::DisplaySize size) {
  Fit(host::ShownPart(size));
}

void Backdrop::Fit(pc::Rect shown) {
  if (is_open() && !window_.on_top()) {
    throw std::logic_error("textwin::dialogs: Fit of a backdrop with a window opened later on top");
  }
  fitted_ = true;
  // Column 1 and the shown part's last column stay blank, as columns 1 and 80 of the page.
  const int last =
      shown.empty() ? pc::kColumns : std::min(shown.left + shown.cols - 1, pc::kColumns);
  // A shown part of columns 1-40 gives last 40 and 38 cells, columns 2 to 39; a part one column
  // wide gives 0, not a negative width.
  title_cells_ = std::max(last - 2, 0);
  if (is_open()) {
    Draw();
  }
}

void Backdrop::Draw() {
  if (!is_open()) {
    throw std::logic_error("textwin::dialogs: Draw of a backdrop that is not open");
  }
  window_.FillCode(0, 0, pc::kRows, pc::kColumns, theme_.desktop, theme_.desktop_char);
  if (back_title_.empty()) {
    return;
  }
  std::u32string line = U" " + CutToWidth(back_title_, title_cells_);
  // Blanks out to column 80 carry the title's colour across the row. They are counted in cells, as
  // a wide character fills more than one.
  line.append(static_cast<size_t>(std::max(pc::kColumns - Cells(line), 0)), U' ');
  window_.Print(0, 0, theme_.back_title, Utf8Of(line));
}

void Backdrop::Close() {
  window_.Close();
}

pc::Rect Backdrop::room() const {
  return back_title_.empty() ? pc::kPage : pc::Rect{2, 1, pc::kRows - 1, pc::kColumns};
}

}  // namespace textwin::dialogs
