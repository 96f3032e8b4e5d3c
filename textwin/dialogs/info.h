// The info box: a message shown while the program goes on. It has no button, takes no event
// and stays on the screen until the program closes it; its text is cut with a mark where it
// needs more rows than the box has. docs/dialogs.md, "Info box".
#pragma once

#include <string>

#include "textwin/dialogs/dialog.h"

namespace textwin::dialogs {

struct InfoOptions {
  std::string title{};  // on the top edge; empty: none
  std::string text{};   // wrapped to the box; "\n" breaks a line
  int height = 0;       // rows, frame included; 0 fits the text
  int width = 0;        // columns, frame included; 0 fits the text
  Theme theme{};
  pc::Rect room = pc::kPage;
};

class InfoBox : public Dialog {
 public:
  explicit InfoBox(const InfoOptions& options);

 protected:
  void TakeEvent(const pc::Event& /*event*/) override {}
  void TakeKey(pc::Key /*key*/, unsigned /*modifiers*/) override {}
};

}  // namespace textwin::dialogs
