// The screen behind the dialogs: a desktop over the whole page and a back title line on its
// first row, in a window of its own so that closing it gives back what lay beneath.
// docs/dialogs.md, "Back title".
#pragma once

#include <string>
#include <string_view>

#include "textwin/dialogs/theme.h"
#include "textwin/pc/events.h"
#include "textwin/pc/rect.h"
#include "textwin/window/typed_window.h"

namespace textwin::dialogs {

class Backdrop {
 public:
  // An empty back title leaves out the line: the desktop alone. The theme is checked as the
  // dialogs check theirs (std::invalid_argument).
  explicit Backdrop(std::string_view back_title, const Theme& theme = {});
  Backdrop(const Backdrop&) = delete;
  Backdrop& operator=(const Backdrop&) = delete;

  // Opens it as a window of the whole page without a frame, once, and draws it; as Dialog's,
  // Draw and Close need it on top (std::logic_error), and going out of scope on top, it closes.
  // While a session is alive, a backdrop not fitted before is fitted to the session's display
  // first (Fit(session.display_size())).
  void Open();
  // Cuts the back title to the part of the page that a display of size shows
  // (host::ShownPart), or to shown (a part of the page): from column 2 to the column before
  // that part's last, with the mark where it is cut; an open backdrop is drawn anew. As
  // Dialog's, an open backdrop beneath a window opened later cannot be fitted
  // (std::logic_error).
  void Fit(pc::DisplaySize size);
  void Fit(pc::Rect shown);
  void Draw();
  void Close();
  bool is_open() const { return window_.is_open(); }
  // Its window: its entry, whether it is on top.
  const Window& window() const { return window_; }
  // Where the boxes go: rows 2-25 under a back title, else the page.
  pc::Rect room() const;

 private:
  std::u32string back_title_;
  int title_cells_ = pc::kColumns - 2;  // the cells the back title may take from column 2
  bool fitted_ = false;                 // fitted by Fit: Open keeps that width
  Theme theme_;
  Window window_;
};

}  // namespace textwin::dialogs
