// The pause: a message with a bar that empties as the seconds go by and a row of buttons; when
// the time is over it ends as if its first button were taken. The program tells it the time
// that passed, and waits for events no longer than NextWait(). docs/dialogs.md, "Pause".
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "textwin/dialogs/dialog.h"

namespace textwin::dialogs {

struct PauseOptions {
  std::string title{};
  std::string text{};
  int height = 0;
  int width = 0;
  int seconds = 10;                          // the time it waits; below 0 is refused
  std::vector<Button> buttons = OkCancel();  // at least one
  int default_button = 0;
  Theme theme{};
  pc::Rect room = pc::kPage;
};

// Ends when the time is over (kButton, button 0); with a button (Enter or Space on the chosen
// one, a hot letter, a click), or with Escape.
class Pause : public Dialog {
 public:
  explicit Pause(const PauseOptions& options);

  // Counts elapsed off the time left (a negative one counts as 0) and draws the box when it is
  // open; at 0 the pause ends with button 0, unless it has ended already.
  void Elapse(std::chrono::milliseconds elapsed);
  std::chrono::milliseconds remaining() const { return remaining_; }
  // The time until the count shown changes (0 once the time is over): how long to wait for an
  // event at most.
  std::chrono::milliseconds NextWait() const;

 protected:
  void TakeKey(pc::Key key, unsigned modifiers) override;
  void DrawBody() override;

 private:
  std::chrono::milliseconds total_;
  std::chrono::milliseconds remaining_;
};

}  // namespace textwin::dialogs
