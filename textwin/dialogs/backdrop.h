// The screen behind the dialogs: a desktop over the whole page and a back title line on its
// first row, in a window of its own so that closing it gives back what lay beneath.
// docs/dialogs.md, "Back title".
#pragma once

#include <string>
#include <string_view>

#include "textwin/dialogs/theme.h"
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
  void Open();
  void Draw();
  void Close();
  bool is_open() const { return window_.is_open(); }
  // Its window: its entry, whether it is on top.
  const Window& window() const { return window_; }
  // Where the boxes go: rows 2-25 under a back title, else the page.
  pc::Rect room() const;

 private:
  std::u32string back_title_;
  Theme theme_;
  Window window_;
};

}  // namespace textwin::dialogs
