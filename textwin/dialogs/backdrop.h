// The screen behind the dialogs: a desktop over the whole page and a back title line on its
// first row, in a window of its own so that closing it gives back what lay beneath.
// docs/dialogs.md, "Back title".
#pragma once

#include <string>
#include <string_view>

#include "textwin/dialogs/theme.h"
#include "textwin/pc/rect.h"

namespace textwin::dialogs {

class Backdrop {
 public:
  // An empty back title leaves out the line: the desktop alone.
  explicit Backdrop(std::string_view back_title, const Theme& theme = {});
  // Closes the backdrop when it is open and the top window.
  ~Backdrop();
  Backdrop(const Backdrop&) = delete;
  Backdrop& operator=(const Backdrop&) = delete;

  void Open();
  void Draw();
  void Close();
  bool is_open() const { return open_; }
  // Where the boxes go: rows 2-25 under a back title, else the page.
  pc::Rect room() const;

 private:
  std::u32string back_title_;
  Theme theme_;
  bool open_ = false;
  int window_ = 0;
};

}  // namespace textwin::dialogs
