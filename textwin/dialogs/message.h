// The message box (a text and an OK button, or no button: any key) and the question (a text
// and a row of buttons); docs/dialogs.md, "Message box" and "Question". Their text scrolls when
// it has more lines than the box has rows.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "textwin/dialogs/dialog.h"

namespace textwin::dialogs {

struct MessageOptions {
  std::string title{};                          // on the top edge; empty: none
  std::string text{};                           // wrapped to the box; "\n" breaks a line
  int height = 0;                               // rows, frame included; 0 fits the text
  int width = 0;                                // columns, frame included; 0 fits the text
  std::optional<Button> button = Button{"OK"};  // nullopt: no button, any key
  Theme theme{};
  pc::Rect room = pc::kPage;  // where the box is centred (Backdrop::room() under a back title)
};

struct QuestionOptions {
  std::string title{};
  std::string text{};
  int height = 0;
  int width = 0;
  std::vector<Button> buttons = YesNo();  // at least one
  int default_button = 0;                 // the one chosen at the start
  Theme theme{};
  pc::Rect room = pc::kPage;
};

// Ends with any key but Escape (kButton, button 0; Escape: kEscape), or a click on its button;
// while the text scrolls, the scroll keys scroll it.
class MessageBox : public Dialog {
 public:
  explicit MessageBox(const MessageOptions& options);

 protected:
  void TakeKey(pc::Key key, unsigned modifiers) override;
};

// Ends with a button: Enter or Space (the chosen one), a hot letter, a click; or with Escape.
class Question : public Dialog {
 public:
  explicit Question(const QuestionOptions& options);

 protected:
  void TakeKey(pc::Key key, unsigned modifiers) override;
};

}  // namespace textwin::dialogs
