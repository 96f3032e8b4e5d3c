// The scrolling message: a message box for a text longer than the box (a note, a licence),
// scrolled through and ended with its button only, so that a stray key does not end it unread;
// how far through it is shows on the bottom frame. docs/dialogs.md, "Scrolling message".
#pragma once

#include "textwin/dialogs/dialog.h"
#include "textwin/dialogs/message.h"

namespace textwin::dialogs {

// Ends with Enter, Space, the button's hot letter or a click on it (kButton, button 0), or
// Escape; the scroll keys and the wheel scroll the text, other keys do nothing.
class ScrollingMessage : public Dialog {
 public:
  explicit ScrollingMessage(const MessageOptions& options);

 protected:
  void TakeKey(pc::Key key, unsigned modifiers) override;
  void DrawBody() override;
};

}  // namespace textwin::dialogs
